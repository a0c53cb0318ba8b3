// Scene registry and the pieces both scenes share (background, canvas).
#include "scenes/Scenes.h"

#include <algorithm>

#include "data/DailyPlay.h"
#include "data/GameManager.h"
#include "engine/Renderers.h"
#include "engine/World.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "play/TopAdsbar.h"
#include "scenes/MenuScene.h"
#include "scenes/PlayScene.h"
#include "screens/GoalPopup.h"
#include "screens/LoadingControl.h"
#include "screens/ScreenServices.h"
#include "screens/TutorialControl.h"
#include "screens/UITopControl.h"
#include "screens/UiManager.h"
#include "screens/WinPopupControl.h"
#include "services/API.h"
#include "services/Analytics.h"
#include "services/AudioManager.h"
#include "services/CrossAdsController.h"
#include "services/GPG_LeaderboardManager.h"
#include "services/HouseAdNetwork.h"

namespace game {

// Makes a sprite that fills the camera view whatever its shape. The view is twice `orthoSize`
// high, and its width comes from the camera's aspect at the moment of the call.
eng::GameObject* MakeBackground(eng::World& world, float orthoSize) {
    auto* bg = world.CreateObject("Background");
    auto* sr = bg->AddComponent<eng::SpriteRenderer>();
    sr->sprite = "bg_gradient";
    // Far below zero, so sprites with a higher order draw in front.
    sr->sortingOrder = -100;
    // Cover the whole view whatever the screen's shape; the art is 9:16.
    const float h = orthoSize * 2.f;
    const float w = h * world.camera.aspect();
    // The larger ratio wins, so neither side falls short, and the extra 2% pushes the edges just
    // out of view. With orthoSize 9.6 and aspect 0.75, h is 19.2 and w 14.4; the ratios are 1.33
    // and 1, k is 1.36, and the sprite measures about 14.7 by 26.1.
    const float k = std::max(w / 10.8f, h / 19.2f) * 1.02f;
    sr->size = {10.8f * k, 19.2f * k};
    return bg;
}

// Statics outlive a world, so a class that gains per-run static state needs its reset in this list
// too, or that state carries over into the next world.
void ResetGameStatics() {
    GameManager::ResetStatics();
    LoadingControl::ResetStatics();
    UITopControl::ResetStatics();
    UiManager::ResetStatics();
    API::ResetStatics();
    Analytics::ResetStatics();
    AudioManager::ResetStatics();
    CrossAdsController::ResetStatics();
    GPG_LeaderboardManager::ResetStatics();
    HouseAdNetwork::ResetStatics();
    ScreenServices::Reset();
    PlayServices::Reset();
    GoalPopup::ResetStatics();
    TopAdsbar::ResetStatics();
    WinPopupControl::ResetStatics();
    TutorialControl::ResetStatics();
    Grid::ResetStatics();
    DailyPlay::Reset();
    eng::ResetCreationIndex();
}

// The names are the keys LoadScene is given, as StartDailyGame does with "scn_play", so renaming
// one means changing its callers too.
void RegisterScenes(eng::World& world) {
    world.RegisterScene("scn_play", [](eng::World& w) { BuildPlayScene(w); });
    world.RegisterScene("main_menu", [](eng::World& w) { BuildMenuScene(w); });
}

}  // namespace game
