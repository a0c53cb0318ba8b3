// Driver commands that play the board through the real input path or start a level, and the board's state.
#include "app/GameDriver.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "app/BoosterDriver.h"
#include "app/DailyDriver.h"
#include "app/Driver.h"
#include "app/GuideDriver.h"
#include "app/LocateDriver.h"
#include "app/UiDriver.h"
#include "data/GameManager.h"
#include "engine/Pool.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/Grid.h"
#include "play/InPlay.h"

namespace app {
namespace {

using game::Block;
using game::Grid;
namespace InPlay = game::InPlay;

/// Frames a scripted drag takes between finger down and finger up.
constexpr int kDragFrames = 8;

/// Cells may lie off the board (a drag there is returned), but not beyond this.
constexpr int kCellReach = 1000;

// The array's type and size are tested before its elements are read. On failure `x` may already be
// written, so callers must not use either value when this returns false.
bool ReadCell(const eng::Json& cmd, int& x, int& y) {
    return cmd.contains("cell") && cmd["cell"].is_array() && cmd["cell"].size() == 2 &&
           Driver::ReadInt(cmd["cell"][0], -kCellReach, kCellReach, x) &&
           Driver::ReadInt(cmd["cell"][1], -kCellReach, kCellReach, y);
}

eng::Json Drag(Driver& d, eng::World& w, const eng::Json& cmd) {
    if (!InPlay::Active()) return {{"error", "drag: no board in this scene"}};
    int x = 0, y = 0, slot = 0;
    if (!cmd.contains("slot") || !cmd["slot"].is_number_integer() || !cmd.contains("cell"))
        return {{"error", "drag needs \"slot\" (0..2) and \"cell\" [x, y]"}};
    if (!ReadCell(cmd, x, y))
        return {{"error", "drag: \"cell\" must be two integers between -1000 and 1000"}};
    if (!Driver::ReadInt(cmd["slot"], 0, 2, slot) || !InPlay::TrayPiece(slot))
        return {{"error", "drag: slot must be 0, 1 or 2"}};
    Block* piece = InPlay::TrayPiece(slot);

    const eng::Vec2 start = w.camera.WorldToScreenPoint(piece->gameObject()->position().xy());
    w.input.Push(eng::FingerPhase::Down, start);
    d.StepFrames(1);
    const bool picked = InPlay::Dragging() && InPlay::PickedPiece() == piece;

    // The anchor is the cell under the piece's centre, which is drawn above and beside the finger.
    const eng::Vec2 end = w.camera.WorldToScreenPoint(InPlay::FingerPointForAnchor(x, y, picked));
    for (int i = 1; i <= kDragFrames; ++i) {
        const float k = static_cast<float>(i) / kDragFrames;
        w.input.Push(eng::FingerPhase::Move, start + (end - start) * k);
        d.StepFrames(1);
    }
    const Grid* anchor = InPlay::AnchorCell();
    w.input.Push(eng::FingerPhase::Up, end);
    d.StepFrames(1);
    const bool placed = picked && !InPlay::Dragging();
    eng::Json r{{"ok", true}, {"picked", picked}, {"placed", placed}};
    if (anchor) r["anchor"] = eng::Json::array({anchor->X, anchor->Y});
    return r;
}

eng::Json TapCell(Driver& d, eng::World& w, const eng::Json& cmd) {
    if (!InPlay::Active()) return {{"error", "tap_cell: no board in this scene"}};
    int x = 0, y = 0;
    if (!ReadCell(cmd, x, y))
        return {{"error", "tap_cell needs \"cell\": two integers between -1000 and 1000"}};
    const eng::Vec2 p = w.camera.WorldToScreenPoint(InPlay::CellCentre(x, y));
    w.input.Push(eng::FingerPhase::Down, p);
    d.StepFrames(1);
    w.input.Push(eng::FingerPhase::Up, p);
    d.StepFrames(1);
    return {{"ok", true}};
}

eng::Json SetTray(const eng::Json& cmd) {
    if (!InPlay::Active()) return {{"error", "set_tray: no board in this scene"}};
    if (!cmd.contains("ids") || !cmd["ids"].is_array() || cmd["ids"].size() != 3)
        return {{"error", "set_tray needs \"ids\" [a, b, c] (a negative id empties the slot)"}};
    const int kShapes = static_cast<int>(game::GameManager::Pieces().listBlockData.size());
    // Every id is checked before the tray changes.
    for (size_t i = 0; i < 3; ++i) {
        int id = 0;
        if (!Driver::ReadInt(cmd["ids"][i], std::numeric_limits<int>::min(), kShapes - 1, id))
            return {{"error", "set_tray: ids must be integers below " + std::to_string(kShapes) +
                                  " (the catalogue's size)"}};
    }
    for (size_t i = 0; i < 3 && i < InPlay::Tray().size(); ++i) {
        int id = 0;
        Driver::ReadInt(cmd["ids"][i], std::numeric_limits<int>::min(), kShapes - 1, id);
        Block* b = InPlay::Tray()[i];
        if (!b) continue;
        if (id < 0) {
            b->gameObject()->SetActive(false);
            continue;
        }
        b->gameObject()->SetActive(true);
        b->InitBlock(id);
        b->gameObject()->localScale = InPlay::TrayPieceScale();
        b->SetPossBlock();
        b->SetblockColor(b->blockColor());
    }
    InPlay::CheckTrayFits();
    return {{"ok", true}};
}

/// QA aid: plays Challenge level N from its start, whatever scene is on.
eng::Json StartLevel(Driver& d, eng::World& w, const eng::Json& cmd) {
    int n = 0;
    if (!cmd.contains("n") || !Driver::ReadInt(cmd["n"], 1, std::numeric_limits<int>::max(), n))
        return {{"error", "level needs \"n\", a level number of 1 or more"}};
    if (!game::GameManager::IsDataLoaded())
        return {{"error", "level: the save record is not loaded yet (advance past the loading panel first)"}};
    if (!w.HasScene("scn_play")) return {{"error", "level: no play scene in this build"}};
    game::GameManager::Change([n](game::DataSaveModule& save) {
        save.ModeGame = game::kModeChallenge;
        save.Level = n;
    });

    w.LoadSceneNow("scn_play");
    d.StepFrames(1);  // the controller's start
    if (!InPlay::Active()) return {{"error", "level: the play scene has no controller"}};
    // Skip the tips between games: the level itself is what is asked for.
    if (eng::GameObject* tips = InPlay::TipsPanel(); tips && tips->activeSelf()) {
        tips->SetActive(false);
        InPlay::StartNewGame();
    }
    // The level that will be played: the controller clamps a number past the last level when the level
    // starts, one frame from now.
    int played = InPlay::Level();
    if (!InPlay::Levels().empty()) played = std::min(played, static_cast<int>(InPlay::Levels().size()) - 1);
    return {{"ok", true}, {"Level", played}};
}

/// {"cmd":"classic","seed":S}: a fresh Classic game whose run is dealt from seed S (a number or a decimal
/// string, for seeds past what a double holds), the lesson skipped; how a verifier replays a run. Without
/// a seed the game takes its run as a player's game would (the one the online boards issued, if any).
eng::Json StartClassic(Driver& d, eng::World& w, const eng::Json& cmd) {
    uint64_t seed = 0;
    bool ok = !cmd.contains("seed");
    if (cmd.contains("seed")) {
        const eng::Json& v = cmd["seed"];
        if (v.is_number_unsigned()) {
            seed = v.get<uint64_t>();
            ok = true;
        } else if (v.is_string()) {
            const std::string& t = v.get_ref<const std::string&>();
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), seed);
            ok = !t.empty() && ec == std::errc{} && end == t.data() + t.size();
        }
    }
    if (!ok) return {{"error", "classic needs \"seed\": a non-negative integer (or its decimal string)"}};
    if (!game::GameManager::IsDataLoaded())
        return {
            {"error", "classic: the save record is not loaded yet (advance past the loading panel first)"}};
    if (!w.HasScene("scn_play")) return {{"error", "classic: no play scene in this build"}};
    game::GameManager::ChangeInMemory([](game::DataSaveModule& save) {
        save.ModeGame = game::kModeClassic;
        save.IsShowTutorialClassic = true;
        game::ClearClassicGame(save);
    });
    game::GameManager::DropClassicRun();
    if (cmd.contains("seed")) game::GameManager::forcedRunSeed = seed;
    game::GameManager::SaveData();
    w.LoadSceneNow("scn_play");
    d.StepFrames(1);
    return {{"ok", true}};
}

/// The run recording in play, else the last one that ended (with its score), else null.
eng::Json RunState() {
    if (const game::ClassicRun* run = game::GameManager::Run()) {
        eng::Json j = run->ToJson(false);
        j["ended"] = false;
        return j;
    }
    if (const auto& last = game::GameManager::LastRun()) {
        eng::Json j = last->ToJson(false);
        j["ended"] = true;
        j["score"] = game::GameManager::LastRunScore();
        return j;
    }
    return nullptr;
}

/// Pooled objects on show that are not cells: effects flying, bursting or marking the board.
void EffectsState(eng::Json& s, eng::World& w) {
    std::map<std::string, int> byName;
    int n = 0;
    for (const eng::GameObject* g : w.pool().Spawned()) {
        // Board cells come from the same pool and are already reported under "grids", so they are
        // left out of the count.
        if (g->GetComponent<Grid>()) continue;
        ++n;
        ++byName[g->name];
    }
    // The total equals the sum of "effectNames": two objects of one name and one of another give 3
    // here and the counts 2 and 1 there.
    s["effects"] = n;
    eng::Json names = eng::Json::object();
    for (const auto& [name, count] : byName) names[name] = count;
    s["effectNames"] = std::move(names);
}

void BoardState(eng::Json& s) {
    s["run"] = RunState();
    game::InPlay::DescribeState(s);
}

}  // namespace

void RegisterGameDriver(Driver& driver, eng::World& world) {
    driver.AddCommand("drag", [&driver, &world](const eng::Json& cmd) { return Drag(driver, world, cmd); });
    driver.AddCommand("tap_cell",
                      [&driver, &world](const eng::Json& cmd) { return TapCell(driver, world, cmd); });
    driver.AddCommand("set_tray", [](const eng::Json& cmd) { return SetTray(cmd); });
    driver.AddCommand("classic",
                      [&driver, &world](const eng::Json& cmd) { return StartClassic(driver, world, cmd); });
    driver.AddCommand("level",
                      [&driver, &world](const eng::Json& cmd) { return StartLevel(driver, world, cmd); });
    driver.AddStateField([&world](eng::Json& s) {
        BoardState(s);
        if (game::InPlay::Active()) EffectsState(s, world);
    });
    // Boosters, lessons and tips register their own commands and state (BoosterDriver.cpp, GuideDriver.cpp).
    RegisterBoosterDriver(driver, world);
    RegisterGuideDriver(driver, world);
    RegisterLocateDriver(driver, world);
    RegisterUiDriver(driver, world);
    RegisterDailyDriver(driver, world);
}

}  // namespace app
