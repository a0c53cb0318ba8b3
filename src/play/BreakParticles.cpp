// Break particles: each burst scatters the squares outward, shrinking and fading.
#include "play/BreakParticles.h"

#include <cmath>

#include "engine/Renderers.h"
#include "engine/World.h"

namespace game {

// Starts a new burst whenever the object is enabled: each particle is put near the centre with a
// random direction, distance and size, then moved, shrunk and faded by tweens. The stored end time
// tells the next burst whether old tweens may still be running.
void BreakParticles::OnEnable() {
    eng::TweenManager& tw = world().tweens();
    // A burst taken back early and shown again must not fight its last flight.
    const bool stillFlying = world().time.time < flyingUntil_;
    // The factor 1.2 lies above the longest random flight factor, 1.15: at 0.45 s that is 0.54 s
    // against about 0.52 s.
    flyingUntil_ = world().time.time + duration * 1.2;
    for (size_t i = 0; i < particles.size(); ++i) {
        eng::GameObject* p = particles[i];
        if (stillFlying) tw.Kill(p);
        auto* sr = p->GetComponent<eng::SpriteRenderer>();
        if (!sr) continue;
        const bool spark = i % 3 == 2;
        // Also undoes the fade of the previous burst.
        sr->color = spark ? eng::Color::Lerp(tint, eng::Color::White(), 0.6f) : tint;
        const float angle = rng_.Range(0.f, 6.2831853f);
        const float dist = rng_.Range(0.45f, 1.25f);
        const float s = spark ? rng_.Range(0.5f, 0.8f) : rng_.Range(0.35f, 0.6f);
        p->localPosition = {rng_.Range(-0.2f, 0.2f), rng_.Range(-0.2f, 0.2f), 0};
        p->localScale = {s, s, 1};
        p->localRotation = rng_.Range(0.f, 90.f);
        const eng::Vec3 to{p->localPosition.x + std::cos(angle) * dist,
                           p->localPosition.y + std::sin(angle) * dist, 0};
        const float d = duration * rng_.Range(0.8f, 1.15f);
        tw.DOLocalMove(p, to, d);
        tw.DOScale(p, eng::Vec3{s * 0.2f, s * 0.2f, 1}, d).SetEase(eng::Ease::InCubic);
        // Waiting 0.4 d and fading for 0.6 d ends together with the move.
        tw.DOFade(p, 0, d * 0.6f).SetDelay(d * 0.4f).SetEase(eng::Ease::Linear);
    }
}

}  // namespace game
