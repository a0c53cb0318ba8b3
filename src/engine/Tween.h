// Tweens: move, move one axis, scale, rotate, fade; eases; completion callbacks; kill by object or all.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace eng {

class GameObject;
class Component;

enum class Ease : uint8_t { Linear, InCubic, InBack, OutQuad };
float Evaluate(Ease e, float t);

class Tween {
  public:
    Tween& SetEase(Ease e) {
        ease = e;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        onComplete = std::move(fn);
        return *this;
    }
    Tween& SetDelay(float d) {
        delay = d;
        return *this;
    }
    bool IsActive() const { return !killed && !completed; }

    // internals, used by TweenManager
    GameObject* target = nullptr;
    float duration = 0, elapsed = 0, delay = 0;
    Ease ease = Ease::OutQuad;
    bool useUnscaled = false, killed = false, completed = false, started = false;
    std::function<void()> onStart;     ///< captures start values when the tween begins
    std::function<void(float)> apply;  ///< eased progress 0..1
    std::function<void()> onComplete;
};

class TweenManager {
  public:
    /// World position to `to`.
    Tween& DOMove(GameObject* obj, Vec3 to, float duration);
    Tween& DOMoveX(GameObject* obj, float to, float duration);
    Tween& DOMoveY(GameObject* obj, float to, float duration);
    Tween& DOLocalMove(GameObject* obj, Vec3 to, float duration);
    Tween& DOScale(GameObject* obj, Vec3 to, float duration);
    Tween& DOScale(GameObject* obj, float to, float duration) {
        return DOScale(obj, Vec3{to, to, to}, duration);
    }
    /// World rotation about z, degrees.
    Tween& DORotate(GameObject* obj, float toDeg, float duration);
    /// Alpha of the object's sprite renderer, image or text (whichever it has).
    Tween& DOFade(GameObject* obj, float toAlpha, float duration);
    /// A plain value tween (count-ups, bars).
    Tween& DOValue(GameObject* owner, float from, float to, float duration, std::function<void(float)> set);
    /// Kills the tweens of an object; complete=true jumps them to the end first (and calls back).
    int Kill(GameObject* obj, bool complete = false);
    void KillAll();
    void Tick(float scaledDt, float unscaledDt);

  private:
    Tween& Add(GameObject* obj, float duration);
    std::vector<std::unique_ptr<Tween>> tweens_;
    /// How many of tweens_ (finished ones too, until they are dropped) each object has: destroying an
    /// object without tweens costs nothing.
    std::unordered_map<const GameObject*, int> perTarget_;
};

}  // namespace eng
