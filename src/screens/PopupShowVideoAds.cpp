// The watch-video offer: opening, its two buttons, and the grant when the closing animation ends.
#include "screens/PopupShowVideoAds.h"

#include "engine/Animator.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/TopAdsbar.h"
#include "screens/ScreenServices.h"

namespace game {

void PopupShowVideoAds::Awake() {
    RegisterHandler("EndAnimation", [this] { EndAnimation(); });
    RegisterHandler("PlaySound", [this] { PlaySound(); });
    RegisterHandler("PlaySoundEnd", [this] { PlaySoundEnd(); });
}

void PopupShowVideoAds::OnEnable() {
    world().time.Hold(this, true);
    _isShowVideoAds = false;
    closing_ = false;
    if (const TopAdsbar* bar = TopAdsbar::instance; bar && ImageBooster) {
        const auto k = static_cast<size_t>(bar->_rdBooster);
        if (k < bar->LstActiveBooster.size()) ImageBooster->sprite = bar->LstActiveBooster[k];
    }
    if (Animator && Animator->HasState("ShowVideo")) Animator->Play("ShowVideo");
}

void PopupShowVideoAds::OnDisable() {
    world().time.Hold(this, false);
}

void PopupShowVideoAds::OnDestroy() {
    world().time.Hold(this, false);
}

void PopupShowVideoAds::ButtonWatchVideo() {
    if (closing_) return;
    closing_ = true;
    _isShowVideoAds = true;
    std::weak_ptr<int> alive = alive_;
    ScreenServices::ShowFull([this, alive] {
        if (!alive.expired()) PlayHide();
    });
}

void PopupShowVideoAds::ButtonNoThank() {
    if (closing_) return;
    closing_ = true;
    _isShowVideoAds = false;
    PlayHide();
}

void PopupShowVideoAds::PlayHide() {
    if (Animator && Animator->HasState("HideVideo"))
        Animator->Play("HideVideo");
    else
        EndAnimation();  // no closing animation in this scene: close at once
}

void PopupShowVideoAds::EndAnimation() {
    if (eng::GameObject* panel = gameObject()->parent()) panel->SetActive(false);
    if (!_isShowVideoAds) return;
    _isShowVideoAds = false;
    // The ad took the player away from the game; coming back shows no other ad.
    ScreenServices::SetIsPauseSystem();
    if (TopAdsbar::instance) TopAdsbar::instance->SetActionBooster();
}

void PopupShowVideoAds::PlaySound() {
    ScreenServices::PlaySound("PopupQuest");
}

void PopupShowVideoAds::PlaySoundEnd() {
    ScreenServices::PlaySound("PopupQuest");
}

}  // namespace game
