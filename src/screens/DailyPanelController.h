// The daily screen: the month's calendar with each played day's score, the streak, and the way into the
// day's game, its practice games and the shared result.
#pragma once
#include <string>
#include <vector>

#include "data/Lang.h"
#include "engine/Component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

class ShareCardController;

class DailyPanelController : public eng::Component {
  public:
    /// One square of the calendar: its picture, the day's number and the day's score.
    struct Cell {
        eng::Image* back = nullptr;
        eng::Text* day = nullptr;
        eng::Text* score = nullptr;
        eng::GameObject* today = nullptr;
    };

    Lang lang = Lang::Eng;
    eng::Text* TxtMonth = nullptr;
    eng::Text* TxtStreak = nullptr;
    eng::Text* TxtNotice = nullptr;
    eng::Text* TxtPlay = nullptr;
    eng::Text* TxtDone = nullptr;
    eng::GameObject* BtnShare = nullptr;
    /// Six weeks of seven days, Monday first (mirrored on screen for right-to-left languages).
    std::vector<Cell> Cells;
    eng::GameObject* PanelStats = nullptr;
    ShareCardController* ShareCard = nullptr;

    void OnEnable() override;
    /// Fills the calendar, the streak and the buttons for today.
    void Refresh();

    /// Plays today's game (or a practice game once it counts); a stored game of an earlier day is
    /// first counted for its own day.
    void BtnDailyPlay();
    void BtnDailyShare();
    void BtnDailyStats();
    void BtnDailyClose();

    /// What the play button says: "Play", "Continue" or "Practice".
    std::string PlayCaptionKey() const;
};

}  // namespace game
