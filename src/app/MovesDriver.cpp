// The driver's move commands and the start of a moves replay.
#include "app/MovesDriver.h"

#include <array>
#include <optional>
#include <string>
#include <variant>

#include "app/Driver.h"
#include "app/MovesReplay.h"
#include "data/GameManager.h"
#include "engine/Files.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "play/InPlay.h"

namespace app {
namespace {

/// Where the game in play began, as the last start command found it.
struct GameStart {
    int64_t frame = 0;
    std::array<uint64_t, 4> random{};
    eng::Json storage = eng::Json::object();
    eng::Json cmd;
};
std::optional<GameStart> g_start;

/// {"cmd":"move","move":["drop",slot,x,y] | ["bomb"|"tnt",x,y] | ["hammer",slot]}: played at the
/// controller's turn in the next frame, as a finger's move is; the reply says whether the game took it.
eng::Json PlayMove(Driver& d, const eng::Json& cmd) {
    if (!game::InPlay::Active()) return {{"error", "move: no board in this scene"}};
    if (!cmd.contains("move")) return {{"error", "move needs \"move\": [\"drop\", slot, x, y] and the like"}};
    std::string why;
    const std::optional<game::rules::Move> m = game::rules::MoveFromJson(cmd["move"], why);
    if (!m) return {{"error", "move: " + why}};
    game::InPlay::QueueMove(*m);
    d.StepFrames(1);
    // A scene that went with the frame (a level ending into the menu) took nothing.
    return {{"ok", true}, {"taken", game::InPlay::QueuedMoveTaken().value_or(false)}};
}

eng::Json SaveMoves(const eng::World& w, const eng::Json& cmd) {
    if (!cmd.contains("file") || !cmd["file"].is_string() || cmd["file"].get<std::string>().empty())
        return {{"error", "save_moves needs \"file\": a path"}};
    MovesReplay r;
    std::string why;
    if (!CurrentMovesReplay(w, r, why)) return {{"error", "save_moves: " + why}};
    const std::string file = cmd["file"].get<std::string>();
    if (!eng::WriteFile(file, WriteMovesReplay(r))) return {{"error", "save_moves: cannot write " + file}};
    return {{"ok", true}, {"file", file}, {"moves", r.moves.size()}};
}

}  // namespace

void NoteGameStart(const eng::World& world, const eng::Json& cmd) {
    // The record as it stands in memory (a tool may have set it up there) goes into the storage first.
    if (game::GameManager::IsDataLoaded()) game::GameManager::SaveData();
    GameStart s;
    s.frame = world.time.frameCount;
    s.random = world.random.State();
    if (const eng::Storage* st = world.storage())
        for (const auto& entry : st->Entries()) {
            // A named copy: older compilers (the browser build's) cannot capture a structured binding.
            const auto& key = entry.first;
            std::visit([&s, &key](const auto& v) { s.storage[key] = v; }, entry.second);
        }
    s.cmd = cmd;
    g_start = std::move(s);
}

bool CurrentMovesReplay(const eng::World& w, MovesReplay& out, std::string& error) {
    if (!game::InPlay::Active()) {
        error = "no board in this scene";
        return false;
    }
    if (!g_start) {
        error = "no game was started with level, classic or daily in this run";
        return false;
    }
    out = MovesReplay{};
    out.screenW = w.camera.screenWidth;
    out.screenH = w.camera.screenHeight;
    out.random = g_start->random;
    out.storage = g_start->storage;
    out.start = g_start->cmd;
    for (const game::rules::PlayedMove& m : game::InPlay::MovesPlayed())
        if (m.frame > g_start->frame) out.moves.push_back({m.frame - g_start->frame, m.move});
    out.end = w.time.frameCount - g_start->frame;
    return true;
}

/// The moves the game in play took: how many, the last one, whether the last queued one was taken.
void MovesState(eng::Json& s) {
    if (!game::InPlay::Active()) return;
    const auto& played = game::InPlay::MovesPlayed();
    const std::optional<bool> taken = game::InPlay::QueuedMoveTaken();
    s["moves"] = {{"played", played.size()},
                  {"last", played.empty() ? eng::Json() : game::rules::MoveToJson(played.back().move)},
                  {"lastTaken", taken ? eng::Json(*taken) : eng::Json()}};
}

void RegisterMovesDriver(Driver& driver, eng::World& world) {
    g_start.reset();
    driver.AddStateField([](eng::Json& s) { MovesState(s); });
    driver.AddCommand("move", [&driver](const eng::Json& cmd) { return PlayMove(driver, cmd); });
    driver.AddCommand("save_moves", [&world](const eng::Json& cmd) { return SaveMoves(world, cmd); });
}

}  // namespace app
