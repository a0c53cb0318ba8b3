// Tween playback: eases, start values captured when a tween begins, completion and kills.
#include "engine/Tween.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Renderers.h"
#include "engine/UI.h"

namespace eng {

// Input is clamped to 0..1, and each ease maps 0 to 0 and 1 to 1, which is what lets a finished
// tween land on its target value.
float Evaluate(Ease e, float t) {
    t = Clamp01(t);
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::InBack: {
            constexpr float s = 1.70158f;
            // Goes below zero before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about
            // -0.088, so the value first backs away from its target.
            return t * t * ((s + 1) * t - s);
        }
        case Ease::OutQuad:
            return -t * (t - 2);
    }
    return t;
}

// Each tween is its own heap object, so the returned reference survives growth of tweens_; it ends
// when Tick drops the finished or killed tween. A negative duration becomes 0, which completes on
// the first step after any delay.
Tween& TweenManager::Add(GameObject* obj, float duration) {
    auto t = std::make_unique<Tween>();
    t->target = obj;
    t->duration = std::max(0.f, duration);
    ++perTarget_[obj];
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

// The start position is read when the tween begins, not here, so a delayed tween leaves from
// wherever the object is by then. Both lambdas share `from` through the shared_ptr.
Tween& TweenManager::DOMove(GameObject* obj, Vec3 to, float duration) {
    Tween& t = Add(obj, duration);
    auto from = std::make_shared<Vec3>();
    t.onStart = [obj, from] { *from = obj->position(); };
    t.apply = [obj, from, to](float k) { obj->SetPosition(Vec3::Lerp(*from, to, k)); };
    return t;
}

Tween& TweenManager::DOMoveX(GameObject* obj, float to, float duration) {
    Tween& t = Add(obj, duration);
    auto from = std::make_shared<float>();
    t.onStart = [obj, from] { *from = obj->position().x; };
    t.apply = [obj, from, to](float k) {
        // The position is read afresh each step and only x replaced, so a DOMoveY can run on the
        // same object at the same time.
        Vec3 p = obj->position();
        p.x = Lerp(*from, to, k);
        obj->SetPosition(p);
    };
    return t;
}

Tween& TweenManager::DOMoveY(GameObject* obj, float to, float duration) {
    Tween& t = Add(obj, duration);
    auto from = std::make_shared<float>();
    t.onStart = [obj, from] { *from = obj->position().y; };
    t.apply = [obj, from, to](float k) {
        Vec3 p = obj->position();
        p.y = Lerp(*from, to, k);
        obj->SetPosition(p);
    };
    return t;
}

Tween& TweenManager::DOLocalMove(GameObject* obj, Vec3 to, float duration) {
    Tween& t = Add(obj, duration);
    auto from = std::make_shared<Vec3>();
    t.onStart = [obj, from] { *from = obj->localPosition; };
    t.apply = [obj, from, to](float k) { obj->localPosition = Vec3::Lerp(*from, to, k); };
    return t;
}

Tween& TweenManager::DOScale(GameObject* obj, Vec3 to, float duration) {
    Tween& t = Add(obj, duration);
    auto from = std::make_shared<Vec3>();
    t.onStart = [obj, from] { *from = obj->localScale; };
    t.apply = [obj, from, to](float k) { obj->localScale = Vec3::Lerp(*from, to, k); };
    return t;
}

// Degrees are interpolated as plain numbers with no wrap-around: from 350 to 10 passes through 180
// rather than through 0.
Tween& TweenManager::DORotate(GameObject* obj, float toDeg, float duration) {
    Tween& t = Add(obj, duration);
    auto from = std::make_shared<float>();
    t.onStart = [obj, from] { *from = obj->rotation(); };
    t.apply = [obj, from, toDeg](float k) { obj->SetRotation(Lerp(*from, toDeg, k)); };
    return t;
}

Tween& TweenManager::DOFade(GameObject* obj, float toAlpha, float duration) {
    Tween& t = Add(obj, duration);
    auto from = std::make_shared<float>(1.f);
    // The component is looked up at every use instead of keeping a pointer to its alpha. The first
    // match in this order is the one faded; with no match the tween changes nothing but still runs
    // its time and calls back.
    auto alphaRef = [obj]() -> float* {
        if (auto* s = obj->GetComponent<SpriteRenderer>()) return &s->color.a;
        if (auto* i = obj->GetComponent<Image>()) return &i->color.a;
        if (auto* x = obj->GetComponent<Text>()) return &x->color.a;
        if (auto* m = obj->GetComponent<TextMesh>()) return &m->color.a;
        return nullptr;
    };
    t.onStart = [alphaRef, from] {
        if (float* a = alphaRef()) *from = *a;
    };
    t.apply = [alphaRef, from, toAlpha](float k) {
        if (float* a = alphaRef()) *a = Lerp(*from, toAlpha, k);
    };
    return t;
}

// The start value is fixed by the caller, so there is no onStart. `owner` is only the key by which
// Kill finds the tween.
Tween& TweenManager::DOValue(GameObject* owner, float from, float to, float duration,
                             std::function<void(float)> set) {
    Tween& t = Add(owner, duration);
    t.apply = [from, to, set = std::move(set)](float k) { set(Lerp(from, to, k)); };
    return t;
}

// Only marks tweens and leaves removal to Tick, so it can be called from a callback while Tick is
// walking the list. Returns how many active tweens it ended.
int TweenManager::Kill(GameObject* obj, bool complete) {
    if (!perTarget_.count(obj)) return 0;
    int n = 0;
    // By index over the tweens there are now: a completion callback may start new ones.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i].get();
        if (t->target != obj || !t->IsActive()) continue;
        ++n;
        if (complete) {
            // A tween still waiting out its delay has not captured its start values yet.
            if (!t->started && t->onStart) t->onStart();
            if (t->apply) t->apply(1.f);
            // Set before the callback, so a callback that kills the same object's tweens skips
            // this one.
            t->completed = true;
            if (t->onComplete) {
                auto cb = std::move(t->onComplete);
                cb();
            }
        } else {
            t->killed = true;
        }
    }
    return n;
}

void TweenManager::KillAll() {
    for (auto& t : tweens_) t->killed = true;
}

// Tweens added by callbacks during the pass lie beyond n and take their first step on the next
// Tick.
void TweenManager::Tick(float scaledDt, float unscaledDt) {
    // Index loop: callbacks may add tweens (the vector may grow), never remove them.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (!t->IsActive()) continue;
        const float dt = t->useUnscaled ? unscaledDt : scaledDt;
        if (t->delay > 0) {
            t->delay -= dt;
            if (t->delay > 0) continue;
        }
        if (!t->started) {
            t->started = true;
            if (t->onStart) t->onStart();
            if (t->killed) continue;
        }
        t->elapsed += dt;
        // The small tolerance keeps rounding in the summed frame times from costing an extra
        // frame.
        const bool done = t->elapsed + 1e-6f >= t->duration;
        const float k = done ? 1.f : Evaluate(t->ease, t->elapsed / std::max(t->duration, 1e-6f));
        if (t->apply) t->apply(done ? Evaluate(t->ease, 1.f) : k);
        // apply can run caller code (DOValue's setter) that kills this tween; it then ends without
        // its completion callback.
        if (done && !t->killed) {
            t->completed = true;
            if (t->onComplete) {
                auto cb = std::move(t->onComplete);
                cb();
            }
        }
    }
    // The one place tweens are removed, after all callbacks have returned. remove_if tests each
    // element exactly once, so the predicate can also keep the counts: an object with three
    // tweens, two of them ended, goes from 3 to 1 and keeps its entry.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [this](auto& t) {
                                     if (t->IsActive()) return false;
                                     auto it = perTarget_.find(t->target);
                                     if (it != perTarget_.end() && --it->second <= 0) perTarget_.erase(it);
                                     return true;
                                 }),
                  tweens_.end());
}

}  // namespace eng
