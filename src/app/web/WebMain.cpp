// The browser build's entry point: the game in the page's canvas, one frame per animation frame of the
// browser. The page (web.js) mounts the saved data folder from IndexedDB before main() runs and writes it
// back whenever the files in it change; touch and mouse arrive through SDL as on the desktop.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "app/GameHooks.h"
#include "app/LanguageDevice.h"
#include "app/Options.h"
#include "data/AssetPath.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "engine/Storage.h"
#include "engine/UI.h"
#include "engine/WebClient.h"
#include "engine/World.h"
#include "platform/sdl/FontMetrics.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/ImageDecode.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlRasterizer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/web/WebDevice.h"
#include "platform/web/WebSoftwareCanvas.h"
#include "play/Block.h"
#include "play/InPlay.h"
#include "scenes/Scenes.h"
#include "screens/PanelLoadingController.h"
#include "services/API.h"
#include "services/OnlineBoards.h"
#include "services/RemoteSettings.h"
#include "services/ServicesSettings.h"

namespace {

constexpr const char* kAppId = "com.blockwise.puzzle";
/// IndexedDB-backed folder the page mounts before main() (see web.js).
constexpr const char* kDataDir = "/data";
/// Fonts packaged with the page.
constexpr const char* kFontDir = "/fonts";
/// A frame longer than this (a hidden tab, a debugger pause) counts as this long.
constexpr double kMaxStep = 0.25;
/// The loading intro plays at this pace in the page: the page's own loading already was the wait, and the
/// same animation twice as fast still reads as the same (2.2 s become 1.1 s).
constexpr float kIntroPace = 2.f;
/// The music loop is made this long after the first frame, when the home screen stands still and no
/// finger is down: the making holds up one frame for a few hundred milliseconds (no threads here), which
/// would otherwise land on the first picture. Nothing is heard before the first touch anyway.
constexpr double kMusicAfterMs = 2000;

/// Size, change time and inode of every file under a folder, folded into one number: it changes
/// whenever a save, a leaderboard write or a cached download lands.
std::uint64_t FolderSignature(const std::string& dir) {
    std::uint64_t sig = 1469598103934665603ull;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        struct stat st {};
        if (stat(it->path().c_str(), &st) != 0) continue;
        for (const std::uint64_t v :
             {static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_mtime),
              static_cast<std::uint64_t>(st.st_ino),
              static_cast<std::uint64_t>(std::hash<std::string>{}(it->path()))}) {
            sig ^= v;
            sig *= 1099511628211ull;
        }
    }
    return sig;
}

// clang-format off
/// The page's choice of renderer (web.js): software where WebGL is emulated on the processor.
EM_JS(int, bw_js_software_canvas, (), {
    return Module.bwRenderer === "software" ? 1 : 0;
});
/// The page's ?remote= address (web.js took it only when it is on the page's own origin), written into
/// `out` (at most `size` bytes with its end); its length, 0 without one or -1 when it does not fit.
EM_JS(int, bw_js_remote_settings, (char* out, int size), {
    var address = Module.bwRemoteSettings || "";
    if (lengthBytesUTF8(address) + 1 > size) return -1;
    stringToUTF8(address, out, size);
    return address.length;
});
/// The page's origin ("https://example.org"; "null" for a page opened from a file), written into `out` as
/// bw_js_remote_settings writes its address.
EM_JS(int, bw_js_page_origin, (char* out, int size), {
    var origin = location.origin || "";
    if (lengthBytesUTF8(origin) + 1 > size) return -1;
    stringToUTF8(origin, out, size);
    return origin.length;
});
// clang-format on

/// The online boards on the page's own origin (services.json's onlineBoardsWeb, which the host forwards
/// to blockwise-server), or empty for the local boards only.
std::string PageOnlineBoards() {
    const std::string path =
        game::ServicesSettings::Load(game::AssetPath("data/services.json")).onlineBoardsWeb;
    if (path.empty()) return {};
    char origin[1024];
    const int n = bw_js_page_origin(origin, sizeof origin);
    const std::string address =
        game::SameOriginBoardsAddress(path, n > 0 ? std::string(origin) : std::string());
    if (address.empty())
        eng::Log::Warning("online boards: " + path +
                          " is not a path on this page's origin; the boards stay local");
    return address;
}

/// The remote settings address the page asked for, or empty for the packaged file.
std::string PageRemoteSettings() {
    char address[4096];
    const int n = bw_js_remote_settings(address, sizeof address);
    if (n < 0) eng::Log::Warning("remote settings: the page's ?remote= address is too long; not used");
    return n > 0 ? std::string(address) : std::string();
}

struct WebGame {
    std::unique_ptr<plat::SdlWindow> window;
    std::unique_ptr<plat::WebSoftwareCanvas> canvas;  ///< set when drawing in software
    plat::SdlRasterizer* rasterizer = nullptr;        ///< owned by the world
    plat::SdlAudio* audio = nullptr;                  ///< owned by the world
    double firstFrameMs = 0;
    bool fingerDown = false, musicMade = false;
    std::unique_ptr<plat::FontSet> fonts;
    std::unique_ptr<eng::World> world;
    std::unique_ptr<app::Driver> driver;
    double lastMs = 0;
    bool hidden = false;  ///< the page is hidden: no game time passes and nothing is drawn
    std::uint64_t dataSignature = 0;
    std::string reply;  // the last answer handed to the page; lives until the next call
    // Frame statistics for the page's budget checks.
    std::uint64_t frames = 0;
    std::uint64_t skipped = 0;  ///< frames that drew nothing because nothing changed
    double workMs = 0, maxWorkMs = 0, maxStepMs = 0, drawMs = 0, presentMs = 0, painted = 0;
};

WebGame* g_game = nullptr;

void PersistIfChanged(WebGame& g) {
    const std::uint64_t sig = FolderSignature(kDataDir);
    if (sig == g.dataSignature) return;
    g.dataSignature = sig;
    EM_ASM({
        if (Module.bwPersist) Module.bwPersist();
    });
}

void Frame(void*) {
    WebGame& g = *g_game;
    eng::World& w = *g.world;
    const double startMs = emscripten_get_now();
    // Some browsers keep calling a hidden page's animation frames (slowly); its game stands still.
    if (g.hidden) {
        g.lastMs = startMs;
        return;
    }
    g.window->PollEvents([&](const plat::PlatformEvent& e) {
        switch (e.kind) {
            case plat::PlatformEvent::FingerDown:
                g.fingerDown = true;
                w.input.Push(eng::FingerPhase::Down, {e.x, e.y});
                break;
            case plat::PlatformEvent::FingerMove:
                w.input.Push(eng::FingerPhase::Move, {e.x, e.y});
                break;
            case plat::PlatformEvent::FingerUp:
                g.fingerDown = false;
                w.input.Push(eng::FingerPhase::Up, {e.x, e.y});
                break;
            case plat::PlatformEvent::Quit:
                break;  // a page is closed by the browser, never by the game
            case plat::PlatformEvent::Background:
            case plat::PlatformEvent::Foreground:
                break;  // the page's visibility decides (bw_web_lifecycle), not the canvas's focus
            case plat::PlatformEvent::Resized: {
                const SDL_Point p = g.window->PixelSize();
                if (p.x <= 0 || p.y <= 0) break;
                if (g.canvas) g.canvas->Resize(p.x, p.y);
                w.SetScreenSize(p.x, p.y);
                g.rasterizer->ForceNextFrame();
                break;
            }
        }
    });
    const double dt = std::min((startMs - g.lastMs) / 1000.0, kMaxStep);
    g.maxStepMs = std::max(g.maxStepMs, startMs - g.lastMs);
    g.lastMs = startMs;
    // An exception escaping a frame would stop the page for good; it is logged and the next frame goes on.
    try {
        w.Step(static_cast<float>(dt));
        const double drawStart = emscripten_get_now();
        w.Render();
        const double presentStart = emscripten_get_now();
        const SDL_Rect changed = g.rasterizer->Changed();
        g.painted += static_cast<double>(changed.w) * changed.h;
        if (g.rasterizer->LastSkipped()) ++g.skipped;
        if (g.canvas) g.canvas->Present(changed);
        g.drawMs += presentStart - drawStart;
        g.presentMs += emscripten_get_now() - presentStart;
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("frame: ") + e.what());
    }
    if (g.firstFrameMs == 0) g.firstFrameMs = startMs;
    if (!g.musicMade && !g.fingerDown && g.audio && startMs - g.firstFrameMs >= kMusicAfterMs) {
        g.musicMade = true;
        g.audio->MakeWantedMusic();
    }
    PersistIfChanged(g);
    const double work = emscripten_get_now() - startMs;
    ++g.frames;
    g.workMs += work;
    g.maxWorkMs = std::max(g.maxWorkMs, work);
}

const char* Reply(const eng::Json& j) {
    g_game->reply = j.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
    return g_game->reply.c_str();
}

eng::Json Point(eng::Vec2 p) {
    return eng::Json::array({p.x, p.y});
}

}  // namespace

extern "C" {

/// The driver's state object (docs/driver.md), as JSON text.
EMSCRIPTEN_KEEPALIVE const char* bw_web_state() {
    if (!g_game) return "null";
    return Reply(g_game->driver->State());
}

/// Frame statistics since the last call: frames, mean and worst work per frame, worst gap between frames,
/// mean time spent drawing and showing a frame (all ms), mean pixels painted a frame.
EMSCRIPTEN_KEEPALIVE const char* bw_web_stats() {
    if (!g_game) return "null";
    WebGame& g = *g_game;
    const eng::Json j{{"frames", g.frames},
                      {"meanWorkMs", g.frames ? g.workMs / static_cast<double>(g.frames) : 0.0},
                      {"maxWorkMs", g.maxWorkMs},
                      {"maxGapMs", g.maxStepMs},
                      {"meanDrawMs", g.frames ? g.drawMs / static_cast<double>(g.frames) : 0.0},
                      {"meanPresentMs", g.frames ? g.presentMs / static_cast<double>(g.frames) : 0.0},
                      {"meanPaintedPixels", g.frames ? g.painted / static_cast<double>(g.frames) : 0.0},
                      {"skippedFrames", g.skipped}};
    g.frames = g.skipped = 0;
    g.workMs = g.maxWorkMs = g.maxStepMs = g.drawMs = g.presentMs = g.painted = 0;
    return Reply(j);
}

/// Where things are on the screen, in canvas pixels, so the page's tests can touch them like a player:
/// {"button": NAME} gives the centre of a shown button; {"slot": I} the centre of tray piece I;
/// {"cell": [X, Y]} where the finger must be for the piece being dragged to land its anchor on that cell.
EMSCRIPTEN_KEEPALIVE const char* bw_web_where(const char* query) {
    if (!g_game) return "null";
    eng::World& w = *g_game->world;
    eng::Json q;
    try {
        q = eng::Json::parse(query);
    } catch (const std::exception&) {
        return Reply(nullptr);
    }
    if (q.contains("button")) {
        const std::string name = q["button"].get<std::string>();
        for (eng::GameObject* g : w.AllObjects()) {
            if (g->name != name || !g->activeInHierarchy() || !g->GetComponent<eng::Button>()) continue;
            const eng::Rect r = w.UiScreenRect(g);
            return Reply(Point({r.x + r.w / 2, r.y + r.h / 2}));
        }
        return Reply(nullptr);
    }
    if (!game::InPlay::Active()) return Reply(nullptr);
    if (q.contains("slot")) {
        const game::Block* piece = game::InPlay::TrayPiece(q["slot"].get<int>());
        if (!piece) return Reply(nullptr);
        return Reply(Point(w.camera.WorldToScreenPoint(piece->gameObject()->position().xy())));
    }
    if (q.contains("cell")) {
        const int x = q["cell"][0].get<int>(), y = q["cell"][1].get<int>();
        const bool dragging = game::InPlay::Dragging();
        return Reply(Point(w.camera.WorldToScreenPoint(game::InPlay::FingerPointForAnchor(x, y, dragging))));
    }
    return Reply(nullptr);
}

/// The page was hidden (1: another tab, the home screen, the tab closing) or shown again (0). Hidden, the
/// game goes to the background as an app does (it saves, the storage is flushed, game time stops);
/// shown, it comes back where it was, without the time it was away.
EMSCRIPTEN_KEEPALIVE void bw_web_lifecycle(int hidden) {
    if (!g_game || g_game->hidden == (hidden != 0)) return;
    WebGame& g = *g_game;
    g.hidden = hidden != 0;
    app::OnAppPause(*g.world, g.hidden);
    if (!g.hidden) {
        g.lastMs = emscripten_get_now();
        g.rasterizer->ForceNextFrame();
    }
    PersistIfChanged(g);
}

/// Called by the page when the data folder was written back, so the same files are not written twice.
EMSCRIPTEN_KEEPALIVE void bw_web_storage_changed() {
    if (g_game) g_game->dataSignature = FolderSignature(kDataDir);
}

}  // extern "C"

int main(int argc, char** argv) {
    std::string error;
    auto parsed = app::ParseOptions(argc, argv, error);
    if (!parsed) {
        std::cerr << "blockwise: " << error << "\n";
        return 2;
    }
    const app::Options o = *parsed;
    if (!o.assetsDir.empty()) game::SetAssetsRoot(o.assetsDir);

    auto* g = new WebGame();  // lives as long as the page
    g_game = g;
    plat::SdlWindow::Options wo;
    // The page's style sheet sizes the canvas to the viewport; SDL follows it (and the device pixel ratio).
    wo.width = 360;
    wo.height = 640;
    const bool software = bw_js_software_canvas() != 0;
    wo.renderer = !software;
    g->window = plat::SdlWindow::Open(wo);
    if (g->window && software)
        g->canvas = plat::WebSoftwareCanvas::Open(g->window->PixelSize().x, g->window->PixelSize().y);
    if (!g->window || (software && !g->canvas)) {
        std::cerr << "blockwise: no canvas could be used\n";
        return 1;
    }
    SDL_Renderer* renderer = g->canvas ? g->canvas->Renderer() : g->window->Renderer();
    eng::WorldConfig cfg;
    cfg.seed = o.seedGiven
                   ? o.seed
                   : static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^ 0x9e3779b97f4a7c15ull;
    const SDL_Point px = g->window->PixelSize();
    cfg.screenWidth = px.x;
    cfg.screenHeight = px.y;
    const std::string dataDir = o.dataDir.empty() ? kDataDir : o.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    cfg.storage = std::make_unique<eng::Storage>(dataDir + "/prefs.json");
    cfg.storage->Load();
    cfg.dataFolder = std::make_unique<eng::DataFolder>(dataDir);
    cfg.sprites = std::make_unique<eng::SpriteCatalog>();
    cfg.sprites->SetImageDecoder(plat::DecodesAsImage);
    cfg.sprites->LoadDir(game::AssetsRoot() + "/sprites");
    cfg.web = std::make_unique<eng::WebClient>();
    g->fonts = std::make_unique<plat::FontSet>(std::vector<std::string>{kFontDir});
    // Texts are fitted to their boxes with the fonts that draw them, as on the desktop.
    cfg.textMetrics = std::make_unique<plat::FontMetrics>(*g->fonts);
    auto rasterizer = std::make_unique<plat::SdlRasterizer>(renderer, *cfg.sprites, *g->fonts);
    // The software canvas keeps its pixels between frames: only what changed is painted and shown.
    rasterizer->SetPartialRedraw(g->canvas != nullptr);
    // Either canvas keeps its last picture until something is drawn: an unchanged frame draws nothing.
    rasterizer->SetSkipUnchanged(true);
    g->rasterizer = rasterizer.get();
    cfg.renderer = std::move(rasterizer);
    auto audio = std::make_unique<plat::SdlAudio>();
    g->audio = audio.get();
    cfg.audio = std::move(audio);
    cfg.device = app::WithLanguage(std::make_unique<plat::WebDevice>(kAppId, g->window.get()), o.lang);
    g->world = std::make_unique<eng::World>(std::move(cfg));
    eng::World& w = *g->world;
    game::PanelLoadingController::introPace = kIntroPace;
    // The boards' requests go to the page's own server: no other origin, so no CORS and no mixed content.
    game::OnlineBoards::urlOverride = PageOnlineBoards();
    app::StartGame(w);
    // The menu scene is built now and its services start with the first frame, so the page's address
    // (?remote=) replaces services.json's source before anything is fetched.
    if (const std::string remote = PageRemoteSettings(); !remote.empty()) {
        if (game::API::Instance && game::API::Instance->RemoteSettings) {
            game::API::Instance->RemoteSettings->source = remote;
            eng::Log::Info("remote settings: from the page's address " + remote);
        } else {
            eng::Log::Warning("remote settings: no remote settings to point at " + remote);
        }
    }
    g->driver = std::make_unique<app::Driver>(w, [](const std::string&) { return false; });
    app::RegisterGameHooks(*g->driver, w);
    g->dataSignature = FolderSignature(dataDir);
    g->lastMs = emscripten_get_now();
    EM_ASM({
        if (Module.bwStarted) Module.bwStarted();
    });
    // One frame per animation frame of the browser; main() never returns past this.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 1);
    return 0;
}
