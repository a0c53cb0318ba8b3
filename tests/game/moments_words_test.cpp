// What the player reads at the game's moments: the goals in words, the line a lesson says about a new
// item, tips only about things already met, and German that speaks to the player with "du".
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/AssetPath.h"
#include "data/LevelLoader.h"
#include "data/LevelThings.h"
#include "data/Words.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Random.h"
#include "play/QuestKinds.h"
#include "quests_test_fixture.h"
#include "screens/GoalPopup.h"
#include "screens/TipsController.h"
#include "screens/TutorialControl.h"

namespace {

using game::Lang;
using game::QuestKind;
using game::Thing;

const std::vector<game::MapInfor>& ShippedLevels() {
    static const std::vector<game::MapInfor> maps = game::LoadListMap(game::AssetPath("levels"));
    return maps;
}

TEST(MomentWords, GoalLinesSayEachQuestWithItsTarget) {
    struct Case {
        QuestKind kind;
        int target;
        Lang lang;
        const char* line;
    };
    const Case cases[] = {
        {QuestKind::Block, 24, Lang::Eng, "Clear 24 blocks"},
        {QuestKind::IronBox, 8, Lang::Eng, "Break 8 iron boxes"},
        {QuestKind::IronBox, 1, Lang::Eng, "Break 1 iron box"},
        {QuestKind::Score, 500, Lang::Eng, "Score 500 points"},
        {QuestKind::CakeCream, 1, Lang::German, "Iss 1 Kuchen auf"},
        {QuestKind::Dog, 6, Lang::German, "Befreie 6 Kätzchen"},
        {QuestKind::BoxBlue, 1, Lang::TayBaNha, "Elimina 1 caja azul"},
        {QuestKind::Gosh, 3, Lang::Jp, "おばけを3匹追い払おう"},
        {QuestKind::IronBox, 5, Lang::Arab, "اكسر الصناديق الحديدية: 5"},
        {QuestKind::IronBox, 1, Lang::Arab, "اكسر صندوقًا حديديًا واحدًا"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::GoalPopup::GoalLine(c.lang, c.kind, c.target), c.line);
    // Every kind in every language has its own wording that carries the number (Arabic's singular
    // says "one" in words), never the English fallback.
    for (const game::QuestKindInfo& q : game::QuestKinds())
        for (const Lang lang : game::kAllLangs)
            for (const int target : {1, 37}) {
                const std::string line = game::GoalPopup::GoalLine(lang, q.kind, target);
                SCOPED_TRACE(std::string(q.name) + " " + game::LangTag(lang) + " " + std::to_string(target));
                EXPECT_EQ(line.find("COUNT"), std::string::npos);
                if (!(lang == Lang::Arab && target == 1)) {
                    EXPECT_NE(line.find(std::to_string(target)), std::string::npos) << line;
                }
                if (lang != Lang::Eng) {
                    EXPECT_NE(line, game::GoalPopup::GoalLine(Lang::Eng, q.kind, target));
                }
            }
}

TEST(MomentWords, GermanSaysDuToThePlayerEverywhere) {
    // The polite form, as a whole word: "Sie", "Ihnen", "Ihr", "Ihre" ...
    const std::regex formal(
        R"((^|[^A-Za-zÄÖÜäöüß])(Sie|Ihnen|Ihr|Ihre|Ihren|Ihrem|Ihres)([^A-Za-zÄÖÜäöüß]|$))");
    const auto text = eng::ReadFile(game::AssetPath("strings/strings.json"));
    ASSERT_TRUE(text.has_value());
    const eng::Json doc = eng::Json::parse(*text);
    for (const auto& [key, value] : doc["German"].items())
        EXPECT_FALSE(std::regex_search(value.get<std::string>(), formal)) << key << ": " << value;
    for (const std::string& key : game::WordKeys()) {
        const std::string word = game::Word(Lang::German, key);
        EXPECT_FALSE(std::regex_search(word, formal)) << key << ": " << word;
    }
}

TEST(MomentTips, ARandomTipIsOnlyAboutWhatThePlayerHasMet) {
    const auto& maps = ShippedLevels();
    ASSERT_GT(maps.size(), 60u);
    struct Case {
        int level;
        int tip;  // 1 to 18
        bool drawable;
    };
    const Case cases[] = {
        {1, 2, false},   // the TNT opens at level 10
        {1, 5, true},    // plain lines are always fair
        {2, 13, false},  // chocolate first comes at level 13
        {2, 1, false},   // no stone yet
        {14, 13, true}, {9, 1, true},   {13, 2, true},   {13, 4, true},
        {18, 6, true},  {16, 6, false}, {19, 14, false},  // the chain comes at level 21
        {25, 14, true},
    };
    const int kTries = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " tip " + std::to_string(c.tip));
        const game::Things met = game::ThingsMetBy(maps, c.level);
        eng::Random rng(static_cast<uint64_t>(c.level * 31 + c.tip));
        bool seen = false;
        for (int i = 0; i < kTries && !seen; ++i)
            seen = game::TipsController::ChooseTip(c.level, 18, rng, &met).index == c.tip - 1;
        EXPECT_EQ(seen, c.drawable);
    }
    // Levels with their own tip keep it, met or not.
    const game::Things nothing;
    eng::Random rng(5);
    EXPECT_EQ(game::TipsController::ChooseTip(10, 18, rng, &nothing).index, 1);
    EXPECT_EQ(game::TipsController::ChooseTip(150, 18, rng, &nothing).index, 8);
}

TEST(MomentTips, ThingsMetGrowWithTheLevelsAndCountLessonBoardsAndSpawns) {
    const auto& maps = ShippedLevels();
    auto has = [](const game::Things& s, Thing t) { return s.test(static_cast<size_t>(t)); };
    EXPECT_FALSE(has(game::ThingsMetBy(maps, 4), Thing::IronBox));
    EXPECT_TRUE(has(game::ThingsNewOn(maps, 5), Thing::IronBox));
    EXPECT_TRUE(has(game::ThingsNewOn(maps, 13), Thing::Chocolate));  // seeded by a switch, no tile
    EXPECT_TRUE(has(game::ThingsNewOn(maps, 19), Thing::Ghost));
    EXPECT_FALSE(has(game::ThingsNewOn(maps, 20), Thing::IronBox));
    for (int n = 2; n < static_cast<int>(maps.size()); ++n)
        EXPECT_EQ((game::ThingsMetBy(maps, n - 1) & ~game::ThingsMetBy(maps, n)).none(), true) << n;
}

TEST(MomentLessons, TheFirstLessonOfANewItemSaysWhatItIs) {
    const auto& maps = ShippedLevels();
    struct Case {
        int level;
        const char* english;  // empty: the level brings in nothing the lessons have not shown
    };
    const Case cases[] = {
        {5, "An iron box breaks with one hit from a cleared line"},
        {7, "Ice covers a block: clear a line through it to break the ice"},
        {13, "Chocolate grows when a move clears no line: clear it fast!"},
        {17, "A kitten is stuck in the bubble: clear a line through it to set it free"},
        {19, "Ghosts wander when a move clears no line: catch them in a line"},
        {20, "Clear a rocket in a line and it flies off to break a target"},
        {21, "Lines pass chains by: only blasts and boosters break them"},
        {53, "When its number runs out, an ice bomb freezes the cells around it"},
        {1, ""},
        {45, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::TutorialControl::NewItemLine(maps, c.level, Lang::Eng), c.english) << c.level;
    // Every lesson level that brings in an item says so in all eight languages, each in its own words.
    for (int n = 1; n < static_cast<int>(maps.size()); ++n) {
        if (maps[static_cast<size_t>(n)].LstTutorialPlays.empty()) continue;
        const std::string en = game::TutorialControl::NewItemLine(maps, n, Lang::Eng);
        if (en.empty()) continue;
        for (const Lang lang : game::kAllLangs) {
            const std::string line = game::TutorialControl::NewItemLine(maps, n, lang);
            EXPECT_FALSE(line.empty()) << n;
            if (lang != Lang::Eng) {
                EXPECT_NE(line, en) << n << " " << game::LangTag(lang);
            }
        }
    }
    // The iron box names the hits its strongest box takes.
    std::vector<game::MapInfor> boxes(2);
    game::Tile box;
    box.TypeId = 10;
    box.LevelBoxIron = 3;
    boxes[1].ListTile = {box};
    boxes[1].LstTutorialPlays.resize(1);
    EXPECT_EQ(game::TutorialControl::NewItemLine(boxes, 1, Lang::Eng),
              "An iron box breaks after 3 hits from cleared lines");
}

}  // namespace

namespace questtest {

TEST_F(QuestsTest, GoalPopupSaysEachQuestInWordsUnderItsEntry) {
    game::GoalPopup* goal = game::GoalPopup::instance;
    ASSERT_NE(goal, nullptr);
    auto line = [&](const char* kind) {
        const auto* t = Obj(std::string("TxtGoalLine") + kind)->GetComponent<eng::Text>();
        return t ? t->text : std::string("<none>");
    };
    // Level, then dog, block, iron box, ice, ghost, cross bomb, area bomb, score, big bubble, cake, rocket,
    // watermelon, chain, brick, balloon, red, yellow, blue.
    goal->InitInfoGoal(4, 0, 24, 1, 0, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(line("Block"), "Clear 24 blocks");
    EXPECT_EQ(line("IronBox"), "Break 1 iron box");
    EXPECT_EQ(line("Score"), "Score 500 points");
}

}  // namespace questtest
