// The collection flight: pop, in-back dash to the icon while shrinking back, landing with bounce and star.
#include "play/FxFlight.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "play/GameplayControl.h"
#include "play/PlayServices.h"

namespace game::FxFlight {
namespace {

constexpr float kPopScale = 1.3f;
constexpr float kPopSeconds = 0.3f;

void Land(eng::GameObject* go, Plan p) {
    if (!go->activeInHierarchy()) return;
    if (p.counts) {
        CelebrateAt(p.icon);
        // The counter rose when the flight began; the text catches up now, and may start the win.
        PlayServices::RefreshQuestTexts();
    }
    go->world().pool().Despawn(go);
}

void Dash(eng::GameObject* go, Plan p) {
    if (!go->activeInHierarchy()) return;
    eng::TweenManager& tw = go->world().tweens();
    const eng::Vec3 to = p.icon ? p.icon->position() : go->position();
    tw.DOScale(go, p.scale, p.seconds);
    // In-back: a short pull away from the icon, then a fast approach.
    tw.DOMove(go, to, p.seconds).SetEase(eng::Ease::InBack).OnComplete([go, p] { Land(go, p); });
}

}  // namespace

void Start(eng::GameObject* go, const Plan& plan) {
    if (!go) return;
    eng::TweenManager& tw = go->world().tweens();
    tw.Kill(go);
    go->localScale = plan.scale;
    if (plan.pop == Pop::None) {
        Dash(go, plan);
        return;
    }
    if (plan.pop == Pop::WithSound) PlayServices::PlaySound("UiStar");
    const Plan p = plan;
    tw.DOScale(go, plan.scale * kPopScale, kPopSeconds).OnComplete([go, p] { Dash(go, p); });
}

void CelebrateAt(eng::GameObject* icon) {
    PlayServices::PlaySound("EatGoal");
    if (GameplayControl* gc = GameplayControl::instance) gc->PlayQuestIconCollected(icon, true);
}

void Credit(int GameplayControl::*counter) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    ++(gc->*counter);
    gc->CheckWin();
}

eng::GameObject* Icon(eng::GameObject* GameplayControl::*icon) {
    return GameplayControl::instance ? GameplayControl::instance->*icon : nullptr;
}

eng::GameObject* SpawnFx(eng::GameObject* near, const std::string& templ, eng::Vec3 at) {
    if (!near || templ.empty()) return nullptr;
    eng::Pool& pool = near->world().pool();
    if (!pool.HasTemplate(templ)) return nullptr;
    return pool.Spawn(templ, at, 0);
}

}  // namespace game::FxFlight
