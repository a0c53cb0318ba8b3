// The hammer's strike effect: plays once per spawn, then settles the booster and returns to the pool.
#include "play/FxHammer.h"

#include "engine/SkeletonAnim.h"
#include "engine/World.h"
#include "play/GameplayControl.h"
#include "play/TopAdsbar.h"

namespace game {

void FxHammer::OnEnable() {
    done_ = false;
    auto* anim = gameObject()->GetComponent<eng::SkeletonAnim>();
    eng::TrackEntry* e = anim ? anim->SetAnimation(0, AnimationName, false) : nullptr;
    if (e)
        e->onComplete = [this](eng::TrackEntry&) { OnAnimationComplete(); };
    else
        Invoke("FxHammerEnd", FallbackSeconds, [this] { OnAnimationComplete(); });
}

void FxHammer::OnDisable() {
    CancelInvoke();
}

void FxHammer::OnAnimationComplete() {
    if (done_) return;
    done_ = true;
    if (GameplayControl* gc = GameplayControl::instance; gc && gc->ActiveBooster.Count() > 0)
        gc->ActiveBooster.Invoke();
    if (TopAdsbar::instance) TopAdsbar::instance->ResetBooster();
    // Not from inside the animation's own callback: the pool hides the object on the next frame.
    eng::GameObject* self = gameObject();
    Invoke("FxHammerDespawn", 0.f, [self] {
        if (self->world().pool().IsSpawned(self)) self->world().pool().Despawn(self);
    });
}

}  // namespace game
