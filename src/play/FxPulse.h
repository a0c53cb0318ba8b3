// A one-shot look for pooled effects: every time the object is shown it grows, fades and turns once.
#pragma once
#include "engine/Component.h"
#include "engine/Tween.h"

namespace game {

/// Scale and alpha are tweened from the `from` values to the `to` values over `duration` seconds after
/// `delay`; `spin` degrees are added to the rotation on the way. Alpha reaches the object's sprite
/// renderer and its image alike, so one effect reads in the world and inside the interface.
class FxPulse : public eng::Component {
  public:
    float fromScale = 0.5f, toScale = 1.2f;
    float fromAlpha = 1.f, toAlpha = 0.f;
    float duration = 0.4f;
    float delay = 0.f;
    float spin = 0.f;
    eng::Ease ease = eng::Ease::OutQuad;

    void Awake() override;
    void OnEnable() override;

  private:
    void SetAlpha(float a);
    float restRotation_ = 0;
};

}  // namespace game
