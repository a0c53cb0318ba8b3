// A Challenge board per test: the real play board builder in Challenge mode, levels written as rows of
// content codes, cells set up directly (SetUpLevel) or through the real level start (StartLevel).
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board_test_fixture.h"
#include "data/MapInfor.h"
#include "data/Tile.h"

namespace game {

/// The controller's inner spawn and hazard counters, which a test sets as a level start leaves them, and
/// the floating bubbles it placed.
struct GameplayControlTestAccess {
    static int& CountSpawnItem(GameplayControl& gc) { return gc._countSpawnItem; }
    static int& CountMoveSpawnChocolate(GameplayControl& gc) { return gc._countMoveSpawnChocolate; }
    static int& CountMoveSpawnBrick(GameplayControl& gc) { return gc._countMoveSpawnBrick; }
    static const std::vector<eng::GameObject*>& FloatingBubbles(const GameplayControl& gc) {
        return gc._lstAutoBubble;
    }
};

}  // namespace game

namespace boardtest {

/// A level from rows of content codes, top row first, codes separated by spaces ("1 0 49 15").
/// Tiles are stored column by column as the level files hold them.
inline game::MapInfor LevelFromRows(const std::vector<std::string>& rows) {
    std::vector<std::vector<int>> codes;
    for (const std::string& r : rows) {
        std::istringstream in(r);
        std::vector<int> row;
        int c = 0;
        while (in >> c) row.push_back(c);
        codes.push_back(row);
    }
    game::MapInfor L;
    L.CountY = static_cast<int>(codes.size());
    L.CountX = codes.empty() ? 0 : static_cast<int>(codes[0].size());
    for (int x = 0; x < L.CountX; ++x)
        for (int y = 0; y < L.CountY; ++y) {
            game::Tile t;
            const auto& row = codes[static_cast<size_t>(y)];
            t.TypeId = x < static_cast<int>(row.size()) ? row[static_cast<size_t>(x)] : 0;
            L.ListTile.push_back(t);
        }
    return L;
}

/// The tile of (x, y) in a level built by LevelFromRows, to add layers, cakes, exits or iron box levels.
inline game::Tile& TileAt(game::MapInfor& L, int x, int y) {
    return L.ListTile[static_cast<size_t>(x * L.CountY + y)];
}

class ChallengeTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        game::GameManager::RecordForTests().ModeGame = 2;
        game::GameManager::RecordForTests().Level = 1;
        Frames(1);  // the controller's Start: Challenge waits for the tips panel (absent here)
    }

    /// Makes `L` level 1 and builds its board at once: cells placed, every tile's content set up, the
    /// layers laid in the level builder's order. No waits, no start spawns, no tray.
    void SetUpLevel(const game::MapInfor& L) {
        gc->ListMap = {game::MapInfor{}, L};
        gc->Level = 1;
        gc->ScaleStarBlock = {0.45000002f, 0.45000002f, 0.45000002f};
        gc->PlaceCells(L.CountX, L.CountY);
        gc->LayLevelCells(L);
        gc->IsFailed = false;
        Frames(1);  // the cells' Start (tick handlers)
    }

    /// Makes `L` level 1 and starts it the way the game does (the tips panel's StartNewGame), then lets
    /// the level-building routine run to the first tray.
    void StartLevel(const game::MapInfor& L, float seconds = 3.5f) {
        gc->ListMap = {game::MapInfor{}, L};
        gc->Level = 1;
        gc->StartNewGame();
        Run(seconds);
    }

    /// Content codes as rows (top first), the format LevelFromRows takes.
    std::vector<std::string> Codes() const {
        std::vector<std::string> rows;
        for (int y = 0; y < gc->SizeMatrixY; ++y) {
            std::string r;
            for (int x = 0; x < gc->SizeMatrixX; ++x)
                r += (x ? " " : "") + std::to_string(Cell(x, y)->TypeId);
            rows.push_back(r);
        }
        return rows;
    }
};

}  // namespace boardtest
