// The audio manager: the sound switch on every cue and on the music, start volumes, the one-manager rule,
// and every cue naming a clip that the sound definitions provide.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "data/AssetPath.h"
#include "data/GameManager.h"
#include "scenes/ServicesLayout.h"
#include "services/AudioManager.h"
#include "services_test_fixture.h"

namespace {

using game::AudioManager;
using game::GameManager;
using svc_test::ServicesTest;

// Plays cues and music through the audio manager in a headless world and reads back the recorded
// sound and music events, so volumes are judged by what reached the player. The sound switch is
// set straight in the game record, and the manager exists only once the services are built. The
// last test needs no world: it checks the cue names against the sound definitions on disk.
class AudioTest : public ServicesTest {
  protected:
    AudioManager& Audio() { return *AudioManager::instance; }
    // Gives a null value when no cue has played yet, as back() on an empty list is undefined.
    eng::Json LastSound() {
        const auto s = Events("sound");
        return s.empty() ? eng::Json() : s.back();
    }
};

TEST_F(AudioTest, TheMusicLoopStartsWithTheManagerAtTheSwitchVolume) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "sound on" : "sound off");
        Restart();
        // Set between Restart and BuildServices, because the music starts with the manager and
        // takes its volume from the switch at that moment. With sound off the loop still starts,
        // at volume 0.
        GameManager::RecordForTests().isSoundOn = on;
        game::BuildServices(*w);
        Frame();
        const auto music = Events("music");
        ASSERT_EQ(music.size(), 1u);
        EXPECT_EQ(music[0]["clip"], "music");
        EXPECT_EQ(music[0]["loop"], true);
        EXPECT_EQ(music[0]["volume"], on ? 1.f : 0.f);
        EXPECT_EQ(Audio().AS_SOUND->volume, on ? 1.f : 0.f);
    }
}

TEST_F(AudioTest, EveryCueHonoursTheSoundSwitchAtTheMomentItPlays) {
    game::BuildServices(*w);
    Frame();
    struct Step {
        bool soundOn;
        // A pointer to member lets the table name a cue before there is a manager to read it from.
        const std::string AudioManager::*cue;
        float volume;
        float heard;
    };
    const Step steps[] = {
        {false, &AudioManager::Tap, 1.f, 0.f},        {false, &AudioManager::RocketRandom, 0.8f, 0.f},
        {true, &AudioManager::Tap, 1.f, 1.f},  // switched on: the very next cue is heard
        {true, &AudioManager::BoxIron, 0.37f, 0.37f}, {true, &AudioManager::EatGoal, 1.f, 1.f},
    };
    for (const Step& s : steps) {
        // Nothing tells the manager about the change, so PlaySound has to read the switch on each
        // call. A cue asked for at 0.8 with the switch off is recorded at 0, and one at 0.37 with
        // it on keeps 0.37.
        GameManager::RecordForTests().isSoundOn = s.soundOn;
        const std::string& clip = Audio().*(s.cue);
        Audio().PlaySound(clip, s.volume);
        const eng::Json e = LastSound();
        EXPECT_EQ(e["clip"], clip);
        EXPECT_FLOAT_EQ(e["volume"].get<float>(), s.heard) << clip;
        EXPECT_EQ(e["player"], "AS_SOUND");
        // The player keeps the cue's volume until the next cue sets it.
        EXPECT_FLOAT_EQ(Audio().AS_SOUND->volume, s.heard);
    }
    EXPECT_EQ(Events("sound").size(), std::size(steps)) << "with sound off a cue still starts";

    GameManager::RecordForTests().isSoundOn = false;
    Audio().PlayMusic("music", 0.6f);
    EXPECT_FLOAT_EQ(Events("music").back()["volume"].get<float>(), 0.f);
    GameManager::RecordForTests().isSoundOn = true;
    Audio().PlayMusic("music", 0.6f);
    EXPECT_FLOAT_EQ(Events("music").back()["volume"].get<float>(), 0.6f);
}

TEST_F(AudioTest, ASecondManagerRemovesItselfAndTheFirstKeepsPlaying) {
    game::BuildServices(*w);
    Frame();
    AudioManager* first = AudioManager::instance;
    game::BuildServices(*w);  // the menu scene built again after a return from play
    // Added to a bare object, outside BuildServices: a surplus manager switches its object off
    // during AddComponent, before any frame runs, and is gone after the next one.
    auto* stray = w->CreateObject("StrayAudio")->AddComponent<AudioManager>();
    EXPECT_FALSE(stray->gameObject()->activeSelf());
    Frame();
    EXPECT_EQ(AudioManager::instance, first);
    int managers = 0;
    for (eng::GameObject* g : w->AllObjects())
        if (g->GetComponent<AudioManager>()) ++managers;
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(Events("music").size(), 1u) << "the copy must not restart the music";
    first->PlaySound(first->Tap);
    EXPECT_EQ(LastSound()["clip"], "Tap");
}

TEST_F(AudioTest, EveryCueNamesAClipOfTheSoundDefinitions) {
    std::ifstream in(game::AssetPath("sounds/cues.json"));
    ASSERT_TRUE(in);
    const eng::Json bank = eng::Json::parse(in);
    // The definitions may sit under a "cues" key or at the top level of the file.
    const eng::Json& defs = bank.contains("cues") ? bank["cues"] : bank;
    const AudioManager am;
    std::set<std::string> seen;
    for (const std::string* cue : am.Cues()) {
        EXPECT_TRUE(defs.contains(*cue)) << *cue << " has no sound definition";
        // insert reports false for a name already in the set, which catches two cues sharing one
        // clip name.
        EXPECT_TRUE(seen.insert(*cue).second) << *cue << " is listed twice";
    }
    // Adding or removing a cue means changing this count as well.
    EXPECT_EQ(seen.size(), 58u);
    EXPECT_TRUE(defs.contains("music"));
}

}  // namespace
