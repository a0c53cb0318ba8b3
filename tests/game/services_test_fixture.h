// A fresh headless world for the services tests: data folder, recorded audio and device, captured log lines.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/GameManager.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "fresh_game_fixture.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDevice.h"
#include "services/API.h"
#include "services/Analytics.h"
#include "services/AudioManager.h"
#include "services/HouseAdNetwork.h"

namespace svc_test {

namespace fs = std::filesystem;
constexpr float kStep = 1.f / 120.f;

class ServicesTest : public gametest::FreshGameTest {
  protected:
    void SetUp() override {
        FreshGameTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("bw_svc_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        MakeWorld();
        eng::Log::SetSink([this](eng::LogLevel, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override {
        eng::Log::SetSink({});
        w.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
        FreshGameTest::TearDown();
    }

    /// A fresh world and fresh statics, as at an app start (the data folder stays).
    void Restart() {
        w.reset();
        game::ResetGameStatics();
        logs.clear();
        MakeWorld();
    }
    void MakeWorld() {
        eng::WorldConfig cfg;
        cfg.dataFolder = std::make_unique<eng::DataFolder>(dir.string());
        w = std::make_unique<eng::World>(std::move(cfg));
        w->SetAudio(std::make_unique<plat::HeadlessAudio>(w->events));
        w->SetDevice(std::make_unique<plat::HeadlessDevice>(w->events, "en", "com.blockwise.puzzle"));
        // Tiny silent clips: what matters here is which cue starts, and at what volume.
        w->SetClipLoader([](const std::string& name) -> std::optional<eng::AudioClip> {
            eng::AudioClip c;
            c.name = name;
            c.samples.assign(16, 0);
            return c;
        });
    }

    void Run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i) w->Step(kStep);
    }
    void Frame() { w->Step(kStep); }

    /// Finger down and up on the middle of a named UI object, one frame each.
    void Press(const std::string& name) {
        (void)w->BuildDrawList();  // lays out UI made since the last frame, as the screen shows it
        eng::GameObject* g = w->FindObject(name);
        ASSERT_NE(g, nullptr) << name;
        eng::Vec2 centre{0, 0};
        if (auto* rt = g->GetComponent<eng::RectTransform>()) {
            const eng::Vec2 size = rt->RectSize();
            centre = {(0.5f - rt->pivot.x) * size.x, (0.5f - rt->pivot.y) * size.y};
        }
        PressAt(w->camera.WorldToScreenPoint(g->LocalToWorld().Apply(centre)));
    }
    void PressAt(eng::Vec2 screen) {
        w->input.Push(eng::FingerPhase::Down, screen);
        Frame();
        w->input.Push(eng::FingerPhase::Up, screen);
        Frame();
    }

    std::vector<eng::Json> Events(const std::string& type) const {
        std::vector<eng::Json> out;
        for (const auto& e : w->events.Peek())
            if (e.value("type", "") == type) out.push_back(e);
        return out;
    }
    /// Event-log entries {"type":"ad"} with this format and action.
    int AdEvents(const std::string& format, const std::string& action) const {
        int n = 0;
        for (const auto& e : Events("ad"))
            if (e.value("format", "") == format && e.value("action", "") == action) ++n;
        return n;
    }
    int Logged(const std::string& line) const {
        int n = 0;
        for (const auto& l : logs)
            if (l == line) ++n;
        return n;
    }

    fs::path dir;
    std::unique_ptr<eng::World> w;
    std::vector<std::string> logs;
};

}  // namespace svc_test
