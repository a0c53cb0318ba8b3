// Pool templates of the item effects: the collection flights, rockets, exit markers, breaks, blasts, flashes,
// the star at a quest icon and the moves/seconds indicator effects, one per name the registry holds.
#include "scenes/FxLayout.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/SkeletonAnim.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/BreakParticles.h"
#include "play/CollectFx.h"
#include "play/FxPulse.h"

namespace game {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using eng::World;

// Drawing layers. Flights go above the interface canvas (drawn at 100) so they reach the top bar's icons.
constexpr int kLayerMarker = 4;
constexpr int kLayerBurst = 8;
constexpr int kLayerBlast = 9;
constexpr int kLayerFlight = 150;
constexpr int kLayerStar = 160;

using Factory = std::function<GameObject*(World&, const std::string&)>;

GameObject* Root(World& w, const std::string& name) {
    GameObject* g = w.CreateObject(name);
    g->SetActive(false);  // the pool shows it; components wake then, with their fields in place
    return g;
}

eng::SpriteRenderer* Sprite(GameObject* g, const std::string& sprite, float size, int order,
                            Color tint = Color::White()) {
    auto* sr = g->AddComponent<eng::SpriteRenderer>();
    sr->sprite = sprite;
    sr->size = {size, size};
    sr->sortingOrder = order;
    sr->color = tint;
    return sr;
}

GameObject* Child(World& w, const std::string& name, GameObject* parent, eng::Vec3 at = {}) {
    GameObject* g = w.CreateObject(name, parent);
    g->localPosition = at;
    return g;
}

void AddAutoDespawn(GameObject* g, float seconds) {
    g->AddComponent<AutoDespawn>()->Time = seconds;
}

FxPulse* Pulse(GameObject* g, float fromScale, float toScale, float fromAlpha, float toAlpha, float seconds,
               float delay = 0) {
    auto* p = g->AddComponent<FxPulse>();
    p->fromScale = fromScale;
    p->toScale = toScale;
    p->fromAlpha = fromAlpha;
    p->toAlpha = toAlpha;
    p->duration = seconds;
    p->delay = delay;
    return p;
}

// ---------------------------------------------------------------- collection flights

/// A picture of the collected thing carrying its flight component.
template <class Fx>
Factory Collect(std::string sprite, float size = 0.9f) {
    return [sprite, size](World& w, const std::string& name) {
        GameObject* g = Root(w, name);
        Sprite(g, sprite, size, kLayerFlight);
        g->AddComponent<Fx>();
        return g;
    };
}

GameObject* MakeFxBubble(World& w, const std::string& name) {
    GameObject* g = Root(w, name);
    auto* sk = g->AddComponent<eng::SkeletonAnim>();
    sk->skeleton = FreedDogLook("kitten_free_0");
    if (sk->renderer()) {
        sk->renderer()->sortingOrder = kLayerFlight;
        sk->renderer()->size = {0.95f, 0.95f};
    }
    g->AddComponent<FxBubble>()->SkeletonAnimation = sk;
    return g;
}

GameObject* MakeFxGhost(World& w, const std::string& name) {
    GameObject* g = Root(w, name);
    Sprite(g, "ghost", 0.95f, kLayerFlight);
    auto* fx = g->AddComponent<FxGhost>();
    fx->Speed = 0.35f;
    fx->Speed2 = 0.8f;
    return g;
}

/// A rocket: the picture leans up-right, so its visual is turned to point along the object's y axis, the
/// heading the flight steers by; a small flame trails behind.
template <class Fx>
Factory Rocket(std::string sprite, unsigned flame) {
    return [sprite, flame](World& w, const std::string& name) {
        GameObject* g = Root(w, name);
        GameObject* trail = Child(w, "Flame", g, {0, -0.42f, 0});
        Sprite(trail, "particle_spark", 0.5f, kLayerFlight, Color::Hex(flame, 0.9f));
        GameObject* visual = Child(w, "Visual", g);
        visual->localRotation = 45.f;
        Sprite(visual, sprite, 0.9f, kLayerFlight + 1);
        g->AddComponent<Fx>();
        return g;
    };
}

// ---------------------------------------------------------------- markers, breaks, blasts, flashes

/// An exit marker sitting on the cell's lower (falling fruit) or upper (balloons) edge.
Factory ExitMarker(std::string sprite, float edge) {
    return [sprite, edge](World& w, const std::string& name) {
        GameObject* g = Root(w, name);
        GameObject* v = Child(w, "Arrow", g, {0, edge, 0});
        Sprite(v, sprite, 0.6f, kLayerMarker);
        return g;
    };
}

/// A short burst of tinted squares and sparks with a soft flash at its heart, gone by itself.
Factory Burst(unsigned hue, int count = 9, const std::string& piece = "particle_square") {
    return [hue, count, piece](World& w, const std::string& name) {
        GameObject* g = Root(w, name);
        GameObject* flash = Child(w, "Flash", g);
        Sprite(flash, "fx_flash", 1.2f, kLayerBurst - 1, Color::Hex(hue, 0.8f));
        Pulse(flash, 0.5f, 1.3f, 0.85f, 0.f, 0.28f);
        auto* fx = g->AddComponent<BreakParticles>();
        fx->tint = Color::Hex(hue);
        for (int i = 0; i < count; ++i) {
            GameObject* p = Child(w, "Particle", g);
            Sprite(p, i % 3 == 2 ? "particle_spark" : piece, 1.f, kLayerBurst);
            fx->particles.push_back(p);
        }
        AddAutoDespawn(g, 1.f);
        return g;
    };
}

/// A glowing ring that opens and fades (spawn flashes, blasts' shock waves).
Factory Ring(unsigned hue, float from, float to, float seconds, float size = 1.f) {
    return [=](World& w, const std::string& name) {
        GameObject* g = Root(w, name);
        GameObject* ring = Child(w, "Ring", g);
        Sprite(ring, "fx_ring", size, kLayerBlast, Color::Hex(hue));
        Pulse(ring, from, to, 1.f, 0.f, seconds);
        GameObject* flash = Child(w, "Flash", g);
        Sprite(flash, "fx_flash", size, kLayerBlast - 1, Color::Hex(hue, 0.7f));
        Pulse(flash, from * 0.8f, to * 0.7f, 0.8f, 0.f, seconds * 0.7f);
        AddAutoDespawn(g, seconds + 0.3f);
        return g;
    };
}

/// The cross bomb's blast: a flash along its row and its column, with a ring at the centre.
GameObject* MakeCrossBlast(World& w, const std::string& name) {
    GameObject* g = Root(w, name);
    const unsigned hue = 0xFFB347;
    for (int i = 0; i < 2; ++i) {
        GameObject* bar = Child(w, i ? "BeamV" : "BeamH", g);
        auto* sr = Sprite(bar, "fx_flash", 1.f, kLayerBlast, Color::Hex(hue, 0.9f));
        sr->size = i ? Vec2{1.1f, 11.f} : Vec2{11.f, 1.1f};
        Pulse(bar, 0.6f, 1.05f, 0.95f, 0.f, 0.45f);
    }
    GameObject* ring = Child(w, "Ring", g);
    Sprite(ring, "fx_ring", 1.2f, kLayerBlast + 1, Color::Hex(0xFFF1C2));
    Pulse(ring, 0.3f, 1.6f, 1.f, 0.f, 0.4f);
    AddAutoDespawn(g, 0.8f);
    return g;
}

/// The star burst at a quest icon when something lands on it.
GameObject* MakeStarBurst(World& w, const std::string& name) {
    GameObject* g = Root(w, name);
    GameObject* flash = Child(w, "Flash", g);
    Sprite(flash, "fx_flash", 1.4f, kLayerStar - 1, Color::Hex(0xFFE27A, 0.9f));
    Pulse(flash, 0.4f, 1.2f, 0.9f, 0.f, 0.35f);
    GameObject* star = Child(w, "Star", g);
    Sprite(star, "icon_star", 0.8f, kLayerStar + 1);
    Pulse(star, 0.3f, 1.1f, 1.f, 0.f, 0.45f)->spin = 90.f;
    auto* fx = g->AddComponent<BreakParticles>();
    fx->tint = Color::Hex(0xFFD54A);
    fx->duration = 0.5f;
    for (int i = 0; i < 8; ++i) {
        GameObject* p = Child(w, "Particle", g);
        Sprite(p, i % 3 == 2 ? "particle_spark" : "particle_star", 1.f, kLayerStar);
        fx->particles.push_back(p);
    }
    AddAutoDespawn(g, 1.f);
    return g;
}

/// An effect of the moves/seconds indicator: it may be spawned inside the top bar (as the indicator's
/// child) or in the world at its place, so it carries a picture for each and shows whichever applies.
Factory IndicatorRing(unsigned hue, float seconds, int repeats) {
    return [=](World& w, const std::string& name) {
        GameObject* g = Root(w, name);
        auto* rt = g->AddComponent<eng::RectTransform>();
        rt->sizeDelta = {230, 230};
        rt->SetAnchoredPosition({0, 0});
        auto* img = g->AddComponent<eng::Image>();
        img->sprite = "fx_ring";
        img->color = Color::Hex(hue);
        img->raycastTarget = false;
        Sprite(g, "fx_ring", 2.3f, kLayerStar, Color::Hex(hue));
        Pulse(g, 0.5f, 1.4f, 1.f, 0.f, seconds / static_cast<float>(repeats));
        AddAutoDespawn(g, seconds);
        return g;
    };
}

/// A booster's picture that pops at the cell and fades.
Factory BoosterPop(std::string sprite, float spin) {
    return [sprite, spin](World& w, const std::string& name) {
        GameObject* g = Root(w, name);
        GameObject* v = Child(w, "Visual", g);
        Sprite(v, sprite, 1.2f, kLayerFlight);
        Pulse(v, 0.6f, 1.3f, 1.f, 0.f, 0.6f)->spin = spin;
        GameObject* ring = Child(w, "Ring", g);
        Sprite(ring, "fx_ring", 1.4f, kLayerBlast, Color::Hex(0xFFE9A8));
        Pulse(ring, 0.3f, 2.2f, 1.f, 0.f, 0.5f);
        AddAutoDespawn(g, 0.9f);
        return g;
    };
}

// ---------------------------------------------------------------- the registry's names

struct Entry {
    std::string BlockColorDefine::*name;
    Factory make;
};

std::vector<Entry> Entries() {
    using R = BlockColorDefine;
    return {
        // Collection flights (the iron box and ice effects sit on templates of their own names).
        {&R::FxIceNormal, Collect<FxIce>("ice_3")},
        {&R::FxBoxIron, Collect<FxIronBox>("box_iron_1")},
        {&R::FxBubble, MakeFxBubble},
        {&R::FxBubbleBig, Collect<FxBubbleBig>("big_bubble_1")},
        {&R::FxCakeCream, Collect<FxCakeCream>("cake_4", 0.8f)},
        {&R::FxGhost, MakeFxGhost},
        {&R::FxFruitWaterMelon, Collect<FxFruitWaterMelon>("watermelon")},
        {&R::FxChainIron, Collect<FxChainIron>("chain")},
        {&R::FxBrick, Collect<FxBrick>("brick_1")},
        {&R::FxBalloon, Collect<FxBalloon>("balloon")},
        {&R::FxBoxRed, Collect<FxBoxRed>("red_box")},
        {&R::FxBoxYellow, Collect<FxBoxYellow>("yellow_box")},
        {&R::FxBoxBlue, Collect<FxBoxBlue>("blue_box")},
        // Exit markers.
        {&R::DestroyItemFall, ExitMarker("exit_down", -0.5f)},
        {&R::DestroyItemFly, ExitMarker("exit_up", 0.5f)},
        // Blasts, rockets and spawn flashes.
        {&R::FxBoomSp1, MakeCrossBlast},
        {&R::FxBoomSp2, Ring(0xFF8A3D, 0.4f, 3.4f, 0.5f)},
        {&R::FxBoomIce, Ring(0xA8ECFF, 0.4f, 3.4f, 0.5f)},
        {&R::FxSpawnItem, Ring(0xE9E1FF, 0.3f, 1.2f, 0.35f)},
        {&R::FxSpawnBoxColor, Ring(0xFFE27A, 0.3f, 1.3f, 0.4f)},
        {&R::FxRocket, Rocket<FxRocket>("rocket", 0xFFB23D)},
        {&R::FxRocketToxic, Rocket<FxRocketToxic>("toxic_rocket", 0x9BFF5A)},
        // Breaks.
        {&R::FxBreakBubble, Burst(0xBDE8FF, 10, "particle_spark")},
        {&R::FxBreakBoxIron, Burst(0x9AA3B5)},
        {&R::FxBreakBoxIronBorder, Burst(0x6E7687, 6)},
        {&R::FxBreakTree, Burst(0x9C6B3E)},
        {&R::FxBreakIce, Burst(0xB8F0FF, 10)},
        {&R::FxBreakGhost, Burst(0xE6DEFF, 9, "particle_spark")},
        {&R::FxBreakBoxRandom, Burst(0xB45CFF, 10, "particle_star")},
        {&R::FxBreakBoxCotton, Burst(0xF4F1EA, 10)},
        {&R::FxBreakChocolate, Burst(0x6B3F22)},
        {&R::FxBreakBlockTime, Burst(0xFFB23D)},
        {&R::FxBreakBalloon, Burst(0xFF6FA8, 9, "particle_spark")},
        {&R::FxBreakBubbleBig, Burst(0x9FD8FF, 12, "particle_spark")},
        {&R::FxBreakCakeCream1, Burst(0xFFE6C7)},
        {&R::FxBreakCakeCream2, Burst(0xFFC9DD)},
        {&R::FxBreakCakeCream3, Burst(0xFF9EC4)},
        {&R::FxBreakCakeCream4, Burst(0xFF7FB0, 12)},
        {&R::FxBreakRocket, Burst(0xFF5A3C, 10, "particle_spark")},
        {&R::FxBreakChainIron, Burst(0xB8BEC9)},
        {&R::FxBreakBrick, Burst(0xC8553D)},
        {&R::FxBreakEmptyBall, Burst(0xDDE3F0)},
        {&R::FxBreakBoxRed, Burst(0xFF4D5E)},
        {&R::FxBreakBoxYellow, Burst(0xFFD93D)},
        {&R::FxBreakBoxBlue, Burst(0x4A7BFF)},
        {&R::FxBreakRocketToxic, Burst(0x7CFF4F, 10, "particle_spark")},
        {&R::FxBreakBombToxic, Burst(0x8BE04A, 12)},
        {&R::FxBlockGreyToNormal, Ring(0xC0C4CC, 0.3f, 1.1f, 0.35f)},
        // Boosters.
        {&R::FxBoosterBomb, BoosterPop("booster_bomb", 0)},
        {&R::FxBoosterHammer, BoosterPop("booster_hammer", -60)},
        {&R::FxHammer, BoosterPop("booster_hammer", -60)},
        {&R::FxBoosterTnt, BoosterPop("booster_tnt", 0)},
        // The quest icon's star and the indicator effects.
        {&R::FxStarActionPhase, MakeStarBurst},
        {&R::FxTimeMove, IndicatorRing(0xFFFFFF, 0.6f, 1)},
        {&R::FxWarningTimeMoveEnd, IndicatorRing(0xFF5A5A, 1.2f, 1)},
    };
}

}  // namespace

void RegisterFxTemplates(eng::World& w) {
    // The names come from the registry as it stands now (the scene's, or the shipped one when the scene has
    // none yet), so a renamed effect keeps its template.
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    std::set<std::string> done;
    for (const Entry& e : Entries()) {
        const std::string& name = reg->*e.name;
        if (name.empty() || !done.insert(name).second) continue;
        const Factory make = e.make;
        w.pool().RegisterTemplate(name, [make, name](World& world) { return make(world, name); });
    }
}

}  // namespace game
