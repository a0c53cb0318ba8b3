// The play scene's layout: a 10x10 board of inset cells on a rounded panel, three tray slots, the top bar.
#include "scenes/PlayScene.h"

#include "data/Lang.h"
#include "engine/Device.h"
#include "engine/Renderers.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/GameplayControl.h"
#include "scenes/BoosterLayout.h"
#include "scenes/DailyLayout.h"
#include "scenes/GoalLayout.h"
#include "scenes/GuideLayout.h"
#include "scenes/HudLayout.h"
#include "scenes/PlayBoardLayout.h"
#include "scenes/PopupLayout.h"
#include "scenes/Scenes.h"
#include "screens/LoadLanguage.h"
#include "screens/ScreenFit.h"
#include "screens/UiKit.h"
#include "screens/UiManager.h"

namespace game {

void BuildPlayScene(eng::World& w) {
    constexpr float kOrtho = 9.75f;
    w.camera.orthographicSize = std::max(kOrtho, kOrtho * 0.5625f / w.camera.aspect());
    w.camera.position = {0, 0};
    eng::GameObject* background = MakeBackground(w, w.camera.orthographicSize);

    BuildPlayBoard(w);

    auto* canvasGo = w.CreateObject("Canvas");
    ScreenFit::FitCanvas(w, *canvasGo->AddComponent<eng::Canvas>());
    // The bar stands at the top of the safe area, as wide as a phone at most.
    eng::GameObject* column = UiKit::Fill(w, "SafeColumn", canvasGo);
    auto* top = w.CreateObject("TopBar", column);
    auto* rt = top->AddComponent<eng::RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 220};
    rt->SetAnchoredPosition({0, 0});
    top->AddComponent<eng::Image>()->sprite = "topbar";
    BuildHud(w, canvasGo);
    BuildPopups(w, canvasGo);
    BuildBoosterBar(w, canvasGo);
    BuildGuide(w, canvasGo);
    BuildGoal(w, canvasGo);

    WirePlayBoard(w);
    WireHud(w);
    WirePopups(w);
    // Over the popups: the statistics and the result card open from the game-over popup.
    BuildDailyPlay(w, canvasGo, DeviceLang(w.device() ? w.device()->Language() : std::string()));
    WireBoosterBar(w);
    WireGuide(w);
    WireGoal(w);
    WireLanguage(w);
    FitPlayScreen(w, background);
    // Without a tips panel nothing would start a Challenge level: it starts by itself.
    if (GameplayControl* gc = FindPlayController(w); gc && !gc->PanelTips) gc->StartLevelWithoutTips = true;
}

void FitPlayScreen(eng::World& w, eng::GameObject* background) {
    auto* go = w.CreateObject("ScreenFit");
    go->SetActive(false);
    auto* fit = go->AddComponent<ScreenFit>();
    fit->background = background;
    for (const char* name : {"SafeColumn", "SafeColumnBooster", "SafeColumnFront"})
        if (eng::GameObject* c = w.FindObject(name, true))
            fit->columns.push_back(c->GetComponent<eng::RectTransform>());
    // The camera belongs to the play controller (each mode has its own view); a new screen shape lays the
    // board and tray out again.
    fit->onScreenChanged = [] {
        if (UiManager::Instance) UiManager::Instance->Relayout();
    };
    go->SetActive(true);
}

void WireLanguage(eng::World& w) {
    auto* go = w.CreateObject("LoadLanguage");
    auto* lang = go->AddComponent<LoadLanguage>();
    auto text = [&w](const char* name) -> eng::Text* {
        eng::GameObject* g = w.FindObject(name, true);
        return g ? g->GetComponent<eng::Text>() : nullptr;
    };
    // The level number has its own texts; the localised caption sits beside it.
    lang->TxtLevel = text("TxtLevelCaption");
    lang->TxtShowVideoAdsInfo = text("TxtShowVideoAdsInfo");
    lang->TxtNoThanks = text("TxtNoThanks");
    lang->TxtNextLevel = text("TxtNextLevel");
    lang->TxtUpdating = text("TxtUpdating");
    // The top bar's score quest caption (its count text is the bar's own TxtQuestScore).
    lang->TxtQuestScore = text("TxtQuestScoreCaption");
    lang->TxtQuestScoreLose = text("TxtQuestScoreLose");
    lang->TxtQuestScoreWin = text("TxtQuestScoreWin");
    lang->TxtQuestScoreGoal = text("TxtQuestScoreGoal");
    lang->TxtAreYouSure = text("TxtAreYouSure");
    lang->TxtExit = text("TxtExit");
    lang->TxtIfYouLikeThisGame = text("TxtIfYouLikeThisGame");
    lang->TxtRate = text("TxtRate");
    lang->TxtLoadingTip = text("TxtLoadingTip");
}

}  // namespace game
