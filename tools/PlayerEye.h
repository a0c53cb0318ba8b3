// What a player sees that the layout rules do not: buttons big enough for a thumb, popups drawn whole,
// the top bar telling the level in play, board cells that never turn into black or empty squares.
#pragma once
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/ContentCodes.h"
#include "engine/DrawList.h"
#include "engine/Json.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "screens/ScreenFit.h"

namespace eye {

/// 48 dp on the 1080-wide design: a round or square button at least this wide and tall.
constexpr float kMinButton = 130.f;
/// A pill (clearly wider than tall) may be this low, and no narrower than a round button.
constexpr float kMinPillHeight = 110.f;

inline std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

/// Every shown button of the `ui` list is at least 48 dp, in pixels of this screen (the design's size
/// times the scale that fits it inside the screen).
inline std::vector<std::string> ButtonSizeProblems(const eng::Json& ui, const std::string& where,
                                                   float scale) {
    std::vector<std::string> problems;
    for (const eng::Json& e : ui) {
        if (e["kind"] != "button") continue;
        const float w = e["rect"][2].get<float>() / scale, h = e["rect"][3].get<float>() / scale;
        // Half a unit of rounding in the listing's boxes.
        const bool pill = w > h * 1.25f;
        const bool ok = pill ? (h >= kMinPillHeight - 0.5f && w >= kMinButton - 0.5f)
                             : (w >= kMinButton - 0.5f && h >= kMinButton - 0.5f);
        if (!ok)
            problems.push_back(where + ": button under 48 dp: " + e["name"].get<std::string>() + " " +
                               Num(w) + "x" + Num(h) + " design units (" + (pill ? "pill" : "round") + ")");
    }
    return problems;
}

/// A popup on show has its card drawn whole: opaque and at the size it was designed at (its open
/// animation over). A card is any shown picture on a panel sprite ("panel_small", "panel_popup" ...).
inline std::vector<std::string> PanelProblems(eng::World& w, const std::string& where) {
    std::vector<std::string> problems;
    const float scale = game::ScreenFit::CanvasScale(w);
    std::vector<eng::GameObject*> todo = w.Roots();
    while (!todo.empty()) {
        eng::GameObject* card = todo.back();
        todo.pop_back();
        if (!card->activeSelf()) continue;
        todo.insert(todo.end(), card->children().begin(), card->children().end());
        auto* img = card->GetComponent<eng::Image>();
        auto* rt = card->GetComponent<eng::RectTransform>();
        if (!img || !rt || !img->isActiveAndEnabled() || img->sprite.rfind("panel_", 0) != 0) continue;
        const eng::Rect drawn = w.UiScreenRect(card);
        const eng::Vec2 design = rt->RectSize();
        const float dw = design.x * scale, dh = design.y * scale;
        const std::string what =
            where + ": " + (card->parent() ? card->parent()->name + "/" : std::string()) + card->name;
        if (img->color.a < 0.98f)
            problems.push_back(what + ": card not drawn whole (opacity " + Num(img->color.a * 100) + "%)");
        if (std::fabs(drawn.w - dw) > dw * 0.03f || std::fabs(drawn.h - dh) > dh * 0.03f)
            problems.push_back(what + ": card at " + Num(drawn.w) + "x" + Num(drawn.h) + " px, designed " +
                               Num(dw) + "x" + Num(dh));
    }
    return problems;
}

/// The screen box of each board cell that is part of the board (holes left out), with its position.
struct CellBox {
    int x = 0, y = 0;
    SDL_Rect box{};
};

inline std::vector<CellBox> BoardCells(const eng::World& w) {
    std::vector<CellBox> out;
    const game::GameplayControl* gc = game::GameplayControl::instance;
    if (!gc) return out;
    for (const game::Grid* g : gc->ListAllGrids) {
        if (!g || g->TypeId == game::Code::Hole || !g->gameObject()->activeInHierarchy()) continue;
        const eng::Vec3 c = g->gameObject()->position();
        const eng::Vec3 s = g->gameObject()->lossyScale();
        const eng::Vec2 a =
            w.camera.WorldToScreenPoint({c.x - 0.5f * std::fabs(s.x), c.y + 0.5f * std::fabs(s.y)});
        const eng::Vec2 b =
            w.camera.WorldToScreenPoint({c.x + 0.5f * std::fabs(s.x), c.y - 0.5f * std::fabs(s.y)});
        out.push_back({g->X, g->Y,
                       SDL_Rect{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                                static_cast<int>(b.y - a.y)}});
    }
    return out;
}

/// The middle of a cell (its inner 60%), where the block or the empty inset is, away from the gaps.
inline SDL_Rect Inner(const SDL_Rect& r) {
    return {r.x + r.w / 5, r.y + r.h / 5, r.w * 3 / 5, r.h * 3 / 5};
}

/// A cell drawn as a black square: nearly all of its middle is black.
inline bool DrawnBlack(SDL_Surface* s, const SDL_Rect& cell) {
    const SDL_Rect in = Inner(cell);
    long dark = 0, all = 0;
    for (int y = std::max(0, in.y); y < std::min(s->h, in.y + in.h); ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = std::max(0, in.x); x < std::min(s->w, in.x + in.w); ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(row[x], s->format, &r, &g, &b);
            ++all;
            if (std::max({r, g, b}) <= 20) ++dark;
        }
    }
    return all > 0 && dark * 10 >= all * 9;
}

/// A cell drawn fully transparent: no picture of the frame covers most of its middle visibly (not even
/// the empty inset), so the board shows a hole where a cell is.
inline bool DrawnTransparent(const eng::DrawList& list, const SDL_Rect& cell) {
    const SDL_Rect in = Inner(cell);
    for (const eng::DrawCmd& c : list.cmds) {
        if (c.kind != eng::DrawCmd::Kind::Sprite || c.color.a < 0.15f) continue;
        const float w = std::fabs(c.w), h = std::fabs(c.h);
        const float l = std::max(c.cx - w / 2, static_cast<float>(in.x));
        const float r = std::min(c.cx + w / 2, static_cast<float>(in.x + in.w));
        const float t = std::max(c.cy - h / 2, static_cast<float>(in.y));
        const float b = std::min(c.cy + h / 2, static_cast<float>(in.y + in.h));
        if (r > l && b > t && (r - l) * (b - t) >= 0.8f * static_cast<float>(in.w * in.h)) return false;
    }
    return true;
}

}  // namespace eye
