// What the end-to-end tests read off a play-scene state and the script openings they share.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

/// The filled cells of the board as [x, y, colour], column by column.
inline nlohmann::json FilledCells(const nlohmann::json& state) {
    nlohmann::json cells = nlohmann::json::array();
    const auto& cols = state["grids"];
    for (size_t x = 0; x < cols.size(); ++x)
        for (size_t y = 0; y < cols[x].size(); ++y)
            if (cols[x][y]["haveBlockCell"].get<bool>()) cells.push_back({x, y, cols[x][y]["gridCol"]});
    return cells;
}

/// The tray's three slots as [shape, colour], or false for a used slot (which holds no piece worth
/// comparing).
inline nlohmann::json Tray(const nlohmann::json& state) {
    nlohmann::json t = nlohmann::json::array();
    for (auto& s : state["tray"])
        t.push_back(s["shown"].get<bool>() ? nlohmann::json{s["id"], s["blockColor"]}
                                           : nlohmann::json{false});
    return t;
}

/// From the start of a returning player's game (the Classic lesson seen) into Classic with a tray dealt.
inline const std::vector<std::string> kOpenClassic = {
    R"({"cmd":"advance","seconds":4})",
    R"({"cmd":"press","button":"BtnClassic"})",
    R"({"cmd":"advance","seconds":3})",
};

/// The script `head` then `tail`: an opening followed by a test's own lines.
inline std::vector<std::string> Then(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

}  // namespace e2e
