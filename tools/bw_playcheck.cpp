// The play check: moments of play as a player meets them, in every language at each screen shape. The
// pause menu holds the game, the quit question shows whole, the top bar tells the level in play from its
// tip on, no board cell turns black or vanishes while lines clear or the won board dims (painted by the
// software painter with its caches, without them, and redrawing only what changed), the booster lesson
// frames what it points at, and the booster bar says when it opens. One line per problem, exit 1 on any.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "PlayerEye.h"
#include "ToolSession.h"
#include "app/App.h"
#include "app/Driver.h"
#include "app/GameHooks.h"
#include "app/Options.h"
#include "app/UiDriver.h"
#include "data/Words.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/SdlPtr.h"
#include "platform/sdl/SdlRasterizer.h"
#include "play/Block.h"
#include "play/GameplayControl.h"
#include "play/QuestKinds.h"
#include "play/TopAdsbar.h"
#include "scenes/Scenes.h"
#include "screens/TutorialControl.h"
#include "screens/UITopControl.h"

namespace {

constexpr const char* kUsage =
    "usage: bw_playcheck [--screens LIST] [--langs LIST] [--shots DIR] [--quiet]\n"
    "  Plays the moments a player meets (pause, the quit question, line clears, a won level's dimming\n"
    "  board, the next level's tip, a booster lesson, the locked booster bar) and checks what shows.\n"
    "  --screens LIST  sizes (default 1080x2400,1536x2048,720x1280)\n"
    "  --langs LIST    language tags (default: de,ar,ja)\n"
    "  --shots DIR     also writes each moment as DIR/WxH/LANG/NAME.png\n";

/// One software painter on its own surface.
struct Painter {
    plat::SdlPtr<SDL_Surface> surface;
    plat::SdlPtr<SDL_Renderer> renderer;
    std::unique_ptr<plat::SdlRasterizer> raster;
    std::string name;
};

/// The three ways the software painter draws a frame.
class Painters {
  public:
    Painters(int w, int h, const eng::SpriteCatalog& sprites, plat::FontSet& fonts) {
        for (const char* n : {"cached", "fresh", "partial"}) {
            Painter p;
            p.name = n;
            p.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
            if (p.surface) p.renderer.reset(SDL_CreateSoftwareRenderer(p.surface.get()));
            if (!p.renderer) continue;
            p.raster = std::make_unique<plat::SdlRasterizer>(p.renderer.get(), sprites, fonts);
            if (p.name == "fresh") p.raster->SetCaching(false);
            if (p.name == "partial") p.raster->SetPartialRedraw(true);
            all.push_back(std::move(p));
        }
    }
    void Draw(const eng::DrawList& list) {
        for (Painter& p : all) {
            p.raster->Draw(list);
            SDL_RenderFlush(p.renderer.get());
        }
    }
    std::vector<Painter> all;
};

class Check {
  public:
    Check(eng::World& w, app::Driver& d, std::string where, std::string shots, plat::FontSet& fonts)
        : w_(w), d_(d), where_(std::move(where)), shots_(std::move(shots)), fonts_(fonts) {}

    std::vector<std::string> problems;

    void Problem(const std::string& what) { problems.push_back(where_ + ": " + what); }
    eng::Json Cmd(const std::string& line, bool mayFail = false) {
        eng::Json r = d_.Handle(line);
        if (r.contains("error") && !mayFail)
            Problem("driver: " + line + " -> " + r["error"].get<std::string>());
        return r;
    }
    eng::Json Press(const std::string& b, bool mayFail = false) {
        return Cmd(R"({"cmd":"press","button":")" + b + R"("})", mayFail);
    }
    void Advance(double s) { d_.Advance(s); }
    bool Shown(const char* name) const {
        const eng::GameObject* g = w_.FindObject(name, true);
        return g && g->activeInHierarchy();
    }
    void Shot(const std::string& name) {
        if (shots_.empty()) return;
        Cmd(eng::Json{{"cmd", "screenshot"}, {"file", shots_ + "/" + name + ".png"}}.dump());
    }
    /// Layout rules a player sees at every moment: buttons and popups.
    void Look(const std::string& moment) {
        for (std::string& p : eye::ButtonSizeProblems(app::UiElements(w_), where_ + " " + moment,
                                                      game::ScreenFit::CanvasScale(w_)))
            problems.push_back(std::move(p));
        for (std::string& p : eye::PanelProblems(w_, where_ + " " + moment)) problems.push_back(std::move(p));
    }

    /// Brightness of the board's cells as `s` shows them: the median of the cells' means, so the "Paused"
    /// caption over a few cells does not count.
    double BoardBrightness(SDL_Surface* s) {
        std::vector<double> cells;
        for (const eye::CellBox& c : eye::BoardCells(w_)) {
            const SDL_Rect in = eye::Inner(c.box);
            double sum = 0;
            long n = 0;
            for (int y = std::max(0, in.y); y < std::min(s->h, in.y + in.h); y += 2) {
                const auto* row =
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
                for (int x = std::max(0, in.x); x < std::min(s->w, in.x + in.w); x += 2) {
                    Uint8 r, g, b;
                    SDL_GetRGB(row[x], s->format, &r, &g, &b);
                    sum += 0.3 * r + 0.59 * g + 0.11 * b;
                    ++n;
                }
            }
            if (n) cells.push_back(sum / static_cast<double>(n));
        }
        if (cells.empty()) return 0;
        std::nth_element(cells.begin(), cells.begin() + static_cast<long>(cells.size() / 2), cells.end());
        return cells[cells.size() / 2];
    }
    /// Plays `seconds`, every painter drawing the frames as a window would.
    void PlayPainted(Painters& p, double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 120 + 0.5); f += 6) {
            p.Draw(w_.BuildDrawList());
            d_.StepFrames(6);
        }
        p.Draw(w_.BuildDrawList());
    }

    /// Plays `seconds` with every painter drawing the frames, and checks the board's cells every `every`
    /// seconds: none drawn black, none drawn as a hole.
    void WatchCells(const std::string& moment, double seconds, double every) {
        Painters p(w_.camera.screenWidth, w_.camera.screenHeight, *w_.sprites(), fonts_);
        if (p.all.empty()) {
            Problem("no software painter");
            return;
        }
        const int framesPerDraw = 6;
        const int frames = static_cast<int>(seconds * 120 + 0.5);
        const int checkEvery = std::max(framesPerDraw, static_cast<int>(every * 120 + 0.5));
        int reported = 0;
        for (int f = 0; f <= frames; f += framesPerDraw) {
            const eng::DrawList list = w_.BuildDrawList();
            p.Draw(list);
            if (f % checkEvery < framesPerDraw) {
                for (const eye::CellBox& c : eye::BoardCells(w_)) {
                    for (Painter& painter : p.all)
                        if (eye::DrawnBlack(painter.surface.get(), c.box) && reported++ < 6)
                            Problem(moment + " at " + std::to_string(f / 120.0).substr(0, 4) + " s: cell (" +
                                    std::to_string(c.x) + ", " + std::to_string(c.y) +
                                    ") drawn black by the " + painter.name + " painter");
                    if (eye::DrawnTransparent(list, c.box) && reported++ < 6)
                        Problem(moment + " at " + std::to_string(f / 120.0).substr(0, 4) + " s: cell (" +
                                std::to_string(c.x) + ", " + std::to_string(c.y) + ") drawn as a hole");
                }
                if (!shots_.empty()) {
                    const std::string file =
                        shots_ + "/" + moment + "_" + std::to_string(f * 100 / 120) + ".png";
                    IMG_SavePNG(p.all[0].surface.get(), file.c_str());
                }
            }
            d_.StepFrames(framesPerDraw);
        }
    }

    /// The top bar tells the level in play: its number, and moves or seconds only where the level has them,
    /// with their current count.
    void TopBarTellsTheLevel(const std::string& moment) {
        const game::GameplayControl* gc = game::GameplayControl::instance;
        const game::UITopControl* top = game::UITopControl::instance;
        if (!gc || !top) return;
        const game::MapInfor& L = gc->MapAt(gc->Level);
        auto text = [](const eng::Text* t) { return t ? t->text : std::string(); };
        const std::string at = moment + " (level " + std::to_string(gc->Level) + "): ";
        if (text(top->TxtLevel) != std::to_string(gc->Level))
            Problem(at + "top bar says level " + text(top->TxtLevel));
        if (top->InfoMove && top->InfoMove->activeInHierarchy()) {
            if (L.MaxMovePlay <= 0)
                Problem(at + "top bar shows moves (" + text(top->TxtMove) +
                        ") on a level without a move limit");
            else if (text(top->TxtMove) != std::to_string(gc->MovePlay))
                Problem(at + "top bar shows " + text(top->TxtMove) + " moves, " +
                        std::to_string(gc->MovePlay) + " are left");
        }
        for (const game::QuestKindInfo& k : game::QuestKinds()) {
            const eng::GameObject* icon = gc->*k.icon;
            if (icon && icon->parent() && icon->parent()->activeInHierarchy() && L.*k.target <= 0)
                Problem(at + "top bar shows a quest this level does not have (" + k.name + ")");
        }
        if (top->InfoTime && top->InfoTime->activeInHierarchy()) {
            if (L.MaxTimePlay <= 0)
                Problem(at + "top bar shows a clock (" + text(top->TxtTime) + ") on a level without one");
            else if (text(top->TxtTime) != game::ClockText(gc->TimePlay))
                Problem(at + "top bar shows " + text(top->TxtTime) + ", " + game::ClockText(gc->TimePlay) +
                        " are left");
        }
    }

    /// Watches the top bar from a level's tip through its goal and lesson until it plays.
    void FromTheTipOn(const std::string& name) {
        TopBarTellsTheLevel(name + " tip");
        Shot(name + "_tip");
        Press("BtnTipsContinue");
        for (int i = 0; i < 12; ++i) {
            Advance(0.5);
            TopBarTellsTheLevel(name + " start +" + std::to_string((i + 1) * 5 / 10.0).substr(0, 3) + " s");
            if (i == 1) Shot(name + "_goal");
        }
        Shot(name + "_play");
    }

    /// Wins the level in play and goes on to the next one's tip, watching the dimming board on the way.
    void WinAndGoOn(const std::string& name, bool watch) {
        Cmd(R"({"cmd":"finish","result":"win"})");
        if (watch)
            WatchCells(name + "_sweep", 4.5, 0.45);
        else
            Advance(4.5);
        Advance(1.5);
        Press("BtnCloseAd", true);
        Advance(1.5);
        Press("BtnCloseRate", true);
        Advance(0.3);
        Press("ButtonNext");
        Advance(1.5);
    }

    void Pause() {
        Advance(4);
        Press("BtnClassic");
        Advance(3);
        // The veil dims the board on every way the software painter draws (the partial redraw too).
        Painters painters(w_.camera.screenWidth, w_.camera.screenHeight, *w_.sprites(), fonts_);
        PlayPainted(painters, 0.3);
        std::vector<double> lit;
        for (Painter& p : painters.all) lit.push_back(BoardBrightness(p.surface.get()));
        const int score = d_.State()["Score"].get<int>();
        Press("BtnPause");
        PlayPainted(painters, 0.8);
        Look("pause");
        Shot("pause");
        for (size_t i = 0; i < painters.all.size(); ++i) {
            const double dimmed = BoardBrightness(painters.all[i].surface.get());
            if (!(dimmed < lit[i] * 0.75))
                Problem("pause: the board behind the menu is not dimmed by the " + painters.all[i].name +
                        " painter (" + eye::Num(lit[i]) + " -> " + eye::Num(dimmed) + ")");
        }
        // A drag from the tray and a tap on the board go to the veil, not the game.
        Cmd(R"({"cmd":"drag","slot":1,"cell":[4,5]})", true);
        Cmd(R"({"cmd":"tap_cell","cell":[2,2]})", true);
        Advance(0.5);
        const eng::Json s = d_.State();
        if (s["Score"].get<int>() != score) Problem("pause: a drag under the open menu placed a piece");
        if (!Shown("PausePanel")) Problem("pause: a touch under the open menu closed it");
        Press("ButtonContinue");
        Advance(0.8);
        if (Shown("PausePanel")) Problem("pause: continue left the menu open");
        Press("BtnPause");
        Advance(0.8);
        if (!Shown("PausePanel")) Problem("pause: after continue, one press of pause did not open the menu");
        Press("ButtonHome");
        Advance(1);
        Look("quitlevel");
        Shot("quitlevel");
        if (!Shown("PanelQuitLevelMap")) Problem("pause: home did not ask before leaving");
        if (Shown("PausePanel")) Problem("pause: the menu stays open under the quit question");
        Press("BNo");
        Advance(0.6);
    }

    void Clears() {
        // A long piece fills a row of four already there: one line clears, its cells break one by one.
        for (int i = 0; i < 3; ++i) {
            Cmd(R"({"cmd":"set_tray","ids":[1,1,1]})");
            Cmd(R"({"cmd":"drag","slot":)" + std::to_string(i) + R"(,"cell":[)" + std::to_string(1 + i * 3) +
                ",9]}");
            Advance(0.6);
        }
        WatchCells("clear", 1.2, 0.1);
    }

    /// Drops single squares on up to `n` free cells spread over the board, so a won board has blocks to dim.
    void FillSome(int n) {
        const eng::Json grids = d_.State()["grids"];
        std::vector<std::pair<int, int>> free;
        for (const eng::Json& col : grids)
            for (const eng::Json& g : col)
                if (g["TypeId"] == 0) free.emplace_back(g["X"].get<int>(), g["Y"].get<int>());
        const size_t step = std::max<size_t>(1, free.size() / static_cast<size_t>(n));
        for (size_t i = 0; i < free.size(); i += step) {
            Cmd(R"({"cmd":"set_tray","ids":[0,0,0]})");
            Cmd(R"({"cmd":"drag","slot":0,"cell":[)" + std::to_string(free[i].first) + "," +
                    std::to_string(free[i].second) + "]}",
                true);
            Advance(0.5);
        }
    }

    void Levels() {
        Cmd(R"({"cmd":"level","n":4})");
        Advance(5);
        FillSome(14);
        WinAndGoOn("level4", true);
        FromTheTipOn("level5");
        Cmd(R"({"cmd":"level","n":36})");
        Advance(5);
        TopBarTellsTheLevel("level36");
        WinAndGoOn("level36", false);
        FromTheTipOn("level37");
    }

    void Boosters() {
        // Before level 10 the bar says when boosters open.
        Cmd(R"({"cmd":"level","n":3})");
        Advance(5);
        Shot("booster_locked");
        const game::TopAdsbar* bar = game::TopAdsbar::instance;
        if (!Shown("TxtBoosterLocked")) Problem("level 3: the booster bar does not say it is locked");
        if (bar && bar->BarAds && bar->BarAds->gameObject()->activeInHierarchy())
            Problem("level 3: the locked booster bar shows a full bar");
        // The TNT lesson: at each step the spotlight frames what the step points at, inside the screen.
        Cmd(R"({"cmd":"level","n":10})");
        Advance(7);
        SpotlightFrames("tnt lesson, the button", "BtnBooster");
        Shot("tnt_lesson_button");
        Press("BtnBooster");
        Advance(1.5);
        Shot("tnt_lesson_cell");
        SpotlightFrames("tnt lesson, the cell", nullptr);
    }

    /// The lesson's spotlight ring holds the thing pointed at (a button by name, or the lesson's target cell)
    /// and stays within a few cells of it.
    void SpotlightFrames(const std::string& moment, const char* button) {
        const game::TutorialControl* t = game::TutorialControl::instance;
        if (!t || !t->FocusTus || !t->FocusTus->activeInHierarchy()) return;
        const eng::Rect ring = w_.UiScreenRect(t->FocusTus);
        eng::Rect target{};
        if (button) {
            if (const eng::GameObject* b = w_.FindObject(button, true)) target = w_.UiScreenRect(b);
        } else if (t->TutorialGridPos) {
            for (const eye::CellBox& c : eye::BoardCells(w_))
                if (c.x == t->TutorialGridPos->X && c.y == t->TutorialGridPos->Y)
                    target = {static_cast<float>(c.box.x), static_cast<float>(c.box.y),
                              static_cast<float>(c.box.w), static_cast<float>(c.box.h)};
        }
        if (!(target.w > 0)) {
            Problem(moment + ": nothing to point at");
            return;
        }
        const bool holds = ring.x <= target.x && ring.y <= target.y &&
                           ring.x + ring.w >= target.x + target.w && ring.y + ring.h >= target.y + target.h;
        const bool close = ring.w <= target.w * 5 && ring.h <= target.h * 5;
        if (!holds || !close)
            Problem(moment + ": the spotlight (" + eye::Num(ring.w) + "x" + eye::Num(ring.h) +
                    " px) does not frame what the lesson points at");
    }

  private:
    eng::World& w_;
    app::Driver& d_;
    std::string where_;
    std::string shots_;
    plat::FontSet& fonts_;
};

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto args = tools::ParseShapesAndLangs(
        argc, argv, {{"1080x2400", "1536x2048", "720x1280"}, {"de", "ar", "ja"}, "", false}, "--shots",
        kUsage, exitCode);
    if (!args) return exitCode;
    tools::LogErrorsToStderr();
    plat::FontSet fonts;
    std::vector<std::string> all;
    for (const std::string& size : args->screens) {
        const auto shape = tools::ScreenSize(size);
        if (!shape) return 2;
        for (const std::string& lang : args->langs) {
            // A returning player: the first Classic lesson is done, so Classic starts with a tray.
            tools::HeadlessGame game("bw_playcheck", shape->first, shape->second, lang, 11, true);
            const std::string dir = args->dir.empty() ? "" : args->dir + "/" + size + "/" + lang;
            if (!dir.empty()) std::filesystem::create_directories(dir);
            Check c(game.world(), game.driver(), size + " " + lang, dir, fonts);
            c.Pause();
            c.Clears();
            c.Levels();
            c.Boosters();
            tools::Report(c.problems, all, args->quiet);
        }
    }
    eng::Log::SetSink({});
    std::cout << all.size() << " play problem(s)\n";
    return all.empty() ? 0 : 1;
}
