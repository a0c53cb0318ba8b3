// The offer to watch a full-screen ad for the booster of the booster bar.
#pragma once
#include <memory>

#include "engine/Component.h"

namespace eng {
class Animator;
class Image;
}  // namespace eng

namespace game {

/// On the popup's card, a child of the panel the booster bar shows. Watching (or the ad being skipped)
/// grants the booster once "HideVideo" has ended; "no thanks" grants nothing.
class PopupShowVideoAds : public eng::Component {
  public:
    /// States "ShowVideo" and "HideVideo" (its end calls EndAnimation).
    eng::Animator* Animator = nullptr;
    /// The player chose to watch.
    bool _isShowVideoAds = false;
    /// Shows the booster on offer (the bar's current kind) when the popup opens; may be null.
    eng::Image* ImageBooster = nullptr;

    void Awake() override;
    /// While the offer is up game time stands still (its own animations run on real time), so a timed
    /// level does not run out behind it.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void ButtonWatchVideo();
    void ButtonNoThank();
    /// The end of "HideVideo": the panel closes and, after watching, the booster is armed.
    void EndAnimation();
    void PlaySound();
    void PlaySoundEnd();

  private:
    /// A button has been taken; the popup is on its way out.
    bool closing_ = false;
    void PlayHide();
    /// Expires with the popup, so an ad that closes after the scene has gone does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
