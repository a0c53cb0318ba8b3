// The home panel's opening and its buttons: modes, share sheet, store page, privacy page.
#include "screens/PanelHomeController.h"

#include "data/GameManager.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/Math.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "screens/LoadingControl.h"
#include "screens/ScreenServices.h"
#include "services/ShareSheet.h"

namespace game {

// Sets up the home panel once and turns its buttons into a mode choice or a trip out of the app.
// opened_ makes later activations return at once, so the layout keeps the NumberModeOpen seen at
// the first one. A mode button stores its count and ModeGame in the shared save record before it
// loads the play scene.
void PanelHomeController::OnEnable() {
    // Set up in the activation itself, not before the next frame: the very first picture of the panel
    // already shows only the right layout.
    if (opened_) return;
    opened_ = true;
    if (SkeletonGraphicHome) SkeletonGraphicHome->Play(Idle);
    // Only exactly 1 gives the single-button layout; 0, 2 or more show both buttons.
    const bool oneMode = GameManager::dataSave.NumberModeOpen == 1;
    if (OneMode) OneMode->SetActive(oneMode);
    if (TwoMode) TwoMode->SetActive(!oneMode);
    if (oneMode) {
        GameManager::dataSave.ModeGame = 1;
        // Saving here also writes the NumberModeOpen that the loader had changed only in memory.
        GameManager::SaveData();
    }
}

void PanelHomeController::BtnClassic() {
    ScreenServices::PlaySound("Tap");
    GameManager::dataSave.CountOpenModeClassic =
        eng::SaturatingAdd(GameManager::dataSave.CountOpenModeClassic, 1);
    GameManager::SaveData();
    // ModeGame 1 stands for Classic and is saved before the scene load, so the choice is in the
    // record when play begins.
    GameManager::dataSave.ModeGame = 1;
    GameManager::SaveData();
    world().LoadScene("scn_play");
    ScreenServices::LogEvent("Classic", "Classic", 1);
}

void PanelHomeController::BtnChallenge() {
    ScreenServices::PlaySound("Tap");
    GameManager::dataSave.CountOpenModeChallenger =
        eng::SaturatingAdd(GameManager::dataSave.CountOpenModeChallenger, 1);
    GameManager::SaveData();
    // The same sequence as Classic, with 2 as the mode value and a separate counter.
    GameManager::dataSave.ModeGame = 2;
    GameManager::SaveData();
    world().LoadScene("scn_play");
    ScreenServices::LogEvent("Challenge", "Challenge", 2);
}

void PanelHomeController::ButtonShare() {
    ScreenServices::SetIsPauseSystem();
    ScreenServices::PlaySound("Tap");
    if (eng::IDevice* d = world().device()) {
        const ScreenLinks& links = ScreenServices::Links();
        d->Share(links.menuShareText, links.menuShareTitle, d->ApplicationId());
    }
}

void PanelHomeController::ButtonRate() {
    ScreenServices::SetIsPauseSystem();
    ScreenServices::PlaySound("Tap");
    // The loader lowers this by one at each app start and the game-over popup asks only at 0 or
    // below, so the prompt stays away for about a thousand starts.
    if (eng::Storage* s = world().storage()) s->SetInt(LoadingControl::kRatePopupActive, 1000);
    GameManager::SaveData();
    if (eng::IDevice* d = world().device()) d->OpenUrl(ScreenServices::Links().StorePage(d->ApplicationId()));
}

void PanelHomeController::ButtonPolicy() {
    ScreenServices::SetIsPauseSystem();
    ScreenServices::PlaySound("Tap");
    ShareSheet::OpenPrivacyPolicy(world());
}

}  // namespace game
