// The goal popup's animation events: "PopupQuest" as it opens and as it closes, then it hides itself.
#include "screens/PopupGoalAgain.h"

#include "engine/GameObject.h"
#include "screens/ScreenServices.h"

namespace game {

void PopupGoalAgain::Awake() {
    RegisterHandler("EndAnimation", [this] { EndAnimation(); });
    RegisterHandler("PlaySound", [this] { PlaySound(); });
    RegisterHandler("PlaySoundEnd", [this] { PlaySoundEnd(); });
}

void PopupGoalAgain::EndAnimation() {
    if (eng::GameObject* popup = gameObject()->parent()) popup->SetActive(false);
}

void PopupGoalAgain::PlaySound() {
    ScreenServices::PlaySound("PopupQuest");
}

void PopupGoalAgain::PlaySoundEnd() {
    ScreenServices::PlaySound("PopupQuest");
}

}  // namespace game
