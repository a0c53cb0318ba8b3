// The play scene's layout: a 10x10 board of inset cells on a rounded panel, three tray slots, the top bar.
#include "scenes/PlayScene.h"

#include "engine/Renderers.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "scenes/HudLayout.h"
#include "scenes/PlayBoardLayout.h"
#include "scenes/PopupLayout.h"
#include "scenes/Scenes.h"

namespace game {

void BuildPlayScene(eng::World& w) {
    constexpr float kOrtho = 9.75f;
    w.camera.orthographicSize = std::max(kOrtho, kOrtho * 0.5625f / w.camera.aspect());
    w.camera.position = {0, 0};
    MakeBackground(w, w.camera.orthographicSize);

    BuildPlayBoard(w);

    auto* canvasGo = w.CreateObject("Canvas");
    canvasGo->AddComponent<eng::Canvas>();
    auto* top = w.CreateObject("TopBar", canvasGo);
    auto* rt = top->AddComponent<eng::RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 220};
    rt->SetAnchoredPosition({0, 0});
    top->AddComponent<eng::Image>()->sprite = "topbar";
    BuildHud(w, canvasGo);
    BuildPopups(w, canvasGo);

    WirePlayBoard(w);
    WireHud(w);
    WirePopups(w);
}

}  // namespace game
