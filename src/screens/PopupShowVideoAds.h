// The offer to watch an ad for a booster (declared here; its behaviour belongs to the Challenge screens).
#pragma once
#include "engine/Component.h"

namespace eng {
class Animator;
}

namespace game {

class PopupShowVideoAds : public eng::Component {
  public:
    /// States "ShowVideo" and "HideVideo".
    eng::Animator* Animator = nullptr;
    /// The player chose to watch.
    bool _isShowVideoAds = false;

    void OnEnable() override;
    void ButtonWatchVideo();
    void ButtonNoThank();
    void EndAnimation();
    void PlaySound();
    void PlaySoundEnd();
};

}  // namespace game
