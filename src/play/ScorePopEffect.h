// The "+N" of a clear: pops up, rises and fades each time its object is switched on.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class World;
}

namespace game {

class ScorePopEffect : public eng::Component {
  public:
    /// World units the text rises.
    float rise = 1.1f;
    float duration = 0.9f;

    void OnEnable() override;

    /// Pops the text object `objectName` (a TextMesh with this effect) at `at` saying `text` for
    /// `seconds`; nothing when the scene has no such object.
    static void Pop(eng::World& world, const char* objectName, const std::string& text, eng::Vec3 at,
                    float seconds);
};

/// The scene's word of praise over a big clear, and its "your turn" when a lesson hands over.
inline constexpr const char* kPraiseObject = "TextPraiseEffect";

}  // namespace game
