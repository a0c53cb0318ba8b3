// The one base of the game tests: every game singleton and per-run static back to a fresh app start
// before and after each test, through the same ResetGameStatics() the game's own restart paths use.
#pragma once
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "scenes/Scenes.h"

namespace gametest {

/// Derive a game fixture from this instead of resetting a chosen few singletons by hand; a singleton added
/// to ResetGameStatics() is then fresh in every test.
class FreshGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        game::ResetGameStatics();
    }
    void TearDown() override {
        game::ResetGameStatics();
        eng::Log::SetEcho(true);
    }
};

}  // namespace gametest
