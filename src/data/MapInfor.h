// A Challenge level as shipped in assets/levels: board, starting cells, quests, limits, spawns, tutorials.
#pragma once
#include <vector>

#include "data/Tile.h"
#include "data/TutorialModule.h"
#include "data/TutorialModuleBooster.h"
#include "data/TutorialModulePlay.h"
#include "engine/Json.h"

namespace game {

/// One level. Fields are read and written under these names, in this order; a field a file leaves out
/// keeps the value below. A quest target below 1 means the level has no quest of that kind; a limit of
/// 0 or less means no limit.
struct MapInfor {
    /// The cells, column by column: entry x * CountY + y is cell (x, y); CountX * CountY entries.
    std::vector<Tile> ListTile;
    int CountX = 0;
    int CountY = 0;

    // Quest targets. CountQuest is the small-animal (kitten) quest.
    int CountQuest = 0;
    int CountQuestBlock = 0;
    int CountQuestGosh = 0;
    int CountQuestIronBox = 0;
    int CountQuestIce = 0;
    int CountQuestScore = 0;
    int CountQuestBoomSp1 = 0;
    int CountQuestBoomSp2 = 0;
    int CountQuestBubbleBig = 0;
    int CountQuestCakeCream = 0;
    int CountQuestRocket = 0;
    int CountQuestWaterMelon = 0;
    int CountQuestChainIron = 0;
    int CountQuestBrick = 0;
    int CountQuestBalloon = 0;
    int CountQuestBoxRed = 0;
    int CountQuestBoxYellow = 0;
    int CountQuestBoxBlue = 0;

    // Hazards placed at the start and again when none is left.
    bool IsIceSpread = false;
    bool IsSpawnChocolate = false;
    bool IsSpawnChocolateLevel1 = false;
    bool IsHaveBlockTime = false;
    bool IsHaveBlockTime15 = false;
    bool IsHaveBlockTime20 = false;
    bool AutoSpawnBubble = false;
    bool AutoSpawnPositionBubble = false;

    // Item kinds that arrive during play.
    bool AutoSpawnBubbleInBlockLv1 = false;
    bool AutoSpawnBubbleInBlockLv2 = false;
    bool AutoSpawnBoomSp1 = false;
    bool AutoSpawnBoomSp2 = false;
    bool AutoSpawnBoxIron1 = false;
    bool AutoSpawnBoxIron2 = false;
    bool AutoSpawnBoxIron3 = false;
    bool AutoSpawnBoxIron4 = false;
    bool AutoSpawnBoxIron5 = false;
    bool AutoSpawnBoxRandom = false;
    bool AutoSpawnBoxCotton = false;
    bool AutoSpawnGosh = false;
    bool AutoSpawnIceNormalLv1 = false;
    bool AutoSpawnIceNormalLv2 = false;
    bool AutoSpawnBubbleBig = false;
    bool AutoSpawnBubbleBigLevel2 = false;
    bool AutoSpawnRocket = false;
    bool AutoSpawnThreeRocket = false;
    bool AutoSpawnWaterMelon = false;
    bool AutoSpawnChainIron = false;
    bool AutoSpawnBalloon = false;
    bool AutoSpawnBoxColor = false;
    bool AutoSpawnBoomIce = false;
    bool AutoSpawnBoomIce15 = false;
    bool AutoSpawnBoomIce20 = false;
    bool AutoSpawnEmptyBall = false;
    bool AutoSpawnBrickLv1 = false;
    bool AutoSpawnBrickLv2 = false;
    bool AutoSpawnBombToxic10 = false;
    bool AutoSpawnBombToxic15 = false;
    bool AutoSpawnRocketToxic5 = false;
    bool AutoSpawnRocketToxic7 = false;

    // Limits.
    int MaxTimePlay = 0;
    int MaxMovePlay = 0;

    // Tutorials.
    std::vector<TutorialModulePlay> LstTutorialPlays;
    std::vector<TutorialModule> LstTutorial;
    // Qualified: the member shares its type's name.
    game::TutorialModuleBooster TutorialModuleBooster;

    // Board shifting after a clear; down wins when both are set.
    bool IsBlockDown = false;
    bool IsBlockUp = false;

    bool operator==(const MapInfor&) const = default;
};

// The record has more fields than one BW_JSON_RECORD list can hold, so its two halves are pasted in turn;
// together they keep the declaration order.
#define BW_MAPINFOR_FIELDS_FIRST                                                                             \
    ListTile, CountX, CountY, CountQuest, CountQuestBlock, CountQuestGosh, CountQuestIronBox, CountQuestIce, \
        CountQuestScore, CountQuestBoomSp1, CountQuestBoomSp2, CountQuestBubbleBig, CountQuestCakeCream,     \
        CountQuestRocket, CountQuestWaterMelon, CountQuestChainIron, CountQuestBrick, CountQuestBalloon,     \
        CountQuestBoxRed, CountQuestBoxYellow, CountQuestBoxBlue, IsIceSpread, IsSpawnChocolate,             \
        IsSpawnChocolateLevel1, IsHaveBlockTime, IsHaveBlockTime15, IsHaveBlockTime20, AutoSpawnBubble,      \
        AutoSpawnPositionBubble, AutoSpawnBubbleInBlockLv1, AutoSpawnBubbleInBlockLv2, AutoSpawnBoomSp1
#define BW_MAPINFOR_FIELDS_SECOND                                                                           \
    AutoSpawnBoomSp2, AutoSpawnBoxIron1, AutoSpawnBoxIron2, AutoSpawnBoxIron3, AutoSpawnBoxIron4,           \
        AutoSpawnBoxIron5, AutoSpawnBoxRandom, AutoSpawnBoxCotton, AutoSpawnGosh, AutoSpawnIceNormalLv1,    \
        AutoSpawnIceNormalLv2, AutoSpawnBubbleBig, AutoSpawnBubbleBigLevel2, AutoSpawnRocket,               \
        AutoSpawnThreeRocket, AutoSpawnWaterMelon, AutoSpawnChainIron, AutoSpawnBalloon, AutoSpawnBoxColor, \
        AutoSpawnBoomIce, AutoSpawnBoomIce15, AutoSpawnBoomIce20, AutoSpawnEmptyBall, AutoSpawnBrickLv1,    \
        AutoSpawnBrickLv2, AutoSpawnBombToxic10, AutoSpawnBombToxic15, AutoSpawnRocketToxic5,               \
        AutoSpawnRocketToxic7, MaxTimePlay, MaxMovePlay, LstTutorialPlays, LstTutorial,                     \
        TutorialModuleBooster, IsBlockDown, IsBlockUp

inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const MapInfor& nlohmann_json_t) {
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, BW_MAPINFOR_FIELDS_FIRST))
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, BW_MAPINFOR_FIELDS_SECOND))
}
inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, MapInfor& nlohmann_json_t) {
    const MapInfor nlohmann_json_default_obj{};
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, BW_MAPINFOR_FIELDS_FIRST))
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, BW_MAPINFOR_FIELDS_SECOND))
}

#undef BW_MAPINFOR_FIELDS_FIRST
#undef BW_MAPINFOR_FIELDS_SECOND

}  // namespace game
