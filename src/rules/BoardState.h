// The game in play as plain data: every cell's content, layers, item levels and countdowns, the tray, the
// score, the combo, the moves and seconds left and the quest counters. No scene objects: a test, a bot or
// the save can hold one, compare two and hand it to the rules (Rules.h) without a board on screen.
#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "data/ContentCodes.h"
#include "rules/Rules.h"

namespace game::rules {

/// One cell. The names are the cell's own (play/Grid.h), so the two read side by side.
struct BoardCell {
    /// False where the board has no cell object at all (the fit test and the line test both pass over it).
    bool exists = true;
    /// Content code (data/ContentCodes.h).
    int TypeId = Code::Free;
    /// What the line test reads. A cell whose break is still pending is free by its code and filled here.
    bool haveBlockCell = false;
    /// The block's colour (BlockColor as a number).
    int gridCol = 0;
    // Layers (0 = none).
    int LevelIceNormal = 0, LevelIceSpread = 0, LevelChocolate = 0, LevelChainIron = 0, LevelBubbleBig = 0;
    // Item levels; IdCakeCream is the cake's main cell as a column-major index, -1 for none.
    int LevelCakeCream = 0, IdCakeCream = -1, LevelBoxIron = 0, LevelBubble = 0, LevelGhost = 0,
        LevelBrick = 0;
    // Where a travelling item leaves the board.
    bool DestroyItemFall = false, DestroyItemFly = false;
    // Countdowns.
    int TimeBlockTime = 0, TimeBombIce = 0, TimeEmptyBall = 0, TimeBlockGrey = 0, TimeBombToxic = 0,
        TimeRocketToxic = 0;
    /// The small-animal look (0 to 2).
    int SkinDog = 0;

    bool operator==(const BoardCell&) const = default;
    /// The fit test may land a square here.
    bool Free() const { return exists && TypeId == Code::Free; }
    /// A plain block that has settled (not a pending break, not a preview).
    bool SettledBlock() const { return exists && haveBlockCell && TypeId == Code::Block; }
};

/// One tray slot: the catalogue shape, its colour, and whether the piece still belongs to the tray (shown
/// in its slot, or in the finger or flying back to it).
struct TraySlot {
    /// False where the tray has no piece object for the slot.
    bool exists = false;
    int id = -1;
    int blockColor = 0;
    bool inTray = false;
    bool operator==(const TraySlot&) const = default;
};

/// The eighteen quest counters, in the quest table's order (play/QuestKinds.h).
constexpr std::size_t kQuestCount = 18;

struct BoardState {
    int width = 0, height = 0;
    /// Cell (x, y) is entry y * width + x, as in CellState.
    std::vector<BoardCell> cells;
    std::array<TraySlot, 3> tray{};
    int Score = 0;
    int ComboMatchCount = 0;
    /// Moves and seconds left of a limited level (0 without that limit).
    int MovePlay = 0, TimePlay = 0;
    std::array<int, kQuestCount> quests{};

    BoardState() = default;
    BoardState(int w, int h) : width(w), height(h), cells(static_cast<std::size_t>(w * h)) {}
    bool operator==(const BoardState&) const = default;

    bool OnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    const BoardCell& At(int x, int y) const { return cells[static_cast<std::size_t>(y * width + x)]; }
    BoardCell& At(int x, int y) { return cells[static_cast<std::size_t>(y * width + x)]; }
    /// A cell off the board reads as a missing one.
    BoardCell Get(int x, int y) const { return OnBoard(x, y) ? At(x, y) : BoardCell{false}; }

    /// The board as the fit and line tests read it.
    CellState Cells() const;
};

/// A drop on a board of plain blocks (a Classic board): the squares become blocks of `color`, the rows
/// and columns they complete are emptied and the drop's points are added to the score. Items and layers
/// take no part; a board that has them is the play layer's to change. The state is left alone when the
/// shape does not fit.
DropResult Drop(BoardState& s, const BlockGrid& shape, int ax, int ay, int color);

/// The win test: every quest counter at or past its target (a target of 0 or less asks for nothing).
bool AllQuestsMet(const BoardState& s, const std::array<int, kQuestCount>& targets);

}  // namespace game::rules
