// The victory panel behind the win popup (declared here; its behaviour belongs to the Challenge screens).
#pragma once
#include <string>

#include "engine/Component.h"

namespace eng {
class SkeletonAnim;
}

namespace game {

class PanelVictoryControl : public eng::Component {
  public:
    eng::SkeletonAnim* CharVictory = nullptr;
    /// Animation played once when the panel opens, then the one looping after it.
    std::string Finish = "finish";
    std::string Idle = "idle";

    void OnEnable() override;
};

}  // namespace game
