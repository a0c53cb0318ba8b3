// The moments a new player meets, in order: the Classic lesson, the first drops, a three-line clear and
// game over; then in Challenge a lesson, the win sweep and win, the next level's tip and goal, play,
// pause, the quit dialog and a lost level. bw_layout checks each moment and puts them on a sheet.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace moments {

/// The columns of the moments sheet, in the order a player meets them on the screen.
inline const std::vector<std::string>& Columns() {
    static const std::vector<std::string> c{
        "classic lesson", "first drops", "3 lines",     "game over", "tip", "goal", "lesson",
        "play",           "pause",       "quit dialog", "win sweep", "win", "lose"};
    return c;
}

inline std::string Press(const std::string& button) {
    return R"({"cmd":"press","button":")" + button + R"("})";
}
inline std::string Drag(int slot, int x, int y) {
    return R"({"cmd":"drag","slot":)" + std::to_string(slot) + R"(,"cell":[)" + std::to_string(x) + "," +
           std::to_string(y) + "]}";
}

/// The Challenge level whose lesson the tour shows (it brings in the iron box).
constexpr int kLessonLevel = 5;

/// Whether the state shows an object of that name.
inline bool Shown(const eng::Json& state, const std::string& name) {
    if (!state.contains("shown")) return false;
    for (const auto& n : state["shown"])
        if (n.is_string() && n.get<std::string>() == name) return true;
    return false;
}

/// Every quest entry on the goal popup says its goal in words under its number.
inline std::vector<std::string> GoalLinesMissing(const eng::Json& state) {
    std::vector<std::string> missing;
    std::vector<std::string> counts, lines;
    for (const auto& e : state.value("ui", eng::Json::array())) {
        const std::string name = e.value("name", "");
        const std::string text = e.value("text", "");
        if (name.rfind("TxtCountQuest", 0) == 0) counts.push_back(name.substr(13));
        if (name.rfind("TxtGoalLine", 0) == 0 && !text.empty()) lines.push_back(name.substr(11));
    }
    for (const std::string& kind : counts)
        if (std::find(lines.begin(), lines.end(), kind) == lines.end()) missing.push_back(kind);
    if (counts.empty()) missing.push_back("(no quest entry shown)");
    return missing;
}

/// Plays every step of the lesson on screen: the hand's piece onto its target (trying each slot, as
/// the step deals one), until the lesson is over.
template <class R>
void FinishLesson(R& r) {
    for (int guard = 0; guard < 12; ++guard) {
        const eng::Json s = r.State();
        if (!s.contains("tutorial") || !s["tutorial"].value("showing", false)) break;
        const eng::Json& target = s["tutorial"]["target"];
        if (!target.is_array()) {
            r.Advance(1);
            continue;
        }
        const int count = s["tutorial"].value("Count", 0);
        for (int slot = 0; slot < 3; ++slot) {
            r.Quiet(Drag(slot, target[0].get<int>(), target[1].get<int>()));
            const eng::Json after = r.State()["tutorial"];
            if (after.value("Count", 0) != count || !after.value("showing", false)) break;
        }
        r.Advance(1.5);
    }
}

/// Walks a new player's first minutes. `R` has Cmd(line) -> bool, Quiet(line), Advance(seconds),
/// Look(name, play), State() -> the driver's state, Where() and a list of `problems`.
template <class R>
void Tour(R& r) {
    r.Advance(4);
    if (!r.Cmd(Press("BtnClassic"))) return;
    r.Advance(3);
    r.Look("classic lesson", true);
    FinishLesson(r);
    // The player's own game: "your turn", then a couple of drops.
    r.Advance(0.8);
    r.Cmd(R"({"cmd":"set_tray","ids":[7,5,4]})");
    r.Quiet(Drag(0, 3, 7));
    r.Quiet(Drag(1, 7, 7));
    r.Advance(0.3);
    r.Look("first drops", true);
    // Rows 7 to 9 all but their first cell, then a column of three into it.
    for (int y = 8; y <= 9; ++y) {
        r.Advance(0.6);
        r.Cmd(R"({"cmd":"set_tray","ids":[7,5,4]})");
        r.Quiet(Drag(0, 3, y));
        r.Quiet(Drag(1, 7, y));
    }
    r.Advance(0.6);
    r.Quiet(Drag(2, 0, 8));
    r.Advance(0.25);
    r.Look("3 lines", true);
    if (!Shown(r.State(), "TextPraiseEffect"))
        r.problems.push_back(r.Where() + " 3 lines: no word of praise");
    r.Advance(1.5);
    if (r.Cmd(R"({"cmd":"finish","result":"lose"})")) {
        r.Advance(7);
        r.Look("game over", false);
    }

    // Challenge: a lesson that brings in an item, the win, and on to the next level.
    if (!r.Cmd(R"({"cmd":"level","n":)" + std::to_string(kLessonLevel) + "}")) return;
    r.Advance(4.5);
    r.Look("lesson", true);
    FinishLesson(r);
    r.Advance(1);
    if (r.Cmd(R"({"cmd":"finish","result":"win"})")) {
        r.Advance(0.45);
        r.Look("win sweep", true);
        r.Advance(6);
        r.Quiet(Press("BtnCloseAd"));
        r.Advance(1);
        r.Look("win", false);
        if (r.Cmd(Press("ButtonNext"))) {
            r.Advance(2);
            r.Look("tip", false);
            r.Quiet(Press("BtnTipsContinue"));
            r.Advance(0.9);
            r.Look("goal", false);
            for (const std::string& kind : GoalLinesMissing(r.State()))
                r.problems.push_back(r.Where() + " goal: quest " + kind + " has no words under it");
            r.Advance(3.5);
            r.Cmd(R"({"cmd":"set_tray","ids":[0,1,2]})");
            for (int x = 0; x < 3; ++x) r.Quiet(Drag(x, x, 0));
            r.Advance(0.5);
            r.Look("play", true);
            if (r.Cmd(Press("BtnPause"))) {
                r.Advance(1);
                r.Look("pause", false);
                if (r.Cmd(Press("ButtonHome"))) {
                    r.Advance(1);
                    r.Look("quit dialog", false);
                    r.Quiet(Press("BNo"));
                }
                r.Advance(1);
                r.Quiet(Press("ButtonContinue"));
                r.Advance(1);
            }
            if (r.Cmd(R"({"cmd":"finish","result":"lose"})")) {
                r.Advance(7);
                r.Quiet(Press("BtnCloseAd"));
                r.Advance(1);
                r.Look("lose", false);
            }
        }
    }
    // Checked, not on the sheet: the goal popup with four quests and their words side by side.
    if (r.Cmd(R"({"cmd":"level","n":37})")) {
        r.Advance(0.9);
        r.Look("goal of four quests", false);
        for (const std::string& kind : GoalLinesMissing(r.State()))
            r.problems.push_back(r.Where() + " goal of four quests: quest " + kind +
                                 " has no words under it");
    }
}

}  // namespace moments
