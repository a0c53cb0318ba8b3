// The rate prompt's opening and its three buttons.
#include "screens/RateControl.h"

#include <vector>

#include "data/GameManager.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "screens/LoadingControl.h"
#include "screens/ScreenServices.h"

namespace game {

// Picks the animator that has the opening state, replays that opening whenever the prompt is
// enabled, and lets each button hide the prompt and store a hold-back count under LoadingControl's
// key. Rate also opens the store page and saves the game data.
void RateControl::Awake() {
    // The popup's own animator is the one that knows its opening; the dim has one of its own.
    std::vector<eng::Animator*> found;
    gameObject()->GetComponentsInChildren<eng::Animator>(found, true);
    for (eng::Animator* a : found)
        if (a->HasState("RatePopup")) {
            ani = a;
            return;
        }
    // With no "RatePopup" state among the children, the first animator is kept, or null when there
    // is none, and OnEnable then plays nothing.
    ani = found.empty() ? nullptr : found.front();
}

void RateControl::OnEnable() {
    if (ani) ani->Play("RatePopup");
}

void RateControl::HoldBack(int appStarts) {
    if (eng::Storage* s = world().storage()) {
        s->SetInt(LoadingControl::kRatePopupActive, appStarts);
        s->Flush();
    }
}

void RateControl::Rate() {
    // Set before OpenUrl takes the player away, so that the return counts as the game's own doing.
    ScreenServices::SetIsPauseSystem();
    ScreenServices::PlaySound("Tap");
    gameObject()->SetActive(false);
    HoldBack(kHoldBackRated);
    if (eng::IDevice* d = world().device()) d->OpenUrl(ScreenServices::Links().StorePage(d->ApplicationId()));
    GameManager::SaveData();
}

void RateControl::Later() {
    ScreenServices::PlaySound("Tap");
    gameObject()->SetActive(false);
    HoldBack(kHoldBackRated);
}

void RateControl::CloseRate() {
    ScreenServices::PlaySound("Tap_back");
    gameObject()->SetActive(false);
    HoldBack(kHoldBackClosed);
}

}  // namespace game
