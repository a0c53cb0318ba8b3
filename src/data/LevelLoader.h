// Reading level files, the level list the play controller plays from, and the level checker behind
// `blockwise --check-levels`.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/BlockDataStruct.h"
#include "data/MapInfor.h"

namespace game {

/// Widest and tallest board the play screen shows.
inline constexpr int kMaxBoardSide = 10;
/// The Classic board (entry 0 of the level list).
inline constexpr int kClassicBoardSide = 10;
/// Largest level file read; the biggest shipped level is a few kilobytes.
inline constexpr size_t kMaxLevelFileBytes = 256 * 1024;

/// File name of level n ("level_007.json"); entry 0, the Classic entry, is "level_000.json".
std::string LevelFileName(int level);
/// The level number a file name stands for; nullopt unless the name is exactly what LevelFileName gives.
std::optional<int> LevelNumberOfFileName(const std::string& fileName);

/// What reading one level file gave.
struct LevelLoadResult {
    /// The level; nullopt when the file cannot be used.
    std::optional<MapInfor> level;
    /// Why it cannot be used: "<name>: <field>: <what is wrong>", e.g.
    /// "level_012.json: ListTile[17].TypeId: expected an integer". Empty when the level loaded.
    std::string error;
    /// Fields the game does not know ("<name>: <field>: unknown field, ignored"); the level still loads.
    std::vector<std::string> warnings;
};

/// Reads a level from JSON text; `name` (usually the file name) starts every message. A field left out
/// keeps its default; a field of the wrong type, a number that is no int, a list longer than a level can
/// use or a text over kMaxLevelFileBytes rejects the whole level. Never throws.
LevelLoadResult ParseLevel(const std::string& text, const std::string& name);
/// ParseLevel of a file, named by its file name.
LevelLoadResult LoadLevelFile(const std::string& path);

/// The level as the shipped files write it: fields in declaration order, those at their default left
/// out (board size and tiles always written), one tile per line. ParseLevel reads it back unchanged.
std::string FormatLevel(const MapInfor& level);

/// Entry 0 of the level list: the 10x10 Classic board with no quests, limits, flags or tutorials.
MapInfor ClassicEntry();
/// What a level that is missing or cannot be read is played as, so that every level number keeps its
/// place (saves, tips and booster rules go by the number): an empty 8x8 board with a 300-point score quest.
MapInfor FallbackLevel();

/// The level list from a folder of level_NNN.json files: entry 0 from level_000.json, then levels 1, 2, ...
/// up to the first missing number, which ends the list (the files numbered after it are left out with one
/// warning). An entry that cannot be read or that has errors by CheckLevel (CheckClassicEntry for entry 0;
/// with `shapes`, tutorial pieces are test-fitted too) is replaced by ClassicEntry or FallbackLevel and
/// logged; one with only warnings is played as written, its warnings logged. An empty folder still yields
/// a Classic entry and one level. Each error is logged and, when `problems` is given, appended to it.
std::vector<MapInfor> LoadListMap(const std::string& dir, std::vector<std::string>* problems = nullptr,
                                  const std::vector<BlockGrid>* shapes = nullptr);

/// The index a Challenge start with `level` plays: past the end the last entry, below 0 entry 0.
int ClampLevel(int level, int count);
/// The entry ClampLevel picks; a stand-in level when the list is empty.
const MapInfor& GetMap(const std::vector<MapInfor>& ListMap, int level);

/// What the level checker found, each as "<name>: <problem>".
struct LevelProblems {
    /// The level cannot be read or played safely (bad JSON or types, unknown content codes, sizes and
    /// levels past what the game draws, a broken cake, a lesson that cannot be finished): the game plays
    /// a stand-in instead.
    std::vector<std::string> errors;
    /// Design rules (limits out of the usual range, a quest the board cannot meet, a line full at the
    /// start, flags that do nothing ...): the game plays the level as written and logs them.
    std::vector<std::string> warnings;
    bool empty() const { return errors.empty() && warnings.empty(); }
};

/// Every problem of a Challenge level: board size and tile count, content codes and layer levels,
/// cakes, exits and the fruit and balloons that must reach them, tutorial steps (with `shapes`, also
/// that each guided piece fits at its target), quest targets and whether each quest's item can be had,
/// limits and flags that contradict each other.
LevelProblems CheckLevel(const MapInfor& level, const std::string& name,
                         const std::vector<BlockGrid>* shapes = nullptr);
/// The same for entry 0: a 10x10 board with nothing on it, and no quests, limits, flags, play or booster
/// tutorial (errors, as the Classic game reads them); only its introductory tutorial may have steps.
LevelProblems CheckClassicEntry(const MapInfor& level, const std::string& name,
                                const std::vector<BlockGrid>* shapes = nullptr);
/// Loads and checks every level file of a folder: names, gaps in the numbering, load errors and unknown
/// fields, and the checks above. Each problem as "<file>: <problem>".
LevelProblems CheckLevelFolder(const std::string& dir, const std::vector<BlockGrid>* shapes = nullptr);

/// The piece shapes of a shapes.json file (as the piece catalogue reads it); nullopt when unreadable.
std::optional<std::vector<BlockGrid>> LoadShapeGrids(const std::string& shapesJsonPath);

}  // namespace game
