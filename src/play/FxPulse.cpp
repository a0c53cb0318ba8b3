// Effect pulse: restart the grow-fade-turn tween whenever the pool shows the object again.
#include "play/FxPulse.h"

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace game {

// The rest rotation is read once here, not in OnEnable, because a run cut short in mid-turn leaves
// the object tilted and the next start would build on that tilt.
void FxPulse::Awake() {
    restRotation_ = gameObject()->localRotation;
}

void FxPulse::OnEnable() {
    eng::GameObject* go = gameObject();
    eng::TweenManager& tw = world().tweens();
    // Tweens left from an interrupted run would keep writing scale and alpha over the values set
    // below.
    tw.Kill(go);
    go->localScale = {fromScale, fromScale, 1};
    go->localRotation = restRotation_;
    SetAlpha(fromAlpha);
    tw.DOScale(go, eng::Vec3{toScale, toScale, 1}, duration).SetDelay(delay).SetEase(ease);
    tw.DOValue(go, fromAlpha, toAlpha, duration, [this](float a) { SetAlpha(a); })
        .SetDelay(delay)
        .SetEase(ease);
    // No ease is set here, so the turn does not follow `ease`. A rest of 30 with a spin of 90 ends
    // at 120.
    if (spin != 0.f) {
        const float start = restRotation_;
        tw.DOValue(go, 0, spin, duration, [go, start](float r) {
              go->localRotation = start + r;
          }).SetDelay(delay);
    }
}

void FxPulse::SetAlpha(float a) {
    if (auto* sr = gameObject()->GetComponent<eng::SpriteRenderer>()) sr->color.a = a;
    if (auto* img = gameObject()->GetComponent<eng::Image>()) img->color.a = a;
}

}  // namespace game
