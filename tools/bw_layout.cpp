// The layout check: every screen of the game in every language at each screen shape, tested against the
// layout rules on the driver's `ui` state; optionally a contact sheet per screen shape for a person to see.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MomentsTour.h"
#include "PlayerEye.h"
#include "ToolSession.h"
#include "app/App.h"
#include "app/Driver.h"
#include "app/GameHooks.h"
#include "app/Options.h"
#include "app/UiDriver.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "platform/sdl/FontSet.h"
#include "scenes/Scenes.h"

namespace {

constexpr const char* kUsage =
    "usage: bw_layout [--screens LIST] [--langs LIST] [--sheet DIR] [--quiet]\n"
    "  Shows every screen of the game (home, quit, Classic, pause, rate, game over, the level with the\n"
    "  most quests, tips, quit level, a ten-row level with the booster bar, win, lose) in each language\n"
    "  at each screen size, checks the layout rules and prints one line per problem; exit 1 on any.\n"
    "  --screens LIST  sizes, e.g. 1080x1920,1536x2048 (default: the phones, tablets of the matrix)\n"
    "  --langs LIST    language tags (default: en,ja,es,pt,zh,de,ar,ko)\n"
    "  --sheet DIR     also writes DIR/layout_WxH.png: a row per language, a column per screen (the\n"
    "                  screenshots stay in DIR/WxH/LANG/SCREEN.png), and DIR/moments_WxH.png: a new\n"
    "                  player's first minutes, from the Classic lesson to a lost Challenge level\n";

// Each entry is parsed by main as width x height, and is also used unchanged in the problem lines,
// the screenshot folders and the sheet's file name.
const std::vector<std::string> kScreens = {"720x1280",  "1080x1920", "1080x2340", "1080x2400",
                                           "1440x3200", "1536x2048", "1668x2388"};
const std::vector<std::string> kLangs = {"en", "ja", "es", "pt", "zh", "de", "ar", "ko"};
/// The Challenge level with the most quests (four and a move limit), and a ten-row one with the booster bar.
constexpr int kMostQuestsLevel = 37;
// Tour loads this level twice, since one run of it can end only in a win or in a loss.
constexpr int kBoosterLevel = 80;

// A rectangle in the same pixel units as the screen size, held as its smallest x and y plus a
// width and a height.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    // The array's order is x, y, width, height, as in "rect" and "board" of the state.
    static Box Of(const eng::Json& r) {
        return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    }
    // The tolerance widens the outer box on all four sides. Against a screen 1080 wide with a
    // tolerance of 1, a box from -1 to 1081 passes and one starting at -2 does not.
    bool Inside(const Box& o, float tol) const {
        return x >= o.x - tol && y >= o.y - tol && x + w <= o.x + o.w + tol && y + h <= o.y + o.h + tol;
    }
    // The shared extent must exceed the tolerance on both axes. With a tolerance of 2, spans
    // 0..100 and 97..200 share 3 and count, while 0..100 and 98..200 share 2 and do not. Boxes
    // that lie apart give a negative extent.
    bool Overlaps(const Box& o, float tol) const {
        return std::min(x + w, o.x + o.w) - std::max(x, o.x) > tol &&
               std::min(y + h, o.y + o.h) - std::max(y, o.y) > tol;
    }
    // No tolerance here: a box exactly as large as the screen covers it, one a fraction short does
    // not and is then held to the ordinary rules.
    bool Covers(const Box& o) const { return o.Inside(*this, 0); }
};

/// An outlined label's dark copy is part of the same element.
std::string ElementOf(const std::string& name) {
    // "TitleOutLine" becomes "Title". The size test is strict, so a name that is just "OutLine"
    // stays whole and the result is never an empty string cut from a suffix.
    const std::string suffix = "OutLine";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return name.substr(0, name.size() - suffix.size());
    return name;
}

/// The layout rules on one state; each problem is a line naming the screen.
std::vector<std::string> Check(const eng::Json& state, const std::string& where, int sw, int sh, bool play) {
    // Works in two stages: the ui list is first copied into items with a layer number each, then
    // the rules run over the finished list. The order of the list matters, because both the layers
    // and the parent lookup depend on what came earlier.
    std::vector<std::string> problems;
    const Box screen{0, 0, static_cast<float>(sw), static_cast<float>(sh)};
    struct Item {
        std::string name, kind, parent, text;
        Box box;
        int layer = 0;
    };
    std::vector<Item> items;
    std::vector<std::pair<std::string, Box>> byName;
    int layer = 0;
    for (const eng::Json& e : state["ui"]) {
        Item it;
        it.name = e["name"].get<std::string>();
        it.kind = e["kind"].get<std::string>();
        // A parent that is not a string becomes an empty name, which switches off the parent rule
        // for this element.
        it.parent = e["parent"].is_string() ? e["parent"].get<std::string>() : "";
        it.text = e.value("text", std::string());
        it.box = Box::Of(e["rect"]);
        // A veil over the whole screen starts a new layer: what is under it is not read together with it.
        if (it.kind != "text" && it.box.Covers(screen)) ++layer;
        // The counter has already been raised when the element is a veil, so the veil belongs to
        // the layer it opens. With a single veil in the list, everything before it is on layer 0,
        // and it and everything after it on layer 1.
        it.layer = layer;
        items.push_back(it);
    }
    // Searches backwards from just before upto, so where names repeat the nearest earlier element
    // wins. The first pass skips texts, because a label may carry the same name as the panel it
    // sits in; texts are taken only when nothing else matches. With upto 0 neither loop runs and
    // the result is null. The pointers stay valid because items no longer grows.
    auto find = [&](size_t upto, const std::string& name) -> const Item* {
        for (size_t i = upto; i-- > 0;)
            if (items[i].name == name && items[i].kind != "text") return &items[i];
        for (size_t i = upto; i-- > 0;)
            if (items[i].name == name) return &items[i];
        return nullptr;
    };
    auto describe = [](const Item& it) {
        std::ostringstream s;
        s << it.name;
        if (!it.text.empty()) s << " \"" << it.text << "\"";
        s << " [" << it.box.x << ", " << it.box.y << ", " << it.box.w << ", " << it.box.h << "]";
        return s.str();
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.box.Covers(screen)) continue;  // veils and backdrops reach past the edges on purpose
        // One pixel of slack absorbs rounding of scaled positions.
        if (!it.box.Inside(screen, 1.f)) problems.push_back(where + ": off screen: " + describe(it));
        if (it.kind == "text" && !it.parent.empty()) {
            // Only elements listed before this one are considered as its parent; when none
            // matches, the rule is passed over without a problem.
            const Item* p = find(i, it.parent);
            // A parent that covers the screen sets no useful bounds, so the off-screen rule above
            // is enough for its texts.
            if (p && !p->box.Covers(screen) && !it.box.Inside(p->box, 2.f))
                problems.push_back(where + ": text outside its parent " + p->name + ": " + describe(it));
        }
    }
    // Starting j after i compares each pair once and never an element with itself.
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            const Item &a = items[i], &b = items[j];
            if (a.kind != "text" || b.kind != "text" || a.layer != b.layer) continue;
            // A label and its outline copy lie on nearly the same spot, so without this test every
            // outlined label would be reported against itself. Labels with equal names are exempt
            // in the same way.
            if (ElementOf(a.name) == ElementOf(b.name)) continue;
            if (a.box.Overlaps(b.box, 2.f))
                problems.push_back(where + ": texts overlap: " + describe(a) + " and " + describe(b));
        }
    // Screens passed with play false skip the board rules, as do states whose board is not an
    // array.
    if (play && state.contains("board") && state["board"].is_array()) {
        const Box board = Box::Of(state["board"]);
        for (const Item& it : items) {
            // Elements from the first veil onwards lie above the game, so only layer 0 can break
            // the rule about bars and the board.
            if (it.layer != 0) continue;
            // The pause menu drops over the board on purpose; the bar itself must not.
            const bool bar = it.name == "TopBar" || it.name == "IconScoreBooster" ||
                             it.name == "BarAdsTrack" || it.name == "BtnBooster" || it.name == "AdBanner" ||
                             it.name == "ShowAdsBanner";
            if (bar && board.Overlaps(it.box, 1.f))
                problems.push_back(where + ": board under " + describe(it));
        }
        if (!board.Inside(screen, 1.f)) problems.push_back(where + ": board off screen");
    }
    return problems;
}

/// One game screen as the sheet shows it.
struct Shot {
    // Used as the column heading on the sheet.
    std::string screen;
    // The path of the screenshot, not its data; WriteSheet loads it later.
    std::string png;
};

class Run {
  public:
    Run(eng::World& w, app::Driver& d, std::string where, int sw, int sh, std::string shotDir)
        : w_(w), d_(d), where_(std::move(where)), sw_(sw), sh_(sh), shotDir_(std::move(shotDir)) {}

    bool Cmd(const std::string& line) {
        const eng::Json r = d_.Handle(line);
        if (r.contains("error")) {
            problems.push_back(where_ + ": driver: " + line + " -> " + r["error"].get<std::string>());
            return false;
        }
        return true;
    }
    /// Coarser frames than the driver's: the check looks at where things come to rest, not at timing.
    void Advance(double s) {
        for (int i = 0, n = static_cast<int>(s * kStepsPerSecond + 0.5); i < n; ++i)
            w_.Step(1.f / kStepsPerSecond);
    }
    static constexpr int kStepsPerSecond = 30;
    /// A command that may find nothing to do.
    void Quiet(const std::string& line) { d_.Handle(line); }
    eng::Json State() { return d_.Handle(R"({"cmd":"state"})"); }
    const std::string& Where() const { return where_; }
    void Look(const std::string& screen, bool play) {
        seen.push_back(screen);
        // Only what the rules read: the full driver state also holds the board's cells and the storage.
        const eng::Json state{{"ui", app::UiElements(w_)}, {"board", app::BoardBox(w_)}};
        for (std::string& p : Check(state, where_ + " " + screen, sw_, sh_, play))
            problems.push_back(std::move(p));
        LookAsAPlayer(state, where_ + " " + screen);
        if (!shotDir_.empty()) {
            const std::string file = shotDir_ + "/" + screen + ".png";
            d_.Handle(eng::Json{{"cmd", "screenshot"}, {"file", file}}.dump());
            shots.push_back({screen, file});
        }
    }

    std::vector<std::string> problems;
    std::vector<Shot> shots;
    /// Every screen looked at, with or without a screenshot.
    std::vector<std::string> seen;

  private:
    /// Buttons a thumb can hit, popups drawn whole.
    void LookAsAPlayer(const eng::Json& state, const std::string& where) {
        for (std::string& p : eye::ButtonSizeProblems(state["ui"], where, game::ScreenFit::CanvasScale(w_)))
            problems.push_back(std::move(p));
        for (std::string& p : eye::PanelProblems(w_, where)) problems.push_back(std::move(p));
    }

    eng::World& w_;
    app::Driver& d_;
    std::string where_;
    int sw_, sh_;
    std::string shotDir_;
};

// The name goes into the JSON text unescaped, so it must hold no quotes or backslashes.
// Press("BNo") gives {"cmd":"press","button":"BNo"}.
std::string Press(const std::string& b) {
    return R"({"cmd":"press","button":")" + b + R"("})";
}

/// Waits out the end-of-game sweep; a full-screen ad that comes before the popup is closed.
void CloseAd(Run& r) {
    r.Advance(5.5);
    // Sent through Quiet because an ad may not have appeared, and a missing button must not count
    // as a problem.
    r.Quiet(Press("BtnCloseAd"));
    r.Advance(2);
}

/// The daily screen and the statistics, from home (home is on show and stays so).
void DailyScreensTour(Run& r) {
    if (!r.Cmd(Press("BtnDaily"))) return;
    r.Advance(0.8);
    r.Look("daily", false);
    if (r.Cmd(Press("BtnDailyStats"))) {
        r.Advance(0.8);
        r.Look("stats", false);
        r.Cmd(Press("BtnCloseStats"));
        r.Advance(0.3);
    }
    r.Cmd(Press("BtnDailyClose"));
    r.Advance(0.5);
}

/// A daily game of a fixed day, its game-over popup and the shared result card.
void DailyGameTour(Run& r) {
    if (!r.Cmd(R"({"cmd":"daily","date":"2027-01-03"})")) return;
    r.Advance(2.5);
    r.Look("dailygame", true);
    if (!r.Cmd(R"({"cmd":"finish","result":"lose"})")) return;
    CloseAd(r);
    r.Look("dailyover", false);
    if (r.Cmd(Press("ButtonShare"))) {
        r.Advance(0.5);
        r.Look("sharecard", false);
        r.Quiet(Press("BtnCloseCard"));
    }
}

/// Every screen of the game in one world, in an order the game allows.
void Tour(Run& r) {
    r.Advance(4);
    r.Look("home", false);
    // The cross-promotion popup, as it slides in over home on a later opening.
    if (r.Cmd(R"({"cmd":"show","name":"CrossAds"})")) {
        r.Advance(0.8);
        r.Look("crossads", false);
        r.Cmd(Press("BtnCloseCrossAds"));
        r.Advance(0.8);
    }
    if (r.Cmd(Press("BtnQuitGame"))) {
        r.Advance(0.7);
        r.Look("quit", false);
        r.Cmd(Press("BNo"));
        r.Advance(0.5);
    }
    DailyScreensTour(r);
    r.Cmd(Press("BtnClassic"));
    r.Advance(2.5);
    r.Look("classic", true);
    if (r.Cmd(Press("BtnPause"))) {
        r.Advance(0.8);
        r.Look("pause", true);
        r.Cmd(Press("ButtonContinue"));
        r.Advance(0.6);
    }
    if (r.Cmd(R"({"cmd":"show","name":"RatePopup"})")) {
        r.Advance(0.8);
        r.Look("rate", false);
        r.Cmd(Press("BtnCloseRate"));
        r.Advance(0.6);
    }
    if (r.Cmd(R"({"cmd":"finish","result":"lose"})")) {
        CloseAd(r);
        r.Look("gameover", false);
        // The game-over card's leaderboard button opens the local leaderboards.
        if (r.Cmd(Press("ButtonRate"))) {
            r.Advance(0.6);
            r.Look("leaderboard", false);
            r.Quiet(Press("BtnCloseLeaderboard"));
            r.Advance(0.4);
        }
    }
    if (r.Cmd(R"({"cmd":"level","n":)" + std::to_string(kMostQuestsLevel) + "}")) {
        r.Advance(4);
        r.Look("quests", true);
        if (r.Cmd(Press("BtnPause"))) {
            r.Advance(1);
            // The question closes the menu under it; staying goes straight back to the game.
            if (r.Cmd(Press("ButtonHome"))) {
                r.Advance(1);
                r.Look("quitlevel", false);
                r.Cmd(Press("BNo"));
            }
            r.Advance(1);
        }
        if (r.Cmd(R"({"cmd":"show","name":"PanelTips"})")) {
            r.Advance(1.5);
            r.Look("tips", false);
        }
    }
    if (r.Cmd(R"({"cmd":"level","n":)" + std::to_string(kBoosterLevel) + "}")) {
        r.Advance(4);
        r.Look("booster", true);
        if (r.Cmd(R"({"cmd":"finish","result":"win"})")) {
            CloseAd(r);
            r.Look("win", false);
        }
    }
    if (r.Cmd(R"({"cmd":"level","n":)" + std::to_string(kBoosterLevel) + "}")) {
        r.Advance(4);
        if (r.Cmd(R"({"cmd":"finish","result":"lose"})")) {
            CloseAd(r);
            r.Look("lose", false);
        }
    }
    DailyGameTour(r);
}

/// Lays the shots out as rows of languages; returns false when the sheet could not be written.
bool WriteSheet(const std::string& file, int sw, int sh, const std::vector<std::string>& langs,
                const std::vector<std::vector<Shot>>& rows) {
    // The thumbnail keeps the screen's proportions at a fixed height: 1080x1920 gives 1080 * 640 /
    // 1920 = 360 pixels of width. The lower bound of 1 guards against a width of zero on extremely
    // narrow shapes.
    const int thumbH = 640, thumbW = std::max(1, sw * thumbH / sh), pad = 16, labelW = 90, headH = 56;
    size_t cols = 0;
    // Rows can differ in length, because Tour skips a screen whose command failed; the longest one
    // sets the sheet's width.
    for (const auto& r : rows) cols = std::max(cols, r.size());
    // With 14 shots of 360 pixels this is 90 + 14 * 376 + 16 = 5370.
    const int W = labelW + static_cast<int>(cols) * (thumbW + pad) + pad;
    const int H = headH + static_cast<int>(rows.size()) * (thumbH + pad) + pad;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) return false;
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 24, 20, 40));
    plat::FontSet fonts;
    auto label = [&](const std::string& text, int x, int y) {
        if (auto s = fonts.RenderLine(text, 30, true)) {
            SDL_Rect at{x, y, s->w, s->h};
            SDL_BlitSurface(s.get(), nullptr, sheet, &at);
        }
    };
    if (!rows.empty())
        for (size_t c = 0; c < rows[0].size(); ++c)
            label(rows[0][c].screen, labelW + pad + static_cast<int>(c) * (thumbW + pad), 10);
    for (size_t r = 0; r < rows.size(); ++r) {
        const int y = headH + static_cast<int>(r) * (thumbH + pad);
        // langs[r] belongs to rows[r] because main adds one row per language in the same order.
        label(langs[r], 12, y + thumbH / 2 - 20);
        for (size_t c = 0; c < rows[r].size(); ++c) {
            SDL_Surface* img = IMG_Load(rows[r][c].png.c_str());
            if (!img) continue;
            // The stretch below needs source and target in the same pixel format, and a loaded PNG
            // may come in another one.
            SDL_Surface* conv = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(img);
            if (!conv) continue;
            SDL_Rect dst{labelW + pad + static_cast<int>(c) * (thumbW + pad), y, thumbW, thumbH};
            SDL_SoftStretchLinear(conv, nullptr, sheet, &dst);
            SDL_FreeSurface(conv);
        }
    }
    const bool ok = IMG_SavePNG(sheet, file.c_str()) == 0;
    SDL_FreeSurface(sheet);
    return ok;
}

/// A new player's first minutes in one world (no lesson seen yet), checked like every screen; the
/// shots come back in the sheet's column order.
std::vector<Shot> RunMoments(const std::string& size, int sw, int sh, const std::string& lang,
                             const std::string& dir, std::vector<std::string>& problems) {
    tools::HeadlessGame game("bw_moments", sw, sh, lang, 7, false);
    if (!dir.empty()) std::filesystem::create_directories(dir);
    Run run(game.world(), game.driver(), size + " " + lang + " moments", sw, sh, dir);
    moments::Tour(run);
    problems.insert(problems.end(), run.problems.begin(), run.problems.end());
    std::vector<Shot> shots;
    for (const std::string& column : moments::Columns()) {
        const auto it = std::find_if(run.shots.begin(), run.shots.end(),
                                     [&](const Shot& s) { return s.screen == column; });
        if (std::find(run.seen.begin(), run.seen.end(), column) == run.seen.end())
            problems.push_back(size + " " + lang + " moments: never reached '" + column + "'");
        shots.push_back(it != run.shots.end() ? *it : Shot{column, ""});
    }
    return shots;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto args =
        tools::ParseShapesAndLangs(argc, argv, {kScreens, kLangs, "", false}, "--sheet", kUsage, exitCode);
    if (!args) return exitCode;
    const std::string& sheetDir = args->dir;
    if (!sheetDir.empty()) std::filesystem::create_directories(sheetDir);
    tools::LogErrorsToStderr();
    std::vector<std::string> all;
    for (const std::string& size : args->screens) {
        const auto shape = tools::ScreenSize(size);
        if (!shape) return 2;
        const auto [sw, sh] = *shape;
        std::vector<std::vector<Shot>> rows, momentRows;
        for (const std::string& lang : args->langs) {
            const std::string dir = sheetDir.empty() ? "" : sheetDir + "/" + size + "/" + lang;
            {
                tools::HeadlessGame game("bw_layout", sw, sh, lang, 7, true);
                if (!dir.empty()) std::filesystem::create_directories(dir);
                Run run(game.world(), game.driver(), size + " " + lang, sw, sh, dir);
                Tour(run);
                tools::Report(run.problems, all, args->quiet);
                rows.push_back(run.shots);
            }
            std::vector<std::string> momentProblems;
            momentRows.push_back(
                RunMoments(size, sw, sh, lang, dir.empty() ? "" : dir + "/moments", momentProblems));
            tools::Report(momentProblems, all, args->quiet);
        }
        if (!sheetDir.empty()) {
            for (const auto& [file, sheetRows] :
                 {std::pair{sheetDir + "/layout_" + size + ".png", &rows},
                  std::pair{sheetDir + "/moments_" + size + ".png", &momentRows}}) {
                if (!WriteSheet(file, sw, sh, args->langs, *sheetRows))
                    std::cerr << "cannot write " << file << "\n";
                else
                    std::cout << "wrote " << file << "\n";
            }
        }
    }
    eng::Log::SetSink({});
    std::cout << all.size() << " layout problem(s)\n";
    return all.empty() ? 0 : 1;
}
