// The booster bar's driver state and commands.
#include "app/BoosterDriver.h"

#include <string>

#include "app/Driver.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/InPlay.h"
#include "play/TopAdsbar.h"

namespace app {
namespace {

using game::TopAdsbar;

// Lets a headless script watch the booster bar and act on it. The state field and booster_ready
// both work on the bar that TopAdsbar::instance points to, while tap_slot goes through the world's
// input queue and so needs frames to be stepped before the game reacts. Registration ties them to
// one driver and one world, held by reference, so both must outlive the callbacks.
const char* KindName(int kind) {
    switch (kind) {
        case TopAdsbar::kBomb:
            return "bomb";
        case TopAdsbar::kHammer:
            return "hammer";
        case TopAdsbar::kTnt:
            return "tnt";
        default:
            return "unknown";
    }
}

void BoosterState(eng::Json& s) {
    const TopAdsbar* bar = TopAdsbar::instance;
    // With no bar the "booster" key is left out altogether, so a reader must test for it first.
    if (!bar) return;
    eng::Json b{{"ValueBarAds", bar->ValueBarAds},
                {"MaxScoreAds", bar->MaxScoreAds},
                {"Count", bar->Count},
                {"kind", KindName(bar->_rdBooster)},
                {"available", bar->IsAvailable()},
                {"shown", bar->gameObject()->activeInHierarchy()}};
    if (game::InPlay::Active()) {
        const game::InPlay::ArmedBooster armed = game::InPlay::Armed();
        b["armed"] = {{"bomb", armed.bomb}, {"hammer", armed.hammer}, {"tnt", armed.tnt}};
    }
    s["booster"] = std::move(b);
}

eng::Json BoosterReady() {
    TopAdsbar* bar = TopAdsbar::instance;
    if (!bar) return {{"error", "booster_ready: no booster bar in this scene"}};
    bar->ValueBarAds = 0;
    bar->ActiveBooster();
    return {{"ok", true}, {"kind", KindName(bar->_rdBooster)}};
}

eng::Json TapSlot(Driver& d, eng::World& w, const eng::Json& cmd) {
    if (!game::InPlay::Active()) return {{"error", "tap_slot: no board in this scene"}};
    int slot = 0;
    if (!cmd.contains("slot") || !cmd["slot"].is_number_integer())
        return {{"error", "tap_slot needs \"slot\" (0..2)"}};
    // The range check runs first, so TrayPiece is asked only for 0 to 2; a null piece gets the
    // same reply.
    if (!Driver::ReadInt(cmd["slot"], 0, 2, slot) || !game::InPlay::TrayPiece(slot))
        return {{"error", "tap_slot: slot must be 0, 1 or 2"}};
    const eng::Vec2 p =
        w.camera.WorldToScreenPoint(game::InPlay::TrayPiece(slot)->gameObject()->position().xy());
    w.input.Push(eng::FingerPhase::Down, p);
    // Down and up each get their own frame, so the press is processed before the release; the
    // whole tap takes 2/120 s of game time.
    d.StepFrames(1);
    w.input.Push(eng::FingerPhase::Up, p);
    d.StepFrames(1);
    return {{"ok", true}};
}

}  // namespace

void RegisterBoosterDriver(Driver& driver, eng::World& world) {
    driver.AddStateField([](eng::Json& s) { BoosterState(s); });
    driver.AddCommand("booster_ready", [](const eng::Json&) { return BoosterReady(); });
    driver.AddCommand("tap_slot",
                      [&driver, &world](const eng::Json& cmd) { return TapSlot(driver, world, cmd); });
}

}  // namespace app
