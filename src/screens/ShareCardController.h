// The result card: the final board and score drawn by the game, written to a PNG and shared with the text.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "data/PlayerStats.h"
#include "engine/Component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

class ShareCardController : public eng::Component {
  public:
    Lang lang = Lang::Eng;
    eng::Text* TxtCardDate = nullptr;
    eng::Text* TxtCardScore = nullptr;
    eng::Text* TxtCardLine = nullptr;
    eng::Text* TxtCardNote = nullptr;
    eng::GameObject* BtnClose = nullptr;
    /// 100 cells, x * 10 + y.
    std::vector<eng::Image*> Cells;

    /// Shows the card for the result, writes it to `share/daily-DATE.png` in the data folder once it
    /// is drawn, then offers the text (and the picture) to the share sheet.
    void Show(const DailyResult& result, const std::array<int, 100>& board);
    void BtnCloseCard();

  private:
    eng::Routine RenderAndShare(std::string text, std::string name);
    std::string path_;
};

}  // namespace game
