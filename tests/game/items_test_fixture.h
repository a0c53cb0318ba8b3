// Challenge boards for the cell-item tests: quest icons on demand, effect templates that count their
// spawns, layers laid straight onto cells, and a placement through the anchor's Init.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "challenge_test_fixture.h"
#include "engine/SkeletonAnim.h"
#include "play/CollectFx.h"
#include "play/GridPrefab.h"

namespace itemstest {

using boardtest::LevelFromRows;
using boardtest::TileAt;
using game::Grid;
namespace Code = game::Code;

/// Counts how often its pooled object is shown (one spawn each).
class SpawnCounter : public eng::Component {
  public:
    // Points at the fixture's map and is not owned here. It stays null until Count fills it in,
    // and OnEnable counts nothing while it is null.
    std::map<std::string, int>* counts = nullptr;
    std::string name;
    void OnEnable() override {
        if (counts) ++(*counts)[name];
    }
};

// Fixture for tests on cell items. SetUp registers the counted effect templates, Build starts a
// level from zeroed state, the layer helpers then alter single cells, and Spawned reads how many
// effects were shown.
class ItemsTest : public boardtest::ChallengeTest {
  protected:
    // Tally by template name, written by the SpawnCounter on each pooled object through a pointer
    // to this map. A name without an entry has not been shown since the last Build.
    std::map<std::string, int> spawns;

    // The base SetUp has to come first: Count needs world, and the colour registry is dereferenced
    // without a null check.
    void SetUp() override {
        ChallengeTest::SetUp();
        const game::BlockColorDefine& reg = *game::BlockColorDefine::Instance();
        for (const std::string& n :
             {reg.FxBreakBoxIron, reg.FxBreakBoxIronBorder, reg.FxBreakBubble, reg.FxBreakGhost,
              reg.FxBreakBrick, reg.FxBreakBubbleBig, reg.FxBreakIce, reg.FxBreakBoxRandom,
              reg.FxBreakBoxCotton, reg.FxBreakCakeCream1, reg.FxBreakCakeCream4})
            Count<eng::Component>(n);
        // These names are registered with their own collection component, unlike the plain break
        // effects above, which carry nothing but the counter.
        Count<game::FxIronBox>(reg.FxBoxIron);
        Count<game::FxBubble>(reg.FxBubble);
        Count<game::FxBubbleBig>(reg.FxBubbleBig);
        Count<game::FxCakeCream>(reg.FxCakeCream);
        Count<game::FxIce>(reg.FxIceNormal);
        Count<game::FxGhost>(reg.FxGhost);
    }

    /// Registers a template whose spawns are counted; `Fx` is the collection component it carries
    /// (eng::Component for a plain break effect).
    template <class Fx>
    void Count(const std::string& name) {
        // The template captures this, so it must not be used after the fixture is gone. The name
        // is captured by value because the parameter is a reference that may not outlive the call.
        world->pool().RegisterTemplate(name, [this, name](eng::World& w) {
            eng::GameObject* g = w.CreateObject(name);
            // Switched off before the counter is attached and wired, which keeps building an
            // object apart from showing it.
            g->SetActive(false);
            auto* c = g->AddComponent<SpawnCounter>();
            c->counts = &spawns;
            c->name = name;
            // A plain effect needs no second component, so this branch is dropped at compile time
            // when Fx is eng::Component itself.
            if constexpr (!std::is_same_v<Fx, eng::Component>) g->AddComponent<Fx>();
            return g;
        });
    }

    /// SetUpLevel after what the level builder empties first: on-board counters, item lists, quests.
    void Build(const game::MapInfor& L) {
        // Walks a list of pointers to int members, so one assignment resets them all. A new
        // on-board counter or quest count that should start at zero has to be added to this list.
        for (int game::GameplayControl::*m : {&game::GameplayControl::CountBlockTime,
                                              &game::GameplayControl::CountBoomSp1,
                                              &game::GameplayControl::CountBoomSp2,
                                              &game::GameplayControl::CountSpawnBombToxic,
                                              &game::GameplayControl::CountSpawnRocketToxic,
                                              &game::GameplayControl::CountSpawnBubble,
                                              &game::GameplayControl::CountSpawnBoxCotton,
                                              &game::GameplayControl::CountSpawnEmptyBall,
                                              &game::GameplayControl::CountSpawnBoomIce,
                                              &game::GameplayControl::CountSpawnGosh,
                                              &game::GameplayControl::CountSpawnChainIron,
                                              &game::GameplayControl::CountSpawnBoxIron,
                                              &game::GameplayControl::CountSpawnBoxRandom,
                                              &game::GameplayControl::CountSpawnIceNormal,
                                              &game::GameplayControl::CountSpawnBubbleBig,
                                              &game::GameplayControl::CountSpawnRocket,
                                              &game::GameplayControl::CountSpawnThreeRocket,
                                              &game::GameplayControl::CountSpawnWaterMelon,
                                              &game::GameplayControl::CountSpawnBalloon,
                                              &game::GameplayControl::CountSpawnBoxColor,
                                              &game::GameplayControl::CountSpawnBrick,
                                              &game::GameplayControl::QuestDog,
                                              &game::GameplayControl::QuestBlock,
                                              &game::GameplayControl::QuestIronBox,
                                              &game::GameplayControl::QuestScore,
                                              &game::GameplayControl::QuestRocket,
                                              &game::GameplayControl::QuestBubbleBig,
                                              &game::GameplayControl::QuestCakeCream})
            gc->*m = 0;
        gc->LstGhost.clear();
        gc->ListGridsSpawnWaterMelon.clear();
        gc->ListGridsSpawnBalloon.clear();
        gc->ListGridsChocolate.clear();
        gc->ListGridsIceSpread.clear();
        // Emptied before SetUpLevel, so an effect shown while the level is being built counts
        // towards the test.
        spawns.clear();
        SetUpLevel(L);
    }

    int Spawned(const std::string& name) const {
        // Looks the name up with find rather than operator[], which keeps the method const and
        // adds no zero entries to the map.
        const auto it = spawns.find(name);
        return it == spawns.end() ? 0 : it->second;
    }

    /// A shown quest icon for one of the controller's TransQuest fields.
    void OpenQuest(eng::GameObject*& icon, const char* name) { icon = world->CreateObject(name); }

    /// Places a catalogue shape with its centre on (x, y), as a release does.
    game::Grid::PlaceResult Place(int id, int x, int y) { return Cell(x, y)->Place(id); }

    static bool Shown(const eng::SpriteRenderer* r) { return game::IsShown(r); }

    // Gives an empty string when the renderer has no skeleton, so a test can compare the result
    // without a null check.
    static std::string Skin(const eng::SpriteRenderer* r) {
        const eng::SkeletonAnim* a = game::SkeletonOf(r);
        return a ? a->Skin() : std::string();
    }
    static std::string Playing(const eng::SpriteRenderer* r) {
        eng::SkeletonAnim* a = game::SkeletonOf(r);
        // Reads track 0 only. A missing skeleton and an idle track both end in an empty string.
        const eng::TrackEntry* e = a ? a->GetCurrent(0) : nullptr;
        return e ? e->animation : std::string();
    }

  public:
    // Layers laid straight onto a cell (the level builder's layer calls are tested elsewhere).
    void Chain(Grid* c) {
        // Level and picture are separate state, so both are set by hand. Unlike BigBubble and Ice,
        // this raises no on-board counter.
        c->LevelChainIron = 1;
        game::SetShown(c->ChainIron, true);
    }
    void BigBubble(Grid* c, int level) {
        c->LevelBubbleBig = level;
        game::SetShown(c->BubbleBig, true);
        // Levels count from 1 and the sprite list from 0: level 1 takes entry 0. Level 0 would
        // turn into a huge index, so pass 1 up to the list's size.
        c->BubbleBig->sprite =
            game::BlockColorDefine::Instance()->LstBubbleBig[static_cast<size_t>(level - 1)];
        ++gc->CountSpawnBubbleBig;
    }
    void Chocolate(Grid* c, int level) {
        c->LevelChocolate = level;
        game::SetShown(c->TileSpawnChocolate, true);
        // The list is appended to without a look for duplicates; laying chocolate twice on one
        // cell lists that cell twice.
        gc->ListGridsChocolate.push_back(c);
    }
    void Spread(Grid* c) {
        c->LevelIceSpread = 1;
        game::SetShown(c->IceSpreadRender, true);
        gc->ListGridsIceSpread.push_back(c);
    }
    void Ice(Grid* c, int level) {
        // The cell sets up its own ice here, and the helper adds the on-board count, so call it
        // once per iced cell.
        c->SetUpIceNormal(level);
        ++gc->CountSpawnIceNormal;
    }
};

}  // namespace itemstest
