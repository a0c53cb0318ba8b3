// The lessons' and the tips panel's part of the driver state.
#include "app/GuideDriver.h"

#include "app/Driver.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/Grid.h"
#include "screens/SuperImage.h"
#include "screens/TipsController.h"
#include "screens/TutorialControl.h"
#include "screens/TutorialHand.h"

namespace app {
namespace {

// Reports the tutorial's and the tips panel's condition as two objects in the driver's state JSON.
// One registered callback runs both readers on the same object, and each adds its key only when
// its source exists, so a missing "tutorial" or "tips" key means nothing was found to report on.
void TutorialState(eng::Json& s) {
    const game::TutorialControl* t = game::TutorialControl::instance;
    if (!t) return;
    eng::Json j;
    j["showing"] = t->isShowingTutorial;
    j["Count"] = t->Count;
    j["target"] =
        t->TutorialGridPos ? eng::Json::array({t->TutorialGridPos->X, t->TutorialGridPos->Y}) : eng::Json();
    // The order matters: tutorialHand is dereferenced only after HandActive() has said yes, and
    // its render only after the null test.
    j["hand"] = t->HandActive() && t->tutorialHand->render && t->tutorialHand->render->enabled();
    j["overlay"] = t->SuperImage && t->SuperImage->isActiveAndEnabled();
    s["tutorial"] = std::move(j);
}

void TipsState(eng::World& w, eng::Json& s) {
    eng::GameObject* panel = w.FindObject("PanelTips", true);
    const game::TipsController* tips = panel ? panel->GetComponent<game::TipsController>() : nullptr;
    if (!tips) return;
    eng::Json j;
    j["shown"] = panel->activeInHierarchy();
    j["index"] = tips->TipIndex();
    // The same number counted from one, so index 0 is tip 1.
    j["tip"] = tips->TipIndex() + 1;
    j["caption"] = tips->TextTips ? tips->TextTips->text : std::string();
    s["tips"] = std::move(j);
}

}  // namespace

void RegisterGuideDriver(Driver& driver, eng::World& world) {
    driver.AddStateField([&world](eng::Json& s) {
        TutorialState(s);
        TipsState(world, s);
    });
}

}  // namespace app
