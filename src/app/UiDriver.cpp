// Driver state of the interface as drawn (names, kinds, screen boxes, nesting, shown strings) and the
// QA commands that bring up end-of-game popups without playing a whole game.
#include "app/UiDriver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "app/Driver.h"
#include "engine/SpriteCatalog.h"
#include "engine/TextFit.h"
#include "engine/TextMetrics.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/InPlay.h"
#include "play/PlayServices.h"
#include "screens/UITopControl.h"

namespace app {
namespace {

// Reports the interface to the driver as flat JSON lists and lets QA commands force popups and
// game ends. For the `ui` state field, the active objects are searched for their outermost
// canvases, these are sorted by drawing order, and a recursive walk below each adds an entry for
// every drawn image, mesh or text, naming its nearest drawn ancestor as parent. The `board` field
// is worked out from the board object's position and scale through the camera. Both are computed
// afresh whenever the state callback runs, and their boxes are screen pixels rounded to tenths.
eng::Json Box(eng::Rect r) {
    auto round1 = [](float v) { return std::round(v * 10.f) / 10.f; };
    return eng::Json::array({round1(r.x), round1(r.y), round1(r.w), round1(r.h)});
}

// Collects entries in `out` in visiting order, parents before children, so one Walker can serve
// several canvases in a row.
struct Walker {
    eng::World& w;
    eng::Json out = eng::Json::array();

    /// The drawn box of an image: its rectangle, narrowed to the sprite's shape when it keeps its aspect.
    eng::Rect ImageBox(const eng::Image& img, eng::Rect r) const {
        if (!img.preserveAspect || img.sprite.empty() || !w.sprites()) return r;
        const eng::SpriteInfo* s = w.sprites()->Find(img.sprite);
        if (!s || s->width <= 0 || s->height <= 0) return r;
        // The smaller ratio makes the whole sprite fit, and the rest is split evenly on both
        // sides. A 100x50 sprite in a 200x200 rectangle gets k = min(2, 4) = 2, so a 200x100 box
        // that starts 50 pixels down.
        const float k = std::min(r.w / static_cast<float>(s->width), r.h / static_cast<float>(s->height));
        const float dw = static_cast<float>(s->width) * k, dh = static_cast<float>(s->height) * k;
        return {r.x + (r.w - dw) / 2, r.y + (r.h - dh) / 2, dw, dh};
    }

    // Measures the glyphs rather than the rectangle. `r` is already in screen pixels, so the font
    // sizes are scaled by the object's scale and the camera's pixels per unit before the layout.
    // Without text metrics the whole rectangle is returned.
    eng::Rect TextBox(eng::Text& t, const eng::GameObject* g, eng::Rect r) const {
        eng::ITextMetrics* m = w.textMetrics();
        if (!m) return r;
        const float k = std::fabs(g->lossyScale().y) * w.camera.PixelsPerUnit();
        const eng::TextLayout& l =
            eng::UpdateTextLayout(*m, t, t.fontSize * k, t.MinFontSize() * k, r.w, r.h);
        return eng::GlyphBox(l, r.x + r.w / 2, r.y + r.h / 2, r.w, t.alignment);
    }

    void Add(const std::string& name, const char* kind, eng::Rect r, const eng::Json& parent) {
        out.push_back({{"name", name}, {"kind", kind}, {"rect", Box(r)}, {"parent", parent}});
    }

    // An inactive object hides its whole subtree, so checking activeSelf on the way down is
    // enough. `nearest` passes through objects that draw nothing, which makes `parent` the closest
    // listed ancestor rather than the direct parent.
    void Walk(eng::GameObject* g, const eng::Json& parent) {
        if (!g->activeSelf()) return;
        eng::Json nearest = parent;
        if (g->GetComponent<eng::RectTransform>()) {
            const eng::Rect r = w.UiScreenRect(g);
            auto* img = g->GetComponent<eng::Image>();
            auto* btn = g->GetComponent<eng::Button>();
            auto* mesh = g->GetComponent<eng::UIMesh>();
            auto* txt = g->GetComponent<eng::Text>();
            // A fully transparent or zero-filled image counts as not drawn, though its children
            // are still visited.
            const bool imageDrawn =
                img && img->isActiveAndEnabled() && img->color.a > 0.f && img->fillAmount > 0.f;
            const bool meshDrawn = mesh && mesh->isActiveAndEnabled() && !mesh->vertices.empty();
            if (imageDrawn || meshDrawn) {
                const bool isButton = btn && btn->isActiveAndEnabled();
                // A button is listed only if its object draws something, and a disabled one
                // appears as a plain image. A mesh without a drawn image reports the full
                // rectangle.
                Add(g->name, isButton ? "button" : "image", imageDrawn ? ImageBox(*img, r) : r, parent);
                nearest = g->name;
            }
            if (txt && txt->isActiveAndEnabled() && !txt->text.empty() && txt->color.a > 0.f) {
                // An object with both an image and a text gives two entries of the same name, the
                // text having the image as its parent.
                Add(g->name, "text", TextBox(*txt, g, r), nearest);
                // Relies on Add having just appended this text's entry.
                out.back()["text"] = txt->text;
                nearest = g->name;
            }
        }
        for (eng::GameObject* ch : g->children()) Walk(ch, nearest);
    }
};

// Ancestors are not touched here, and UiElements skips everything below an inactive one, so the
// shown object may still be absent from `ui`.
eng::Json Show(eng::World& w, const eng::Json& cmd) {
    if (!cmd.contains("name") || !cmd["name"].is_string()) return {{"error", "show needs \"name\""}};
    eng::GameObject* g = w.FindObject(cmd["name"].get<std::string>(), true);
    if (!g) return {{"error", "show: no object named " + cmd["name"].get<std::string>()}};
    g->SetActive(true);
    return {{"ok", true}};
}

/// QA aid: a won game meets every quest of the level; a lost one has no piece that fits anywhere.
eng::Json Finish(eng::World& w, const eng::Json& cmd) {
    (void)w;
    if (!game::InPlay::Active()) return {{"error", "finish: no board in this scene"}};
    const std::string result = cmd.value("result", std::string());
    if (result == "win") {
        if (!game::PlayServices::IsChallengeMode())
            return {{"error", "finish: only a Challenge level is won"}};
        // The quests have to be met before CheckWin looks at the game.
        game::InPlay::MeetEveryQuest();
        game::InPlay::CheckWin();
        // ShowWin is called directly only when the scene has no UITopControl.
        if (game::UITopControl::instance)
            game::UITopControl::instance->UpdateQuestController();
        else
            game::InPlay::ShowWin();
        return {{"ok", true}};
    }
    if (result == "lose") {
        // Empty tray slots are null and skipped. The marks must be set before CheckLose runs.
        for (game::Block* b : game::InPlay::Tray())
            if (b) b->SethaveMatchPos(false);
        game::InPlay::CheckLose();
        return {{"ok", true}};
    }
    return {{"error", "finish needs \"result\": \"win\" or \"lose\""}};
}

}  // namespace

eng::Json UiElements(eng::World& world) {
    // Outermost canvases in drawing order: the lower sorting order first, then the order they were found. A
    // canvas may sit under an object that is no canvas (the cross-promotion overlay under its controller).
    std::vector<std::pair<int, eng::GameObject*>> canvases;
    std::vector<eng::GameObject*> todo = world.Roots();
    // The list is used as a stack, so roots and children go in reversed to come out in scene
    // order: roots A and B, with A1 under A, are visited as A, A1, B.
    std::reverse(todo.begin(), todo.end());
    while (!todo.empty()) {
        eng::GameObject* g = todo.back();
        todo.pop_back();
        if (!g->activeSelf()) continue;
        auto* cv = g->GetComponent<eng::Canvas>();
        if (cv) {
            if (cv->isActiveAndEnabled()) canvases.emplace_back(cv->sortingOrder, g);
            // The search stops at a canvas: nested ones are reached by Walk, and a disabled one
            // drops its whole subtree.
            continue;
        }
        todo.insert(todo.end(), g->children().rbegin(), g->children().rend());
    }
    // A stable sort keeps canvases of equal order as they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Walker walker{world};
    for (const auto& [order, g] : canvases) walker.Walk(g, nullptr);
    // A member of a local is not moved implicitly on return; without std::move the whole list
    // would be copied.
    return std::move(walker.out);
}

eng::Json BoardBox(eng::World& w) {
    const eng::GameObject* board = game::InPlay::BoardObject();
    const int cols = game::InPlay::BoardWidth(), rows = game::InPlay::BoardHeight();
    if (!board || cols <= 0 || rows <= 0) return nullptr;
    const eng::Vec3 c = board->position();
    const eng::Vec3 s = board->lossyScale();
    // The position is the board's centre and a cell is one unit before scaling: 8 columns at scale
    // 0.5 give hx = 2, a board 4 units wide.
    const float hx = cols * 0.5f * std::fabs(s.x), hy = rows * 0.5f * std::fabs(s.y);
    // The upper left corner has the larger world y, so it takes +hy here and the lower right takes
    // -hy.
    const eng::Vec2 a = w.camera.WorldToScreenPoint({c.x - hx, c.y + hy});
    const eng::Vec2 b = w.camera.WorldToScreenPoint({c.x + hx, c.y - hy});
    return Box({a.x, a.y, b.x - a.x, b.y - a.y});
}

// The callbacks hold `world` by reference, so it must outlive every use of the driver.
void RegisterUiDriver(Driver& driver, eng::World& world) {
    driver.AddCommand("show", [&world](const eng::Json& cmd) { return Show(world, cmd); });
    driver.AddCommand("finish", [&world](const eng::Json& cmd) { return Finish(world, cmd); });
    driver.AddStateField([&world](eng::Json& s) {
        s["ui"] = UiElements(world);
        s["board"] = BoardBox(world);
    });
}

}  // namespace app
