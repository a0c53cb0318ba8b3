// The end-of-game popups' shared goal rows and round-button actions.
#include "screens/EndPopupKit.h"

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "screens/PanelQuitLevelMap.h"
#include "screens/ScreenServices.h"
#include "screens/TextOutline.h"

namespace game::EndPopup {

// Shared helpers for the end-of-game popups: one part turns a list of quest targets into visible
// goal rows, the other carries out the round buttons. Rows and targets are matched by index alone,
// so both lists must keep QuestKind order. The button functions hold no state and work through the
// world or ScreenServices.
void ShowGoalRows(const std::vector<eng::GameObject*>& rows, const std::vector<int>& targets,
                  const eng::GameObject* scoreRow, eng::Text* scoreText) {
    for (size_t i = 0; i < rows.size(); ++i) {
        // A short list is padded with 0: targets {0, 24} hide row 0, show row 1 and hide the rest.
        const int target = i < targets.size() ? targets[i] : 0;
        if (!rows[i]) continue;
        rows[i]->SetActive(target >= 1);
        // Null rows were skipped above, so a null scoreRow matches nothing.
        if (rows[i] == scoreRow && target >= 1) SetLabelText(scoreText, std::to_string(target));
    }
}

// All arguments are plain ints, so a swapped pair still compiles and puts a target on the wrong
// row.
std::vector<int> Targets(int questDog, int questBlock, int questIronBox, int questIce, int questGosh,
                         int questBoomSp1, int questBoomSp2, int questScore, int questBubbleBig,
                         int questCakeCream, int questRocket, int questWaterMelon, int questChainIron,
                         int questBrick, int questBalloon, int questBoxRed, int questBoxYellow,
                         int questBoxBlue) {
    return {questDog,       questBlock, questIronBox,   questIce,       questGosh,      questBoomSp1,
            questBoomSp2,   questScore, questBubbleBig, questCakeCream, questRocket,    questWaterMelon,
            questChainIron, questBrick, questBalloon,   questBoxRed,    questBoxYellow, questBoxBlue};
}

void Home(eng::World& world) {
    ScreenServices::PlaySound("Tap");
    PanelQuitLevelMap::Open(world);
}

void Share(eng::World& world, const std::string& text, const std::string& title) {
    ScreenServices::SetIsPauseSystem();
    ScreenServices::PlaySound("Tap");
    // Without a device, the pause call and the sound still happen but no sheet opens.
    if (eng::IDevice* d = world.device()) d->Share(text, title, d->ApplicationId());
}

void Leaderboards() {
    ScreenServices::SetIsPauseSystem();
    ScreenServices::PlaySound("Tap");
    ScreenServices::OnShowLeaderBoard();
}

void Stats(eng::World& world) {
    ScreenServices::PlaySound("Tap");
    if (eng::GameObject* stats = world.FindObject("PanelStats", true)) stats->SetActive(true);
}

}  // namespace game::EndPopup
