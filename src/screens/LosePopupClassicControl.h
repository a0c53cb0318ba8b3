// The Classic game-over popup: the score counts up, a new best is kept, then replay becomes possible.
#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace game {

class LosePopupClassicControl : public eng::Component {
  public:
    /// Seconds before the count-up, its length, and the share of the score added per frame.
    static constexpr float kDelay = 1.f;
    static constexpr float kCountSeconds = 1.4f;
    static constexpr float kStepsPerScore = 140.f;
    /// The rate prompt is offered from this app start and this best score on.
    static constexpr int kRateMinOpenApp = 3;
    static constexpr int kRateMinHighScore = 600;

    eng::Text* tScore = nullptr;
    eng::Text* tBest = nullptr;
    /// "New best!", shown once the count-up ends on a score above the old best.
    eng::GameObject* NewBest = nullptr;
    /// The cup (animations "1" and "2" are states of this animator).
    eng::Animator* Cup = nullptr;
    /// The replay button object (with its own animator).
    eng::GameObject* ButtonPlay = nullptr;
    /// The counted-up score on show.
    float score = 0;
    /// The best score when the popup opened.
    float _bestScoreOld = 0;
    /// The replay button works.
    bool canReplay = false;
    /// The heading: "Game over", or after a daily game whether it counted as the day's result.
    eng::Text* tHeading = nullptr;

    /// Shown: starts the count-up.
    void OnEnable() override;

    eng::Routine CountUpScore();
    /// The finished game is cleared so the next Classic game starts fresh: a new tray, an empty board,
    /// and the stored game wiped.
    void ClearGameData();

    void bPlayClick();
    void ButtonShare();
    void ButtonRate();
    void ButtonHome();
};

}  // namespace game
