// The booster bar of Challenge levels: it drains as score is earned and then offers a booster.
#pragma once
#include "engine/Component.h"

namespace game {

class TopAdsbar : public eng::Component {
  public:
    static TopAdsbar* instance;

    /// Score still to earn before the booster is offered, and the amount the bar started from.
    float ValueBarAds = 0;
    float MaxScoreAds = 2000;
    /// Which amount of the sequence comes next; a level start sets it to -1.
    int Count = -1;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void SetTypeBooster(int typeBooster);
    /// Offers the booster when the bar is empty.
    void ActiveBooster();
    void ButtonBooster();
    void SetActionBooster();
    void ResetBooster();

    static void ResetStatics() { instance = nullptr; }
};

}  // namespace game
