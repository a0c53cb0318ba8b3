// The shipped Challenge pack puts every content, layer, quest, spawn flag, limit, shift and booster lesson
// in front of the player somewhere, over at least 80 levels.
#include <gtest/gtest.h>

#include <algorithm>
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

// Levels 81 on are a pack of their own: everything the first eighty taught comes back there, in new
// company. Lessons are left to the first eighty.
TEST(LevelsCoverage, LevelsFromEightyOneBringEveryFeatureBack) {
    eng::Log::SetEcho(false);
    const std::vector<MapInfor> list = game::LoadListMap(std::string(BW_ASSETS_DIR) + "/levels");
    eng::Log::SetEcho(true);
    if (list.size() <= 81) GTEST_SKIP() << "no levels past 80";
    std::vector<Level> levels;
    for (size_t n = 81; n < list.size(); ++n) levels.push_back({list[n], eng::Json(list[n])});
    const std::vector<std::string> lessons = {"a play lesson",  "an introductory step", "the bomb lesson",
                                              "the TNT lesson", "the hammer lesson",    "tile field IsHint"};
    std::string missing;
    for (const Feature& f : Features()) {
        if (std::find(lessons.begin(), lessons.end(), f.name) != lessons.end()) continue;
        bool found = false;
        for (size_t n = 0; n < levels.size() && !found; ++n) found = f.inLevel(levels[n]);
        if (!found) missing += "\n  " + f.name;
    }
    EXPECT_TRUE(missing.empty()) << "no level from 81 on has:" << missing;
}

// The tips panel shows a fixed tip before some levels; the level must hold what the tip is about.
TEST(LevelsCoverage, LevelsWithAFixedTipHoldWhatTheTipShows) {
    eng::Log::SetEcho(false);
    const std::vector<MapInfor> list = game::LoadListMap(std::string(BW_ASSETS_DIR) + "/levels");
    eng::Log::SetEcho(true);
    const auto has = [](const MapInfor& m, const std::function<bool(const Tile&)>& pred) {
        return AnyTile(m, pred);
    };
    const auto stones = [](const Tile& t) { return t.TypeId == 5; };
    const auto bricks = [](const Tile& t) { return t.TypeId == 20 || t.TypeId == 24 || t.TypeId == 21; };
    const auto bubbles = [](const Tile& t) { return t.LevelBubbleBig > 0; };
    const auto cake = [](const Tile& t) { return t.IdCake != -1; };
    const auto rockets = [](const Tile& t) { return t.TypeId == 19 || t.TypeId == 12; };
    const auto chocolate = [](const Tile& t) { return t.LevelChocolate > 0; };
    const struct {
        size_t level;
        const char* tip;
        std::vector<std::function<bool(const Tile&)>> needs;
    } cases[] = {
        {106, "a line that cannot clear", {stones}},
        {116, "bricks", {bricks}},
        {150, "big bubbles", {bubbles}},
        {171, "cake", {cake}},
        {174, "a rocket at a big bubble", {rockets, bubbles}},
        {234, "chocolate", {chocolate}},
        {316, "chocolate", {chocolate}},
        {317, "a line that cannot clear", {stones}},
        {386, "a block that never goes", {stones}},
        {392, "a block that never goes", {stones}},
    };
    for (const auto& c : cases) {
        if (c.level >= list.size()) continue;
        for (const auto& need : c.needs)
            EXPECT_TRUE(has(list[c.level], need)) << "level " << c.level << " shows the tip about " << c.tip;
    }
}

}  // namespace
