// The quit-to-menu panel: back to "main_menu", or stay.
#include "screens/PanelQuitLevelMap.h"

#include "engine/World.h"
#include "play/InPlay.h"
#include "screens/ScreenServices.h"

namespace game {

void PanelQuitLevelMap::BYes() {
    ScreenServices::PlaySound("Tap");
    // Hidden before the load is asked for, so the panel is already closed whenever the scene
    // change takes effect.
    gameObject()->SetActive(false);
    world().LoadScene("main_menu");
}

void PanelQuitLevelMap::BNo() {
    ScreenServices::PlaySound("Tap_back");
    gameObject()->SetActive(false);
}

// With neither the reference nor an object of that name found, nothing opens and the caller gets
// no sign of it.
void PanelQuitLevelMap::Open(eng::World& world) {
    eng::GameObject* panel = InPlay::QuitPanel();
    if (!panel) panel = world.FindObject("PanelQuitLevelMap", true);
    if (panel) panel->SetActive(true);
}

}  // namespace game
