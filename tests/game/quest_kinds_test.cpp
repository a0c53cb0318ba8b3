// The quest table itself: each row's level-file key reads into its own target field, and the rows' fields
// and orders name every kind exactly once (a row copied for a new kind and half edited fails here).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/LevelLoader.h"
#include "engine/Log.h"
#include "play/GameplayControl.h"
#include "play/QuestKinds.h"

namespace {

using game::QuestKindInfo;

TEST(QuestKinds, EachRowsLevelKeyFillsItsOwnTargetAndNoOther) {
    eng::Log::SetEcho(false);
    for (const QuestKindInfo& q : game::QuestKinds()) {
        SCOPED_TRACE(q.name);
        const std::string text =
            std::string(R"({"CountX": 1, "CountY": 1, "ListTile": [{}], ")") + q.targetKey + R"(": 7})";
        const game::LevelLoadResult r = game::ParseLevel(text, "level_001.json");
        ASSERT_TRUE(r.level) << r.error;
        EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
        for (const QuestKindInfo& other : game::QuestKinds())
            EXPECT_EQ((*r.level).*other.target, other.kind == q.kind ? 7 : 0) << other.name;
    }
    eng::Log::SetEcho(true);
}

TEST(QuestKinds, RowsNameEveryKindOnceInEveryColumnAndOrder) {
    std::set<int> kinds, bar, setUp;
    std::set<std::string> names, texts, keys, sprites;
    for (size_t i = 0; i < game::QuestKinds().size(); ++i) {
        const QuestKindInfo& q = game::QuestKinds()[i];
        EXPECT_EQ(static_cast<size_t>(q.kind), i) << q.name << ": rows stand in QuestKind order";
        EXPECT_EQ(&game::QuestOf(q.kind), &q);
        kinds.insert(static_cast<int>(q.kind));
        bar.insert(q.barOrder);
        setUp.insert(q.setUpOrder);
        names.insert(q.name);
        texts.insert(q.barText);
        keys.insert(q.targetKey);
        sprites.insert(q.sprite);
        // Member pointers only compare for equality: every pair of rows must differ.
        for (size_t j = 0; j < i; ++j) {
            const QuestKindInfo& p = game::QuestKinds()[j];
            EXPECT_FALSE(p.counter == q.counter) << p.name << " and " << q.name << " share a counter";
            EXPECT_FALSE(p.target == q.target) << p.name << " and " << q.name << " share a target";
            EXPECT_FALSE(p.icon == q.icon) << p.name << " and " << q.name << " share an icon";
        }
    }
    const size_t n = game::kQuestKindCount;
    for (size_t size : {kinds.size(), names.size(), texts.size(), keys.size(), sprites.size()})
        EXPECT_EQ(size, n);
    // Orders are places 0 .. n-1, each taken once.
    for (const std::set<int>* order : {&bar, &setUp}) {
        EXPECT_EQ(order->size(), n);
        EXPECT_EQ(*order->begin(), 0);
        EXPECT_EQ(*order->rbegin(), static_cast<int>(n) - 1);
    }
}

}  // namespace
