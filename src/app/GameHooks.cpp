// The app's hooks into the game: lazily synthesised sounds, driver commands, pause, the level check.
#include "app/GameHooks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <variant>
#include <vector>

#include "app/Driver.h"
#include "app/GameDriver.h"
#include "data/AssetPath.h"
#include "data/DataSaveModule.h"
#include "data/GameManager.h"
#include "data/LevelLoader.h"
#include "engine/Base64.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/Synth.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/InPlay.h"
#include "services/API.h"

namespace app {

void LoadGameData(eng::World& w) {
    // Sound definitions are read now but each sound is only synthesised when first played.
    auto bank = std::make_shared<nlohmann::json>();
    std::ifstream in(game::AssetPath("sounds/cues.json"));
    if (in) {
        try {
            *bank = nlohmann::json::parse(in);
        } catch (const std::exception& e) {
            eng::Log::Error(std::string("sounds/cues.json is not valid JSON: ") + e.what());
        }
    } else {
        eng::Log::Warning("no sound definitions at " + game::AssetPath("sounds/cues.json"));
    }
    w.SetClipLoader([bank](const std::string& name) -> std::optional<eng::AudioClip> {
        const nlohmann::json* entry = nullptr;
        if (bank->is_object()) {
            if (bank->contains("cues") && (*bank)["cues"].is_object() && (*bank)["cues"].contains(name))
                entry = &(*bank)["cues"][name];
            else if (bank->contains(name))
                entry = &(*bank)[name];
        }
        if (!entry) return std::nullopt;
        std::string err;
        auto clip = eng::PrepareSound(*entry, name, &err);
        if (!clip) eng::Log::Warning("sound '" + name + "' could not be made: " + err);
        return clip;
    });
}

namespace {

/// Shown, interactable buttons called `name` (object name or handler name), topmost first.
std::vector<eng::GameObject*> FindButtons(eng::World& w, const std::string& name) {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* g : w.AllObjects()) {
        if (!g->activeInHierarchy()) continue;
        auto* b = g->GetComponent<eng::Button>();
        if (!b || !b->isActiveAndEnabled()) continue;
        if (g->name == name || b->handlerName == name) out.push_back(g);
    }
    // Prefer one that a finger at its centre would really reach.
    std::stable_partition(out.begin(), out.end(), [&](eng::GameObject* g) {
        const eng::Rect r = w.UiScreenRect(g);
        return w.UiAt({r.x + r.w / 2, r.y + r.h / 2}) == g;
    });
    return out;
}

/// Listens on a pressed button after its own handlers, to tell that the click reached them.
struct PressProbe {
    std::shared_ptr<bool> reached;
    void operator()() const { *reached = true; }
};

eng::Json PressButton(Driver& d, eng::World& w, const eng::Json& cmd) {
    if (!cmd.contains("button") || !cmd["button"].is_string()) return {{"error", "press needs \"button\""}};
    const std::string name = cmd["button"].get<std::string>();
    auto found = FindButtons(w, name);
    if (found.empty()) return {{"error", "no shown button \"" + name + "\""}};
    eng::GameObject* g = found.front();
    const eng::Rect r = w.UiScreenRect(g);
    const eng::Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    eng::GameObject* top = w.UiAt(c);
    if (top != g)
        return {{"error", "button \"" + name + "\" is covered by \"" + (top ? top->name : "nothing") + "\""}};
    if (!g->GetComponent<eng::Button>()->interactable)
        return {{"error", "button \"" + name + "\" is not interactable"}};
    auto* button = g->GetComponent<eng::Button>();
    if (std::none_of(button->onClick.begin(), button->onClick.end(), [](const auto& h) { return bool(h); }))
        return {{"error", "button \"" + name + "\" has no handler"}};
    // Through the real input path: down, one frame, up, one frame. A probe after the button's own
    // handlers tells whether the click reached them: the press may also come to nothing (the button
    // hidden or moved under the finger in between). The click may load a scene and destroy the button,
    // so the button is looked up again by its id before the probe is taken off.
    const std::string pressed = g->name;
    const uint64_t id = g->Id();
    auto reached = std::make_shared<bool>(false);
    button->AddListener(PressProbe{reached});
    w.input.Push(eng::FingerPhase::Down, c);
    d.StepFrames(1);
    w.input.Push(eng::FingerPhase::Up, c);
    d.StepFrames(1);
    if (eng::GameObject* still = w.FindById(id))
        if (auto* b = still->GetComponent<eng::Button>())
            std::erase_if(b->onClick, [&reached](const std::function<void()>& h) {
                const PressProbe* p = h.target<PressProbe>();
                return p && p->reached == reached;
            });
    if (!*reached)
        return {{"error", "press on \"" + name + "\" reached no handler"}, {"frame", w.time.frameCount}};
    return {{"ok", true}, {"button", pressed}, {"frame", w.time.frameCount}};
}

eng::Json DecodeStoredRecord(const std::string& stored) {
    const auto parse = [](const std::string& text) -> eng::Json {
        eng::Json j = eng::Json::parse(text, nullptr, false);
        return j.is_object() ? j : eng::Json(nullptr);
    };
    eng::Json plain = parse(stored);
    if (!plain.is_null()) return plain;
    if (auto bytes = eng::Base64Decode(stored)) return parse(*bytes);
    return nullptr;
}

void AddCommonState(eng::World& w, eng::Json& s) {
    // Popups and panels that are shown, by object name.
    eng::Json popups = eng::Json::array();
    std::set<std::string> seen;
    for (eng::GameObject* g : w.AllObjects()) {
        if (!g->activeInHierarchy()) continue;
        if ((g->name.find("Popup") != std::string::npos || g->name.find("Panel") != std::string::npos) &&
            seen.insert(g->name).second)
            popups.push_back(g->name);
    }
    s["popups"] = std::move(popups);
    if (eng::Storage* st = w.storage()) {
        eng::Json keys = eng::Json::object();
        for (auto& [k, v] : st->Entries()) {
            if (const int* i = std::get_if<int>(&v))
                keys[k] = *i;
            else
                keys[k] = std::get<std::string>(v);
        }
        s["storage"] = std::move(keys);
        // The save record as stored under "fuckyou": Base64 of JSON, or plain JSON as older records
        // were (the loader takes both).
        s["saved"] = DecodeStoredRecord(st->GetString(game::kSaveKey));
    }
    if (game::GameManager::IsDataLoaded()) s["dataSave"] = game::GameManager::Record();
}

}  // namespace

void RegisterGameHooks(Driver& driver, eng::World& w) {
    driver.AddCommand("press", [&driver, &w](const eng::Json& cmd) { return PressButton(driver, w, cmd); });
    driver.AddStateField([&w](eng::Json& s) { AddCommonState(w, s); });
    driver.AddCommand("app", [&w](const eng::Json& cmd) -> eng::Json {
        const std::string st = cmd.value("state", "");
        if (st != "background" && st != "foreground")
            return {{"error", "app needs \"state\": \"background\" or \"foreground\""}};
        OnAppPause(w, st == "background");
        return {{"ok", true}};
    });
    RegisterGameDriver(driver, w);
}

void OnAppPause(eng::World& w, bool paused) {
    w.events.Add(paused ? "app_background" : "app_foreground");
    if (game::API::Instance) game::API::Instance->OnApplicationPause(paused);
    // The game as the player last saw it is on disk before the platform may kill a backgrounded app
    // (the drop's own later store may never come).
    if (paused) game::InPlay::SaveBoardAsItStands();
    if (paused && w.storage()) w.storage()->Flush();
}

int CheckLevels(const std::string& dir, bool strict) {
    // The shapes beside the levels (assets/data) let the checker test that every guided tutorial piece fits.
    std::optional<std::vector<game::BlockGrid>> shapes =
        game::LoadShapeGrids((std::filesystem::path(dir) / ".." / "data" / "shapes.json").string());
    if (!shapes) shapes = game::LoadShapeGrids(game::AssetPath("data/shapes.json"));
    if (!shapes) std::cout << "check-levels: no shapes.json found; tutorial pieces are not test-fitted\n";

    const game::LevelProblems problems = game::CheckLevelFolder(dir, shapes ? &*shapes : nullptr);
    for (const std::string& p : problems.errors) std::cout << "error: " << p << "\n";
    for (const std::string& p : problems.warnings) std::cout << "warning: " << p << "\n";
    int files = 0;
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec))
        for (const auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.path().extension() == ".json") ++files;
    std::cout << "check-levels: " << files << " file(s), " << problems.errors.size() << " error(s), "
              << problems.warnings.size() << " warning(s)" << (strict ? " (strict)" : "") << "\n";
    return !problems.errors.empty() || (strict && !problems.warnings.empty()) ? 1 : 0;
}

}  // namespace app
