// The statistics screen: Classic, daily and Challenge figures and a bar chart of the last 30 scores.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "engine/Component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

class StatsPanelController : public eng::Component {
  public:
    Lang lang = Lang::Eng;
    /// The value texts by figure name ("classicGames", "dailyStreak", ...).
    std::map<std::string, eng::Text*> Values;
    eng::Text* TxtMostTries = nullptr;
    eng::Text* TxtChartMax = nullptr;
    eng::Text* TxtChartEmpty = nullptr;
    /// 30 bars, oldest first; the chart area's height in canvas units.
    std::vector<eng::Image*> Bars;
    float ChartHeight = 300;

    /// Fills every figure when shown.
    void OnEnable() override;
    void Refresh();
    void BtnCloseStats();
};

}  // namespace game
