// The app's hooks into the game: lazily synthesised sounds, driver commands, pause, the level check.
#include "app/GameHooks.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/GameDriver.h"
#include "engine/Log.h"
#include "engine/Synth.h"
#include "engine/World.h"
#include "scenes/Scenes.h"

namespace app {
namespace {
std::string& LangOverride() {
    static std::string s;
    return s;
}
}  // namespace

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
        auto clip = eng::RenderSound(*entry, name, &err);
        if (!clip) eng::Log::Warning("sound '" + name + "' could not be made: " + err);
        return clip;
    });
}

void RegisterGameHooks(Driver& driver, eng::World& w) { RegisterGameDriver(driver, w); }

void OnAppPause(eng::World& w, bool paused) {
    w.events.Add(paused ? "app_background" : "app_foreground");
}

void SetLanguageOverride(const std::string& lang) { LangOverride() = lang; }

int CheckLevels(const std::string& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::cout << "check-levels: no level folder at " << dir << " (nothing to check)\n";
        return 0;
    }
    int files = 0, bad = 0;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".json") continue;
        ++files;
        std::ifstream in(e.path());
        try {
            const auto doc = nlohmann::json::parse(in);
            if (!doc.is_object()) throw std::runtime_error("a level must be a JSON object");
        } catch (const std::exception& ex) {
            ++bad;
            std::cout << e.path().filename().string() << ": not valid JSON: " << ex.what() << "\n";
        }
    }
    std::cout << "check-levels: " << files << " file(s), " << bad << " with problems\n";
    return bad ? 1 : 0;
}

}  // namespace app
