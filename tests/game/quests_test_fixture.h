// A Challenge board with the real top bar (quest slots and texts) and the goal popup on a canvas, the quest
// icons wired to the controller and the Challenge right half shown.
#pragma once
#include <string>

#include "challenge_test_fixture.h"
#include "engine/UI.h"
#include "scenes/GoalLayout.h"
#include "scenes/HudLayout.h"
#include "screens/GoalPopup.h"

namespace questtest {

using boardtest::GameplayControl;
using boardtest::Grid;

class QuestsTest : public boardtest::ChallengeTest {
  protected:
    void SetUp() override {
        ChallengeTest::SetUp();
        eng::GameObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
        game::BuildHud(*world, canvas);
        game::BuildGoal(*world, canvas);
        game::WirePlayBoard(*world);  // the quest icons now exist
        game::WireGoal(*world);
        Obj("ModeChallengerRight")->SetActive(true);
        Frames(1);
    }

    eng::GameObject* Obj(const std::string& name) const {
        eng::GameObject* g = world->FindObject(name, true);
        EXPECT_NE(g, nullptr) << name;
        return g;
    }

    /// A top-bar quest text by its kind's text name ("Dog", "IceNormal", ...).
    std::string TopText(const std::string& kind) const {
        eng::GameObject* g = Obj("TxtQuest" + kind);
        const auto* t = g ? g->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<none>";
    }

    /// A level of `w` x `h` free cells.
    static game::MapInfor EmptyLevel(int w, int h) {
        std::vector<std::string> rows;
        for (int y = 0; y < h; ++y) {
            std::string r;
            for (int x = 0; x < w; ++x) r += x ? " 0" : "0";
            rows.push_back(r);
        }
        return boardtest::LevelFromRows(rows);
    }
};

}  // namespace questtest
