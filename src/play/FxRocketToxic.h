// The toxic rocket flight: it turns a bare block grey for a few moves.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class GameObject;
}  // namespace eng

namespace game {

/// The toxic rocket: flies to a plain block and turns it into a grey block for a few moves.
class FxRocketToxic : public eng::Component {
  public:
    float Speed = 0.5f;
    eng::Vec3 _scale{1, 1, 1};

    void Awake() override;
    void Init();
    void InitTipLoading(eng::GameObject* bubbleBig);
    static float GetAngle(const eng::GameObject* t, eng::Vec3 target);
};

}  // namespace game
