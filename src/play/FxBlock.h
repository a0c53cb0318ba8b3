// The collection flight of a block (its sprite follows the block colour).
#pragma once
#include "play/BlockColor.h"
#include "play/FxCollect.h"

namespace eng {
class SpriteRenderer;
}  // namespace eng

namespace game {

/// A block flying to the block quest (the block quest is normally credited directly by the line clear).
class FxBlock : public FxCollect<QuestKind::Block> {
  public:
    float Speed = 0.8f;
    eng::SpriteRenderer* spriteRenderer = nullptr;

    void Awake() override;
    /// Takes the block sprite of `color` first.
    void Init(BlockColor color);
};

}  // namespace game
