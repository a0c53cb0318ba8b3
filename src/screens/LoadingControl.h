// The loader: reads the piece tables, starts the save load, counts the app start and decides how many modes
// are offered.
#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

/// Made in "main_menu" once per run; it survives scene loads and a later copy removes itself.
class LoadingControl : public eng::Component {
  public:
    static LoadingControl* Ins;
    /// Storage key of the rate-prompt countdown (lowered by one at every app start).
    static constexpr const char* kRatePopupActive = "ratePopupActive";
    /// Longest wait for the remote settings before the number of modes is decided.
    static constexpr double kModeWaitSeconds = 5.0;

    /// Reads the three weight tables and the shapes, builds the catalogue, starts the save load.
    void Awake() override;
    /// Counts the start, shows the banner and starts the mode routine (once per run).
    void Start() override;
    void OnDestroy() override;

    /// Waits for the remote settings (at most kModeWaitSeconds), then sets NumberModeOpen and counts
    /// down "ratePopupActive".
    eng::Routine ModeRoutine();
    /// The mode routine has made its decision.
    bool IsModeDecided() const { return modeDecided_; }

    static void ResetStatics() { Ins = nullptr; }

  private:
    bool modeDecided_ = false;
};

}  // namespace game
