// The statistics screen's figures and chart, read afresh each time it opens.
#include "screens/StatsPanelController.h"

#include <algorithm>

#include "data/DailyPlay.h"
#include "data/DailyWords.h"
#include "data/GameManager.h"
#include "data/PlayerStats.h"
#include "engine/Storage.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "screens/ScreenServices.h"
#include "screens/TextOutline.h"

namespace game {

// Reads the stored statistics whenever the panel is enabled and spreads them over its texts and
// bars. One snapshot feeds everything, so the figures, the levels with the most tries and the
// chart agree with one another. Labels and bars that are not wired are skipped, and without
// storage the screen stays as it was. Closing only deactivates the object, so the next activation
// reads afresh.
void StatsPanelController::OnEnable() {
    Refresh();
}

void StatsPanelController::Refresh() {
    const eng::Storage* s = world().storage();
    if (!s) return;
    const DataSaveModule& save = GameManager::Record();
    const StatsSnapshot st = PlayerStats::Snapshot(*s, DailyPlay::Today(), save.LevelMax, save.HighScore);
    const std::pair<const char*, int> figures[] = {
        {"classicGames", st.classicGames},
        {"classicBest", st.classicBest},
        {"classicAverage", st.classicAverage},
        {"classicLines", st.classicLines},
        {"classicBestCombo", st.classicBestCombo},
        {"dailyDays", st.dailyDays},
        {"dailyStreak", st.dailyStreak},
        {"dailyLongestStreak", st.dailyLongestStreak},
        {"dailyBest", st.dailyBest},
        {"challengeHighest", st.challengeHighest},
        {"challengeWins", st.challengeWins},
        {"challengeLosses", st.challengeLosses},
    };
    // These names must match the keys of Values; a name without a key is passed over silently and
    // its text keeps the old value.
    for (const auto& [name, value] : figures)
        if (const auto it = Values.find(name); it != Values.end())
            SetLabelText(it->second, std::to_string(value));

    std::string tries = DailyWord(lang, "MostTries") + ":";
    for (const LevelTries& t : st.hardestLevels)
        tries += "  " + DailyWord(lang, "LevelTries", t.level) + " (" + std::to_string(t.tries) + ")";
    if (st.hardestLevels.empty()) tries += "  -";
    SetLabelText(TxtMostTries, tries);

    // max_element on an empty list returns the end iterator, which must not be read.
    const int top =
        st.recentScores.empty() ? 0 : *std::max_element(st.recentScores.begin(), st.recentScores.end());
    SetLabelText(TxtChartMax, std::to_string(top));
    if (TxtChartMax) TxtChartMax->gameObject()->SetActive(!st.recentScores.empty());
    if (TxtChartEmpty) TxtChartEmpty->gameObject()->SetActive(st.recentScores.empty());
    // The newest score stands at the end of the row, as the chart reads in the language's direction.
    const size_t n = st.recentScores.size();
    for (size_t i = 0; i < Bars.size(); ++i) {
        eng::Image* bar = Bars[i];
        if (!bar) continue;
        // With 30 bars and 12 scores the first 18 bars are hidden and bar 18 takes score 0.
        const size_t first = Bars.size() - std::min(n, Bars.size());
        if (i < first) {
            bar->gameObject()->SetActive(false);
            continue;
        }
        const int v = st.recentScores[i - first];
        bar->gameObject()->SetActive(true);
        // Heights are relative to the best score listed: 500 against a top of 2000 gives 75 of 300
        // units. The floor of 8 keeps a zero score visible.
        const float h =
            top > 0 ? std::max(8.f, ChartHeight * static_cast<float>(v) / static_cast<float>(top)) : 8.f;
        if (auto* rt = bar->gameObject()->GetComponent<eng::RectTransform>())
            rt->sizeDelta = {rt->sizeDelta.x, h};
        const bool newest = i + 1 == Bars.size();
        bar->color = newest ? eng::Color::Hex(0xFFD54A) : eng::Color::Hex(0x3FC8FF);
    }
}

void StatsPanelController::BtnCloseStats() {
    ScreenServices::PlaySound("Tap_back");
    gameObject()->SetActive(false);
}

}  // namespace game
