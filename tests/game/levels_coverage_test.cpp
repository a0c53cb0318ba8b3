// The shipped Challenge pack puts every content, layer, quest, spawn flag, limit, shift and booster lesson
// in front of the player somewhere, over at least 80 levels.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/LevelLoader.h"
#include "data/MapInfor.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace {

using game::MapInfor;
using game::Tile;

constexpr size_t kMinChallengeLevels = 80;

// A level and its record as JSON, made once: the quest and flag tests look fields up by name.
struct Level {
    const MapInfor& m;
    eng::Json json;
};

struct Feature {
    std::string name;
    std::function<bool(const Level&)> inLevel;
};

bool AnyTile(const MapInfor& m, const std::function<bool(const Tile&)>& pred) {
    for (const Tile& t : m.ListTile)
        if (pred(t)) return true;
    return false;
}

// What the pack must show. Quests and flags come from the level record itself, so a quest kind or a flag
// added to the format is missing here until a level uses it.
std::vector<Feature> Features() {
    std::vector<Feature> features;
    for (int code = 0; code <= 31; ++code) {
        if (code == 27) continue;  // grey blocks are made during play by toxic items, never placed
        features.push_back({"content code " + std::to_string(code), [code](const Level& l) {
                                return AnyTile(l.m, [code](const Tile& t) {
                                    return (t.IdCake != -1 ? 3 : t.TypeId) == code;
                                });
                            }});
    }
    features.push_back({"content code 49 (hole)", [](const Level& l) {
                            return AnyTile(l.m, [](const Tile& t) { return t.TypeId == 49; });
                        }});
    for (int level = 1; level <= 5; ++level)
        features.push_back({"iron box of level " + std::to_string(level), [level](const Level& l) {
                                return AnyTile(l.m, [level](const Tile& t) {
                                    return t.TypeId == 10 && t.LevelBoxIron == level;
                                });
                            }});

    const struct {
        const char* name;
        int Tile::*field;
    } marks[] = {
        {"LevelIceNormal", &Tile::LevelIceNormal},      {"LevelChocolate", &Tile::LevelChocolate},
        {"LevelBubbleBig", &Tile::LevelBubbleBig},      {"LevelChainIron", &Tile::LevelChainIron},
        {"LevelIceSpread", &Tile::LevelIceSpread},      {"DestroyItemFall", &Tile::DestroyItemFall},
        {"DestroyItemFly", &Tile::DestroyItemFly},      {"BlockSpawnWaterMelon", &Tile::BlockSpawnWaterMelon},
        {"BlockSpawnBalloon", &Tile::BlockSpawnBalloon}};
    for (const auto& mark : marks)
        features.push_back({std::string("tile field ") + mark.name, [field = mark.field](const Level& l) {
                                return AnyTile(l.m, [field](const Tile& t) { return t.*field > 0; });
                            }});
    features.push_back({"tile field IsHint",
                        [](const Level& l) { return AnyTile(l.m, [](const Tile& t) { return t.IsHint; }); }});

    // Every quest target and every true-or-false field of the level record (the spawn and hazard flags and
    // the two shift flags).
    const eng::Json blank = MapInfor{};
    for (const auto& [key, value] : blank.items()) {
        const bool quest = key.rfind("CountQuest", 0) == 0;
        if (!quest && !value.is_boolean()) continue;
        features.push_back({(quest ? "quest " : "flag ") + key, [key = key, quest](const Level& l) {
                                const eng::Json& v = l.json.at(key);
                                return quest ? v.get<int>() > 0 : v.get<bool>();
                            }});
    }

    features.push_back({"a move limit", [](const Level& l) { return l.m.MaxMovePlay > 0; }});
    features.push_back({"a time limit", [](const Level& l) { return l.m.MaxTimePlay > 0; }});
    features.push_back({"a play lesson", [](const Level& l) { return !l.m.LstTutorialPlays.empty(); }});
    features.push_back({"an introductory step", [](const Level& l) { return !l.m.LstTutorial.empty(); }});
    features.push_back(
        {"the bomb lesson", [](const Level& l) { return l.m.TutorialModuleBooster.IsTutorialBoosterNinja; }});
    features.push_back(
        {"the TNT lesson", [](const Level& l) { return l.m.TutorialModuleBooster.IsTutorialBoosterTnt; }});
    features.push_back({"the hammer lesson",
                        [](const Level& l) { return l.m.TutorialModuleBooster.IsTutorialBoosterSwitch; }});
    features.push_back(
        {"a board that is not square", [](const Level& l) { return l.m.CountX != l.m.CountY; }});
    features.push_back(
        {"a 10 x 10 board", [](const Level& l) { return l.m.CountX == 10 && l.m.CountY == 10; }});
    return features;
}

TEST(LevelsCoverage, ShippedPackShowsEveryFeature) {
    eng::Log::SetEcho(false);
    std::vector<std::string> loadProblems;
    const std::vector<MapInfor> list =
        game::LoadListMap(std::string(BW_ASSETS_DIR) + "/levels", &loadProblems);
    eng::Log::SetEcho(true);
    ASSERT_TRUE(loadProblems.empty()) << loadProblems.front();

    EXPECT_GE(list.size() - 1, kMinChallengeLevels) << "the pack has only " << list.size() - 1 << " levels";

    std::vector<Level> levels;
    for (size_t n = 1; n < list.size(); ++n) levels.push_back({list[n], eng::Json(list[n])});

    std::string missing;
    for (const Feature& f : Features()) {
        bool found = false;
        for (size_t n = 0; n < levels.size() && !found; ++n) found = f.inLevel(levels[n]);
        if (!found) missing += "\n  " + f.name;
    }
    EXPECT_TRUE(missing.empty()) << "no Challenge level has:" << missing;
}

}  // namespace
