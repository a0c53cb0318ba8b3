// The piece data built into the game: the shapes and weight tables of assets/data as they were when the
// game was built, for when the files beside the game are missing or broken.
#pragma once
#include <string_view>

namespace game {

/// The built-in text of one file of assets/data ("shapes.json", "DataPercentChallenger.txt",
/// "DataPercentChallengerQuestScore.txt", "DataPercentClassic.txt"); empty for any other name.
std::string_view BuiltinPieceFile(std::string_view fileName);

}  // namespace game
