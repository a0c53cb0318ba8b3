// The quit-game panel: its opening sound, leaving the app, or staying.
#include "screens/PanelQuitGame.h"

#include "engine/World.h"
#include "screens/ScreenServices.h"

namespace game {

void PanelQuitGame::OnEnable() {
    ScreenServices::PlaySound("AC_Popup_Open_Close");
}

void PanelQuitGame::BYes() {
    ScreenServices::PlaySound("Tap");
    ScreenServices::QuitApp(world());
}

void PanelQuitGame::BNo() {
    ScreenServices::PlaySound("Tap_back");
    gameObject()->SetActive(false);
}

}  // namespace game
