// The victory panel behind the win popup: a character that cheers once, then idles.
#pragma once
#include <string>

#include "engine/Component.h"

namespace eng {
class SkeletonAnim;
class Animator;
}  // namespace eng

namespace game {

class PanelVictoryControl : public eng::Component {
  public:
    /// The character; its Finish animation plays once, then Idle loops.
    eng::SkeletonAnim* CharVictory = nullptr;
    /// The character's picture on the interface, moved by animator states of the same two names.
    eng::Animator* CharVictoryPicture = nullptr;
    /// Animation played once when the panel opens, then the one looping after it.
    std::string Finish = "finish";
    std::string Idle = "idle";

    void OnEnable() override;
};

}  // namespace game
