// The cell template: one child object with a SpriteRenderer per kind of content, in drawing layers.
#include "play/GridPrefab.h"

#include <algorithm>
#include <map>

#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/SkeletonAnim.h"
#include "engine/World.h"
#include "play/Grid.h"

namespace game {
namespace {

// Drawing layers of a cell, back to front.
constexpr int kLayerBackground = -5;
// Behind the block layer, so a hint shows only where nothing is drawn over it.
constexpr int kLayerHint = -4;
constexpr int kLayerBlock = 1;
constexpr int kLayerItem = 2;
constexpr int kLayerCover = 3;  // ice, chain, big bubble over the content
// Shares its number with the covers: above blocks and items, below the countdown numbers.
constexpr int kLayerHighlight = 3;
constexpr int kLayerText = 4;  // countdown numbers in front of every sprite of the cell
// Frontmost, so the overlay that LoseEffect fades in also dims covers and numbers.
constexpr int kLayerDim = 5;

// Creates the children of one cell. It keeps only a reference to the world and a pointer to the
// root, so both must outlive it.
struct Builder {
    eng::World& w;
    eng::GameObject* root;

    // Hangs the new object under the root unless a parent is given. The returned renderer is what
    // the Grid fields keep; its object is reached through gameObject().
    eng::SpriteRenderer* Add(const char* name, const char* sprite, int order,
                             eng::GameObject* parent = nullptr) {
        eng::GameObject* g = w.CreateObject(name, parent ? parent : root);
        auto* sr = g->AddComponent<eng::SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingOrder = order;
        sr->size = {1, 1};
        // Every look starts hidden, so a fresh cell shows nothing until the code for its content
        // switches one on.
        g->SetActive(false);
        return sr;
    }
    /// An animated item: the holder draws nothing itself, its skeletal animation draws the look.
    eng::SpriteRenderer* Animated(const char* name, const char* look, int order) {
        // The empty sprite keeps the holder blank, while its object still serves as the switch
        // that shows or hides the animation.
        eng::SpriteRenderer* holder = Add(name, "", order);
        auto* anim = holder->gameObject()->AddComponent<eng::SkeletonAnim>();
        // An unknown look gives a null skeleton and a logged warning; the holder is still made and
        // returned.
        anim->skeleton = ItemSkeleton(look);
        // The animation draws through a renderer of its own, so the order and size given to the
        // holder have to be repeated here.
        if (eng::SpriteRenderer* r = anim->renderer()) {
            r->sortingOrder = order;
            r->size = {1, 1};
        }
        return holder;
    }
    /// A countdown number on the item's pale face: `face` is its centre in the 100 px sprite, `radius` in px.
    eng::TextMesh* Text(const char* name, eng::SpriteRenderer* holder, eng::Vec2 face, float radius) {
        // As a child of the holder, the number appears and disappears with its item and needs no
        // switching of its own.
        eng::GameObject* g = w.CreateObject(name, holder->gameObject());
        // Pixels count down from the top-left corner, local units count up from the centre. A face
        // at {54.6, 45.4} lands at (0.046, 0.046), slightly right and up; {50, 54} lands at (0,
        // -0.04).
        g->localPosition = {(face.x - 50.f) / 100.f, (50.f - face.y) / 100.f, 0};
        auto* t = g->AddComponent<eng::TextMesh>();
        // The clamp keeps numbers readable on small faces and inside the cell on large ones:
        // radius 33 gives 0.495 and is cut to 0.42, 19 gives 0.285 and stays.
        t->characterSize = std::clamp(radius * 1.5f / 100.f, 0.24f, 0.42f);
        t->color = eng::Color::Hex(0x24124A);  // deep ink on the light face
        t->box = {1, 0.6f};
        t->sortingOrder = kLayerText;
        return t;
    }
};

using eng::MotionType;

// Start and end bound the motion within its animation, on the same scale as the duration. Callers
// that set no end pass on -1.
eng::Motion M(MotionType type, float amplitude, float frequency = 1, float start = 0, float end = -1) {
    eng::Motion m;
    m.type = type;
    m.amplitude = amplitude;
    m.frequency = frequency;
    m.start = start;
    m.end = end;
    return m;
}

eng::SkeletonAnimation Anim(const char* name, float duration, std::vector<eng::Motion> motions) {
    eng::SkeletonAnimation a;
    a.name = name;
    a.duration = duration;
    a.motions = std::move(motions);
    return a;
}

/// The animated items' looks: small procedural motions on the items' own sprites.
std::map<std::string, std::shared_ptr<const eng::SkeletonData>> BuildItemSkeletons() {
    std::map<std::string, std::shared_ptr<const eng::SkeletonData>> out;
    auto add = [&out](const std::string& name, std::map<std::string, std::string> skins,
                      std::vector<eng::SkeletonAnimation> anims) {
        auto d = std::make_shared<eng::SkeletonData>();
        d->name = name;
        d->skins = std::move(skins);
        // The key is read before the assignment moves the animation out, because std::move alone
        // is only a cast. Two animations of one name would leave just the later one.
        for (eng::SkeletonAnimation& a : anims) d->animations[a.name] = std::move(a);
        out[name] = std::move(d);
    };
    // Shared by the animal spawners and the renewing bombs; each look gets its own copy.
    const eng::SkeletonAnimation born =
        Anim("born", 0.4f, {M(MotionType::Pop, 0.3f), M(MotionType::Fade, -1, 1, 0, 0.2f)});
    // One look per variant, with both bubble levels as skins of the same skeleton. In the idle
    // motions frequency times duration comes to about 1, as in 0.8333 * 1.2 or 0.625 * 1.6; change
    // one and the other must follow to keep that.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        add("kitten_bubble_" + n, {{"lv1", "kitten_bubble_" + n}, {"lv2", "kitten_bubble_" + n + "_lv2"}},
            {Anim("idle", 1.2f, {M(MotionType::Bob, 0.04f, 0.8333f)}),
             Anim("idle_1", 1.2f, {M(MotionType::Bob, 0.04f, 0.8333f)}),
             Anim("idle_2", 1.6f,
                  {M(MotionType::Squash, 0.035f, 0.625f), M(MotionType::Blink, 0.5f, 5, 1.2f, 1.4f)}),
             Anim("break", 0.4f, {M(MotionType::Pop, 0.3f), M(MotionType::Fade, 1, 1, 0.2f)})});
        add("animal_spawner_" + n, {{"default", "animal_spawner_" + n}},
            {Anim("idle", 1.5f, {M(MotionType::Squash, 0.03f, 0.6667f)}),
             Anim("break", 0.5f, {M(MotionType::Shake, 0.08f, 8)}), born});
    }
    // "stun" names both a skin and an animation, which are separate entries.
    add("ghost", {{"default", "ghost"}, {"stun", "ghost_stun"}},
        {Anim("idle", 1.5f, {M(MotionType::Bob, 0.06f, 0.6667f)}),
         Anim("stun", 1.0f, {M(MotionType::Shake, 0.04f, 3), M(MotionType::Bob, 0.02f, 1)})});
    add("iron_box_spawner", {{"default", "iron_box_spawner"}},
        {Anim("idle", 1.0f, {M(MotionType::Squash, 0.02f, 1)}),
         Anim("action", 0.4f, {M(MotionType::Pop, 0.2f)})});
    for (const char* bomb : {"renewing_cross_bomb", "renewing_area_bomb"})
        add(bomb, {{"default", bomb}}, {Anim("idle", 0.6f, {M(MotionType::Pop, 0.12f)}), born});
    return out;
}

}  // namespace

// The table is built on the first call and then kept, so all cells share the same read-only data.
// Callers must be ready for null.
std::shared_ptr<const eng::SkeletonData> ItemSkeleton(const std::string& name) {
    static const auto kSkeletons = BuildItemSkeletons();
    const auto it = kSkeletons.find(name);
    if (it != kSkeletons.end()) return it->second;
    eng::Log::Warning("cell items: no look named '" + name + "'");
    return nullptr;
}

// Levels count from 1, and those past the end use the last sprite: with three sprites, level 1
// takes index 0 and level 5 takes index 2. An empty list or a level below 1 gives an empty name.
std::string LevelSprite(const std::vector<std::string>& list, int level) {
    if (list.empty() || level < 1) return {};
    return list[static_cast<size_t>(std::min(level, static_cast<int>(list.size())) - 1)];
}

// Null for a null renderer or one without an animation, so callers test the result, as
// CrackIceNormal does before it restarts an animal.
eng::SkeletonAnim* SkeletonOf(const eng::SpriteRenderer* r) {
    return r && r->gameObject() ? r->gameObject()->GetComponent<eng::SkeletonAnim>() : nullptr;
}

// Builds the whole cell under an inactive root and returns it still inactive; whoever uses the
// template has to activate the cell.
eng::GameObject* MakeGridPrefab(eng::World& w) {
    eng::GameObject* root = w.CreateObject("Grid");
    root->SetActive(false);  // fields are wired before the cell wakes
    Builder b{w, root};
    auto* g = root->AddComponent<Grid>();

    g->RenderGrid = b.Add("RenderGrid", "cell_empty", kLayerBackground);
    g->hintGrid = b.Add("hintGrid", "cell_hint", kLayerHint);
    g->subRender = b.Add("subRender", "block_classic_0", kLayerBlock);
    g->IceNormalRender = b.Add("IceNormalRender", "ice_1", kLayerCover);
    g->BoxIronRender = b.Add("BoxIronRender", "box_iron_1", kLayerItem);
    g->IceSpreadRender = b.Add("IceSpreadRender", "spreading_ice", kLayerCover);
    g->TileGhost = b.Animated("TileGhost", "ghost", kLayerItem);
    g->TileX = b.Add("TileX", "blocked_tile", kLayerItem);
    g->TileBlockTime = b.Add("TileBlockTime", "time_block", kLayerItem);
    // Must be created before the number below, which has the same parent and would otherwise
    // become the first child. It is hidden separately, so showing the tile does not show the
    // warning.
    b.Add("Warning", "time_block_warning", kLayerItem, g->TileBlockTime->gameObject());  // its first child
    g->TxtBlockTime = b.Text("TxtBlockTime", g->TileBlockTime, {50, 54}, 33);
    g->TileTimeBombIce = b.Add("TileTimeBombIce", "ice_time_bomb", kLayerItem);
    g->TxtTimeBombIce = b.Text("TxtTimeBombIce", g->TileTimeBombIce, {48, 58}, 19);
    g->Bubble = b.Animated("Bubble", "kitten_bubble_0", kLayerItem);
    g->BoxRandom = b.Add("BoxRandom", "random_box", kLayerItem);
    g->TileSpawnBb = b.Animated("TileSpawnBb", "animal_spawner_0", kLayerItem);
    // Drawn as a cover because chocolate lies over other content: LayerTakesHit lets it take the
    // hit before the content does.
    g->TileSpawnChocolate = b.Add("TileSpawnChocolate", "choco_1", kLayerCover);
    g->TileSpawnIronBox = b.Animated("TileSpawnIronBox", "iron_box_spawner", kLayerItem);
    g->BoxCotton = b.Add("BoxCotton", "cotton_box", kLayerItem);
    g->BoomSport1 = b.Add("BoomSport1", "cross_bomb", kLayerItem);
    g->BoomSport2 = b.Add("BoomSport2", "area_bomb", kLayerItem);
    g->BoomSportAuto1 = b.Animated("BoomSportAuto1", "renewing_cross_bomb", kLayerItem);
    g->BoomSportAuto2 = b.Animated("BoomSportAuto2", "renewing_area_bomb", kLayerItem);
    g->BubbleBig = b.Add("BubbleBig", "big_bubble_1", kLayerCover);
    g->CakeCream = b.Add("CakeCream", "cake_4", kLayerItem);
    // The cake covers 2x2 cells from its main cell at the top-left.
    g->CakeCream->size = {2, 2};
    // Half a cell right and down puts the centre of the 2x2 sprite on the corner where its four
    // cells meet.
    g->CakeCream->gameObject()->localPosition = {0.5f, -0.5f, 0};
    g->Rocket = b.Add("Rocket", "rocket", kLayerItem);
    g->ThreeRocket = b.Add("ThreeRocket", "triple_rocket", kLayerItem);
    g->ChainIron = b.Add("ChainIron", "chain", kLayerCover);
    g->Brick = b.Add("Brick", "brick_1", kLayerItem);
    g->SpawnBrick = b.Add("SpawnBrick", "brick_spawner", kLayerItem);
    g->FruitWaterMelon = b.Add("FruitWaterMelon", "watermelon", kLayerItem);
    g->EmptyBall = b.Add("EmptyBall", "empty_ball", kLayerItem);
    g->TxtTimeEmptyBall = b.Text("TxtTimeEmptyBall", g->EmptyBall, {50, 52}, 17);
    g->BombToxic = b.Add("BombToxic", "toxic_bomb", kLayerItem);
    g->TxtTimeBombToxic = b.Text("TxtTimeBombToxic", g->BombToxic, {48, 58}, 19);
    g->BlockGrey = b.Add("BlockGrey", "grey_block", kLayerItem);
    g->TxtTimeBlockGrey = b.Text("TxtTimeBlockGrey", g->BlockGrey, {50, 50}, 20);
    g->RocketToxic = b.Add("RocketToxic", "toxic_rocket", kLayerItem);
    g->TxtTimeRocketToxic = b.Text("TxtTimeRocketToxic", g->RocketToxic, {54.6f, 45.4f}, 16);
    g->Balloon = b.Add("Balloon", "balloon", kLayerItem);
    g->BoxColor = b.Add("BoxColor", "red_box", kLayerItem);
    g->_highlightGrid = b.Add("HighlightGrid", "cell_highlight", kLayerHighlight);
    // Rounded like the blocks and never opaque: the darkest cell still shows its block.
    g->_loseGrid = b.Add("LoseGrid", "cell_dim", kLayerDim);
    // Comes last, when every renderer and text field above has been assigned.
    g->ResetGrid();
    return root;
}

}  // namespace game
