// The game executable's runners: headless (driver, screenshot, demo) and the SDL window loop.
#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Driver.h"
#include "app/FolderLock.h"
#include "app/GameHooks.h"
#include "app/LanguageDevice.h"
#include "app/MovesReplay.h"
#include "app/Recording.h"
#include "data/GameManager.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "engine/Storage.h"
#include "engine/WebClient.h"
#include "engine/World.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessRenderer.h"
#include "platform/sdl/FontMetrics.h"
#include "platform/sdl/ImageDecode.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/SdlRasterizer.h"
#include "platform/sdl/SdlWindow.h"
#include "scenes/Scenes.h"
#include "screens/ScreenServices.h"
#include "services/OnlineBoards.h"

namespace app {
namespace {

constexpr const char* kAppId = "com.blockwise.puzzle";
/// A replay waits this many frames at most for the save to load (a minute).
constexpr int kReplayLoadFrames = 120 * 60;

std::string AssetsDir(const Options& o) {
    // RunApp also installs this folder as the asset root, but MakeHeadlessWorld can be called
    // without RunApp, so the option is looked at here too.
    return o.assetsDir.empty() ? game::AssetsRoot() : o.assetsDir;
}

void FillCommon(eng::WorldConfig& cfg, const Options& o, const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) eng::Log::Error("cannot create data folder " + dataDir + ": " + ec.message());
    cfg.storage = std::make_unique<eng::Storage>(dataDir + "/prefs.json");
    cfg.storage->Load();
    cfg.dataFolder = std::make_unique<eng::DataFolder>(dataDir);
    cfg.sprites = std::make_unique<eng::SpriteCatalog>();
    cfg.sprites->SetImageDecoder(plat::DecodesAsImage);
    cfg.sprites->LoadDir(AssetsDir(o) + "/sprites");
    cfg.sprites->SetRasterCacheDir(dataDir + "/cache/sprites");
    cfg.web = std::make_unique<eng::WebClient>();
}

/// Routes engine log lines into the event log so the driver can read them back.
void HookLog(eng::World& w) {
    // The sink holds a reference to the world, so it may only be called while that world exists. A
    // level that is neither info nor warning is reported as "error".
    eng::Log::SetSink([&w](eng::LogLevel level, const std::string& msg) {
        const char* l = level == eng::LogLevel::Info      ? "info"
                        : level == eng::LogLevel::Warning ? "warning"
                                                          : "error";
        w.events.Add("log", {{"level", l}, {"message", msg}});
    });
}

// Paints the world as it stands, without stepping it, and saves the picture. Returns false when
// there is no renderer or the save fails.
bool Screenshot(eng::World& w, const std::string& path) {
    eng::IRenderBackend* r = w.renderer();
    if (!r) return false;
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare name like "a.png" has no parent and needs no folder; "out/a.png" creates "out" first.
    // An error here is not reported, since SavePng decides the result.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    r->Render(w.BuildDrawList());
    return r->SavePng(path);
}

// The first of demo folder, script and screenshot that is set decides the run; with none, commands
// come from standard input. Returns 1 when a picture fails, 2 when the script cannot be opened,
// and otherwise a script's own result or 0.
int RunHeadless(const Options& o) {
    auto world = MakeHeadlessWorld(o);
    eng::World& w = *world;
    // Hooked before StartGame so that messages logged during start-up reach the event log too.
    HookLog(w);
    StartGame(w);
    Driver driver(w, [&w](const std::string& p) { return Screenshot(w, p); });
    RegisterGameHooks(driver, w);
    int rc = 0;
    if (!o.demoDir.empty()) {
        // The home panel, then a Classic board with a piece already down.
        driver.Advance(4.0);
        const std::string home = o.demoDir + "/home.png";
        if (!Screenshot(w, home)) return 1;
        driver.Handle(R"({"cmd":"press","button":"BtnClassic"})");
        driver.Advance(3.0);
        driver.Handle(R"({"cmd":"drag","slot":1,"cell":[4,5]})");
        driver.Advance(1.0);
        const std::string file = o.demoDir + "/play.png";
        if (!Screenshot(w, file)) return 1;
        std::cout << "Headless demo: wrote " << std::filesystem::absolute(home).string() << " and "
                  << std::filesystem::absolute(file).string() << "\n";
    } else if (!o.script.empty()) {
        if (o.script == "-") {
            rc = driver.Run(std::cin, std::cout);
        } else {
            std::ifstream in(o.script);
            if (!in) {
                std::cerr << "cannot open script " << o.script << "\n";
                return 2;
            }
            rc = driver.Run(in, std::cout);
        }
    } else if (!o.screenshot.empty()) {
        driver.StepFrames(o.frames);
        if (!Screenshot(w, o.screenshot)) return 1;
    } else {
        driver.Run(std::cin, std::cout);
    }
    if (w.storage()) w.storage()->Flush();
    // The sink refers to this world, so it is removed while the world is still alive.
    eng::Log::SetSink({});
    return rc;
}

/// --frame-times: every two seconds one line with the frame rate and the work of a frame (events,
/// logic, drawing, present) on average and at worst.
struct FrameLog {
    int frames = 0;
    double seconds = 0, workMs = 0, worstMs = 0;
    // Adds one frame and, once two seconds have gathered, prints a line and starts again from
    // zero. For example, 240 frames over 2.0 seconds with 720 ms of work print 120 fps and 3 ms
    // average.
    void Add(float dt, std::chrono::steady_clock::duration work) {
        const double ms = std::chrono::duration<double, std::milli>(work).count();
        ++frames;
        seconds += dt;
        workMs += ms;
        worstMs = std::max(worstMs, ms);
        if (seconds < 2.0) return;
        std::cerr << "frames: " << static_cast<int>(std::lround(frames / seconds)) << " fps, work "
                  << workMs / frames << " ms average, " << worstMs << " ms worst\n";
        *this = {};
    }
};

// Works on a copy of the options, so the seed, language, data folder and screen size still apply.
// Those alone do not count as a request and still lead to the demo.
int FallBackToDemo(const Options& o, const char* why) {
    Options d = o;
    d.headless = true;
    // What the user asked for (a screenshot, a script) runs headless as asked; only a plain start
    // becomes the demo.
    if (!d.screenshot.empty() || !d.script.empty() || !d.demoDir.empty()) {
        std::cerr << why << "; running headless with the given flags.\n";
        return RunHeadless(d);
    }
    std::cerr << why << "; running the headless demo instead (screenshots go to ./screenshots/).\n";
    d.demoDir = "screenshots";
    return RunHeadless(d);
}

int RunWindowed(const Options& o) {
#ifdef __linux__
    // Without a display SDL may still open an offscreen window of some odd size; the headless run is
    // the honest answer (and draws at the size asked for).
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        return FallBackToDemo(o, "No display found");
#endif
    plat::SdlWindow::Options wo;
    if (o.screenW > 0) wo.width = o.screenW;
    if (o.screenH > 0) wo.height = o.screenH;
    auto windowPtr = plat::SdlWindow::Open(wo);
    if (!windowPtr) return FallBackToDemo(o, "No window could be opened");
    plat::SdlWindow& window = *windowPtr;
    const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    eng::WorldConfig cfg;
    cfg.seed = o.seedGiven
                   ? o.seed
                   : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const SDL_Point px = window.PixelSize();
    cfg.screenWidth = px.x;
    cfg.screenHeight = px.y;
    const std::string startPrefs = eng::ReadFile(dataDir + "/prefs.json").value_or("");
    const uint64_t recordSeed = cfg.seed;
    FillCommon(cfg, o, dataDir);
    eng::SpriteCatalog& sprites = *cfg.sprites;
    auto fonts = std::make_unique<plat::FontSet>();
    auto rasterizerPtr = std::make_unique<plat::SdlRasterizer>(window.Renderer(), sprites, *fonts);
    plat::SdlRasterizer& rasterizer = *rasterizerPtr;
    // The window keeps its picture: an idle screen is neither drawn nor presented again.
    rasterizer.SetSkipUnchanged(true);
    cfg.renderer = std::move(rasterizerPtr);
    cfg.textMetrics = std::make_unique<plat::FontMetrics>(*fonts);
    cfg.audio = std::make_unique<plat::SdlAudio>();
    auto device = std::make_unique<plat::SdlDevice>(kAppId, &window);
    cfg.device = WithLanguage(std::move(device), o.lang);
    auto world = std::make_unique<eng::World>(std::move(cfg));
    eng::World& w = *world;
    StartGame(w);

    // A recording starts with what a replay needs to begin from the same place.
    std::ofstream rec;
    std::vector<eng::Json> frameInput;
    if (!o.record.empty()) {
        rec.open(o.record);
        if (!rec) eng::Log::Error("cannot write the recording " + o.record);
        eng::Json head{{"blockwise_recording", 1},
                       {"seed", recordSeed},
                       {"screen", {w.camera.screenWidth, w.camera.screenHeight}},
                       {"lang", w.device() ? w.device()->Language() : o.lang},
                       {"prefs", startPrefs}};
        rec << head.dump() << "\n";
    }
    auto recordInput = [&](const char* phase, float x, float y) {
        if (rec) frameInput.push_back({phase, x, y});
    };
    bool running = true;
    // The quit panel's Yes ends the loop like closing the window.
    game::ScreenServices::SetQuitHandler([&running] { running = false; });
    int framesLeft = o.screenshot.empty() ? -1 : o.frames;
    const int refreshRate = window.RefreshRate();
    auto last = std::chrono::steady_clock::now();
    FrameLog frameLog;
    while (running) {
        const auto frameStart = std::chrono::steady_clock::now();
        window.PollEvents([&](const plat::PlatformEvent& e) {
            switch (e.kind) {
                case plat::PlatformEvent::FingerDown:
                    w.input.Push(eng::FingerPhase::Down, {e.x, e.y});
                    recordInput("down", e.x, e.y);
                    break;
                case plat::PlatformEvent::FingerMove:
                    w.input.Push(eng::FingerPhase::Move, {e.x, e.y});
                    recordInput("move", e.x, e.y);
                    break;
                case plat::PlatformEvent::FingerUp:
                    w.input.Push(eng::FingerPhase::Up, {e.x, e.y});
                    recordInput("up", e.x, e.y);
                    break;
                case plat::PlatformEvent::Quit:
                    running = false;
                    break;
                case plat::PlatformEvent::Background:
                    OnAppPause(w, true);
                    if (w.storage()) w.storage()->Flush();
                    break;
                case plat::PlatformEvent::Foreground:
                    OnAppPause(w, false);
                    break;
                case plat::PlatformEvent::Resized: {
                    const SDL_Point p = window.PixelSize();
                    w.SetScreenSize(p.x, p.y);
                    rasterizer.ForceNextFrame();
                    break;
                }
            }
        });
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (rec) {
            eng::Json f{{"dt", dt}};
            if (!frameInput.empty()) f["in"] = frameInput;
            frameInput.clear();
            rec << f.dump() << "\n";
        }
        w.Step(dt);
        w.Render();
        if (o.frameTimes) frameLog.Add(dt, std::chrono::steady_clock::now() - frameStart);
        if (framesLeft > 0 && --framesLeft == 0) {
            w.renderer()->SavePng(o.screenshot);
            running = false;
        }
        // Paced to the display: a present with vsync already waits for it, but a skipped frame (nothing
        // changed) or a driver without vsync does not, so the loop never runs faster than the display
        // refreshes (60 when it does not say), nor than the game asks for.
        const int fps = std::min(w.time.targetFrameRate > 0 ? w.time.targetFrameRate : 120, refreshRate);
        const auto budget = std::chrono::duration<double>(1.0 / fps);
        const auto spent = std::chrono::steady_clock::now() - frameStart;
        if (spent < budget)
            SDL_Delay(static_cast<Uint32>(std::chrono::duration<double, std::milli>(budget - spent).count()));
    }
    if (w.storage()) w.storage()->Flush();
    game::ScreenServices::SetQuitHandler({});
    world.reset();
    fonts.reset();
    windowPtr.reset();
    SDL_Quit();
    return 0;
}

/// A moves replay from the command line: a broken file exits with 2 before anything plays, a replay the
/// game does not follow with 1; else the final state is printed as JSON.
int RunMovesReplay(const Options& o, const std::string& text) {
    std::string error;
    const std::optional<MovesReplay> rep = ParseMovesReplay(text, error);
    if (!rep) {
        std::cerr << o.replay << ": " << error << "\n";
        return 2;
    }
    if (o.dataDir.empty()) {
        std::cerr << "--replay needs --data-dir (its save is replaced by the replay's)\n";
        return 2;
    }
    const std::optional<eng::Json> state = PlayMovesReplay(o, *rep, error);
    if (!state) {
        std::cerr << o.replay << ": " << error << "\n";
        return 1;
    }
    std::cout << state->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}

/// Plays a recording back with the recorded time steps and touches; prints the final state as JSON.
/// The whole recording is read and checked first, so a broken one changes nothing and exits with 2.
int RunReplay(const Options& o) {
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(o.replay, ec); !ec && size > kMaxRecordingBytes) {
        std::cerr << o.replay << ": not a recording (larger than " << (kMaxRecordingBytes >> 20) << " MiB)\n";
        return 2;
    }
    const std::optional<std::string> text = eng::ReadFile(o.replay);
    if (!text) {
        std::cerr << "cannot read the recording " << o.replay << "\n";
        return 2;
    }
    if (LooksLikeMovesReplay(*text)) return RunMovesReplay(o, *text);
    std::string error;
    // Checked whole before anything plays; the frames are read again as they play.
    const std::optional<Recording> rec = ParseRecording(*text, error, [](const RecordedFrame&) {});
    if (!rec) {
        std::cerr << o.replay << ": " << error << "\n";
        return 2;
    }
    Options r = o;
    r.seed = rec->seed;
    r.seedGiven = true;
    if (rec->screenW > 0) {
        r.screenW = rec->screenW;
        r.screenH = rec->screenH;
    }
    if (r.lang.empty()) r.lang = rec->lang;
    if (r.dataDir.empty()) {
        std::cerr << "--replay needs --data-dir (its save is replaced by the recording's)\n";
        return 2;
    }
    std::filesystem::create_directories(r.dataDir, ec);
    const std::string prefsPath = r.dataDir + "/prefs.json";
    // A run that started without a save starts without one again; an empty file would read as a broken one.
    if (rec->prefs.empty()) {
        std::filesystem::remove(prefsPath, ec);
    } else if (!eng::WriteFile(prefsPath, rec->prefs)) {
        std::cerr << "cannot write " << prefsPath << "\n";
        return 2;
    }
    auto world = MakeHeadlessWorld(r);
    eng::World& w = *world;
    StartGame(w);
    Driver driver(w, [&w](const std::string& p) { return Screenshot(w, p); });
    RegisterGameHooks(driver, w);
    ParseRecording(*text, error, [&w](const RecordedFrame& f) {
        for (const RecordedTouch& t : f.in) w.input.Push(t.phase, {t.x, t.y});
        w.Step(f.dt);
    });
    if (!o.screenshot.empty() && !Screenshot(w, o.screenshot)) return 1;
    std::cout << driver.State().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}

}  // namespace

// SDL's path ends in a separator and is ours to free. The slash is cut because callers append
// names such as "/prefs.json"; if SDL has no path, a folder under the working directory is used.
std::string DefaultDataDir() {
    char* p = SDL_GetPrefPath("Blockwise", "Blockwise");
    if (!p) return "./blockwise-data";
    std::string s = p;
    SDL_free(p);
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

std::unique_ptr<eng::World> MakeHeadlessWorld(const Options& o) {
    eng::WorldConfig cfg;
    // A fixed default, unlike the window's clock-based seed, so headless runs start from the same
    // seed unless told otherwise.
    cfg.seed = o.seedGiven ? o.seed : 1;
    cfg.screenWidth = o.screenW > 0 ? o.screenW : 1080;
    cfg.screenHeight = o.screenH > 0 ? o.screenH : 1920;
    FillCommon(cfg, o, o.dataDir.empty() ? DefaultDataDir() : o.dataDir);
    cfg.renderer = std::make_unique<plat::HeadlessRenderer>(*cfg.sprites);
    cfg.textMetrics = std::make_unique<plat::FontMetrics>();
    auto world = std::make_unique<eng::World>(std::move(cfg));
    // Audio and device record into the world's own event log, so they are attached after it exists.
    world->SetAudio(std::make_unique<plat::HeadlessAudio>(world->events));
    // The language defaults to "en" rather than the host's. The screen size is read from the
    // camera because cfg has been moved from.
    world->SetDevice(
        std::make_unique<plat::HeadlessDevice>(world->events, o.lang.empty() ? "en" : o.lang, kAppId,
                                               eng::Rect{0, 0, static_cast<float>(world->camera.screenWidth),
                                                         static_cast<float>(world->camera.screenHeight)}));
    return world;
}

std::optional<eng::Json> PlayMovesReplay(const Options& o, const MovesReplay& rep, std::string& error) {
    Options r = o;
    if (rep.screenW > 0) {
        r.screenW = rep.screenW;
        r.screenH = rep.screenH;
    }
    if (r.lang.empty()) r.lang = rep.lang;
    std::error_code ec;
    std::filesystem::create_directories(r.dataDir, ec);
    std::filesystem::remove(r.dataDir + "/prefs.json", ec);
    auto world = MakeHeadlessWorld(r);
    eng::World& w = *world;
    if (eng::Storage* st = w.storage()) {
        st->DeleteAll();
        for (const auto& [key, value] : rep.storage.items()) {
            if (value.is_string())
                st->SetString(key, value.get<std::string>());
            else
                st->SetInt(key, value.get<int>());
        }
    }
    StartGame(w);
    Driver driver(w, [&w](const std::string& p) { return Screenshot(w, p); });
    RegisterGameHooks(driver, w);
    // The save loads behind the loading panel; the game starts once it has.
    for (int i = 0; i < kReplayLoadFrames && !game::GameManager::IsDataLoaded(); ++i) driver.StepFrames(1);
    if (!game::GameManager::IsDataLoaded()) {
        error = "the save never loaded";
        return std::nullopt;
    }
    w.random.SetState(rep.random);
    const int64_t frame0 = w.time.frameCount;
    const eng::Json started = driver.Handle(rep.start.dump());
    if (!started.contains("ok")) {
        error = "the start " + rep.start.dump() + " answered " + started.dump();
        return std::nullopt;
    }
    for (size_t i = 0; i < rep.moves.size(); ++i) {
        const MovesReplay::TimedMove& m = rep.moves[i];
        const eng::Json move = game::rules::MoveToJson(m.move);
        const std::string what =
            "move " + std::to_string(i + 1) + " " + move.dump() + " at frame " + std::to_string(m.frame);
        // The move command plays it in the next frame.
        const int64_t wait = frame0 + m.frame - 1 - w.time.frameCount;
        if (wait < 0) {
            error = what + " comes before the game could take it";
            return std::nullopt;
        }
        driver.StepFrames(static_cast<int>(wait));
        const eng::Json reply = driver.Handle(eng::Json{{"cmd", "move"}, {"move", move}}.dump());
        if (!reply.contains("taken") || reply["taken"] != true) {
            error = what + " was not taken (" + reply.dump() + ")";
            return std::nullopt;
        }
    }
    if (const int64_t rest = frame0 + rep.end - w.time.frameCount; rest > 0)
        driver.StepFrames(static_cast<int>(rest));
    if (!o.screenshot.empty() && !Screenshot(w, o.screenshot)) {
        error = "cannot write the screenshot " + o.screenshot;
        return std::nullopt;
    }
    return driver.State();
}

// Scenes are registered before one is loaded by name, and the game data is loaded before the first
// scene starts.
void StartGame(eng::World& w) {
    game::RegisterScenes(w);
    LoadGameData(w);
    w.LoadSceneNow("main_menu");
}

int RunApp(const Options& o) {
    if (!o.assetsDir.empty()) game::SetAssetsRoot(o.assetsDir);
    if (o.checkLevels)
        return CheckLevels(o.checkLevelsDir.empty() ? game::AssetPath("levels") : o.checkLevelsDir,
                           o.strictLevels);
    // Every run below reads and writes the data folder: one process at a time.
    const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    std::string lockError;
    const std::unique_ptr<FolderLock> lock = FolderLock::Acquire(dataDir, lockError);
    if (!lock) {
        const std::string line = "blockwise: " + lockError + "; close it first, or pass another --data-dir";
        std::cerr << line << "\n";
        // A player who started the game from a desktop icon sees no terminal.
        if (!o.headless && o.replay.empty() && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))) {
            if (SDL_Init(SDL_INIT_VIDEO) != 0 ||
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Blockwise", line.c_str(), nullptr) != 0)
                std::cerr << "blockwise: no message box (" << SDL_GetError() << ")\n";
            SDL_Quit();
        }
        return kExitFolderInUse;
    }
    // The window uses the online boards named in services.json; headless runs (tests, bots, the server's
    // own replays) reach none unless told to.
    if (o.onlineGiven)
        game::OnlineBoards::urlOverride = o.online;
    else if (!o.headless && o.replay.empty())
        game::OnlineBoards::urlOverride.reset();
    if (!lock->Held())
        std::cerr << "blockwise: " << lockError << "; running without the one-game-per-folder lock\n";
    if (!o.replay.empty()) return RunReplay(o);
    if (o.headless) return RunHeadless(o);
    return RunWindowed(o);
}

}  // namespace app
