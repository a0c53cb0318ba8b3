// The rate prompt: rate now, later, or close; each holds the prompt back for a number of app starts.
#pragma once
#include "engine/Component.h"

namespace eng {
class Animator;
}

namespace game {

class RateControl : public eng::Component {
  public:
    /// App starts the prompt stays away after Rate or Later, and after closing it.
    static constexpr int kHoldBackRated = 1000;
    static constexpr int kHoldBackClosed = 10;

    /// The popup's animator (found among its children; state "RatePopup").
    eng::Animator* ani = nullptr;

    void Awake() override;
    void OnEnable() override;

    void Rate();
    void Later();
    void CloseRate();

  private:
    void HoldBack(int appStarts);
};

}  // namespace game
