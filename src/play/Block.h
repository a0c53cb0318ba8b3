// A piece: the three tray pieces and the drag piece are each one Block of 5x5 squares.
#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Renderers.h"
#include "engine/Routine.h"
#include "play/BlockColor.h"

namespace game {

class Grid;

class Block : public eng::Component {
  public:
    using CellFactory = std::function<eng::GameObject*(eng::World&)>;

    /// The template of one square (set before the piece is first shown).
    CellFactory blockCellPrefap;
    /// The 25 squares, [column][row].
    std::array<std::array<eng::SpriteRenderer*, 5>, 5> listBlockCell{};
    /// Tint when the piece can be placed somewhere, and when it cannot.
    eng::Color col1{1, 1, 1, 1};
    eng::Color col2{1, 1, 1, 0.4f};
    BlockColor _blockColor = BC_0;
    /// Up to three anchors where the piece fits.
    std::vector<Grid*> listGridsCanMatch;
    /// Shape id in the catalogue.
    int id = 0;
    bool _haveMatchPos = true;
    /// Centre of the shown squares in the piece's own coordinates.
    eng::Vec3 PossCenter;

    void Awake() override;
    void OnMouseDown() override;

    /// Shows exactly the squares of the shape.
    void InitBlock(int id);
    BlockColor blockColor() const { return _blockColor; }
    /// Stores the colour and gives every square its block sprite.
    void SetblockColor(BlockColor c);
    bool haveMatchPos() const { return _haveMatchPos; }
    /// Stores the flag and tints every square (40 % opacity when the piece fits nowhere).
    void SethaveMatchPos(bool v);
    void InitScaleBlock();
    /// Computes PossCenter and centres the piece vertically in its slot.
    void SetPossBlock();
    /// Grows the piece in from nothing (0.2 s of real time).
    void NewBlockEffect();
    eng::Routine NewBlockEffectCoroutine();

    bool IsShownPiece() const;

  private:
    /// Creates the 25 squares once.
    void BuildCells();
};

}  // namespace game
