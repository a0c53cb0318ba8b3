// The result card: filled from the result, drawn once without its buttons, written as a PNG, shared.
#include "screens/ShareCardController.h"

#include <filesystem>

#include "data/DailyWords.h"
#include "engine/DrawList.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "screens/DailyResultText.h"
#include "screens/ScreenServices.h"
#include "screens/TextOutline.h"
#include "services/HouseAdViews.h"

namespace game {

void ShareCardController::Show(const DailyResult& r, const std::array<int, 100>& board) {
    gameObject()->SetActive(true);
    SetLabelText(TxtCardDate, LongDate(lang, r.date.year, r.date.month, r.date.day));
    SetLabelText(TxtCardScore, std::to_string(r.score));
    const char* sep = lang == Lang::Arab ? "  ،  " : " · ";
    SetLabelText(TxtCardLine,
                 DailyWord(lang, "ShareLines", r.lines) + sep + DailyWord(lang, "ShareStreak", r.streak));
    for (size_t i = 0; i < Cells.size() && i < board.size(); ++i) {
        const int c = board[i];
        if (Cells[i])
            Cells[i]->sprite = c >= 0 && c < 7 ? "block_classic_" + std::to_string(c) : "cell_empty";
    }
    if (BtnClose) BtnClose->SetActive(false);
    if (TxtCardNote) TxtCardNote->gameObject()->SetActive(false);
    const std::string text = DailyResultText(lang, r, board, ScreenServices::Links().ShareLink());
    StartCoroutine(RenderAndShare(text, "share/daily-" + FormatIsoDate(r.date) + ".png"));
}

eng::Routine ShareCardController::RenderAndShare(std::string text, std::string name) {
    // One frame for the layout to place the card, then the picture is taken without the buttons.
    co_await eng::NextFrame{};
    path_.clear();
    eng::World& w = world();
    if (eng::IRenderBackend* r = w.renderer(); r && w.dataFolder()) {
        if (const auto full = w.dataFolder()->Resolve(name)) {
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(*full).parent_path(), ec);
            // The picture is the card alone: an advertisement strip over it stays out of it.
            eng::GameObject* banner = w.FindObject(HouseAdViews::kBannerName);
            if (banner) banner->SetActive(false);
            r->Render(w.BuildDrawList());
            if (banner) banner->SetActive(true);
            if (r->SavePng(*full)) path_ = *full;
        }
    }
    if (path_.empty()) eng::Log::Warning("share: the result card could not be written; sharing the text");
    if (BtnClose) BtnClose->SetActive(true);
    if (TxtCardNote) TxtCardNote->gameObject()->SetActive(!path_.empty());
    ScreenServices::ShareResult(w, text, DailyWord(lang, "ShareHeading"), path_);
}

void ShareCardController::BtnCloseCard() {
    ScreenServices::PlaySound("Tap_back");
    gameObject()->SetActive(false);
}

}  // namespace game
