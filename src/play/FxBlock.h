// The collection flight of a block (its sprite follows the block colour).
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "play/BlockColor.h"

namespace eng {
class SpriteRenderer;
}  // namespace eng

namespace game {

// `_scale` is the scale the pooled object was built with, restored at every start (the flight changes it);
// a counting start raises the quest counter at once, and the icon's text follows when the effect lands.

/// A block flying to the block quest (the block quest is normally credited directly by the line clear).
class FxBlock : public eng::Component {
  public:
    float Speed = 0.8f;
    eng::Vec3 _scale{1, 1, 1};
    eng::SpriteRenderer* spriteRenderer = nullptr;

    void Awake() override;
    /// Takes the block sprite of `color` first.
    void Init(BlockColor color);
};

}  // namespace game
