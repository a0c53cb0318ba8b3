// What every quest's collection effect shares: the scale it was built with, the counting flight to its
// kind's icon and the silent tips flight. Each named effect (FxIce, FxBrick ...) is this with its own
// flight time, pop and start operation.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "play/FxFlight.h"
#include "play/QuestKinds.h"

namespace game {

// `_scale` is the scale the pooled object was built with, restored at every start (the flight changes it);
// a counting start raises the quest counter at once, and the icon's text follows when the effect lands.
template <QuestKind Kind>
class FxCollect : public eng::Component {
  public:
    eng::Vec3 _scale{1, 1, 1};

    void Awake() override { _scale = gameObject()->localScale; }

  protected:
    /// Credits the kind now (the win test runs at once), then flies to its icon in `seconds`.
    void Collect(float seconds, FxFlight::Pop pop) {
        CreditKind();
        FlyToIcon(seconds, pop);
    }
    /// The two halves of Collect, for an effect that changes its looks in between.
    void CreditKind();
    void FlyToIcon(float seconds, FxFlight::Pop pop);
    /// The tips and tutorial flight: no credit, no sound, landing on the animal icon.
    void FlyForTips(float seconds);
};

}  // namespace game
