// Where the game's data lives (levels, sprites, sounds, strings): one folder, set once at start-up.
#pragma once
#include <string>

namespace game {

/// Folder of the game's data; an empty `dir` keeps the current one (the source tree's assets/ by default).
void SetAssetsRoot(std::string dir);
const std::string& AssetsRoot();
/// A file of the data folder by its path inside it ("levels/level_001.json").
std::string AssetPath(const std::string& relative);

}  // namespace game
