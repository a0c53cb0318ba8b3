// The home screen's daily button: the day's date, and a tick once the day's game counts.
#pragma once
#include "data/Lang.h"
#include "engine/Component.h"

namespace eng {
class Text;
}

namespace game {

class DailyHomeEntry : public eng::Component {
  public:
    static constexpr float kLostStreakNoticeSeconds = 4.f;
    Lang lang = Lang::Eng;
    eng::Text* Caption = nullptr;
    eng::GameObject* Tick = nullptr;
    eng::GameObject* PanelDaily = nullptr;

    /// A Classic or Challenge game follows when the home screen shows: the daily game is over.
    void OnEnable() override;
    /// The date and the tick; tells a streak that a missed day ended.
    void Refresh();
    void BtnDaily();
};

}  // namespace game
