// The cell template: one child object with a SpriteRenderer per kind of content, in drawing layers.
#include "items/GridPrefab.h"

#include "engine/Renderers.h"
#include "engine/World.h"
#include "items/Grid.h"

namespace game {
namespace {

// Drawing layers of a cell, back to front.
constexpr int kLayerBackground = -5;
constexpr int kLayerHint = -4;
constexpr int kLayerBlock = 1;
constexpr int kLayerItem = 2;
constexpr int kLayerCover = 3;  // ice, chain, big bubble over the content
// Shares order 3 with kLayerCover, so these numbers alone do not decide which of the two is in
// front.
constexpr int kLayerHighlight = 3;
// The highest order in the cell, so the dim sprite lies over content, covers and highlight alike.
constexpr int kLayerDim = 5;

// Short-lived helper for MakeGridPrefab: it keeps a reference to the world and the root under
// which children go by default. It frees nothing; the objects it creates outlive it.
struct Builder {
    eng::World& w;
    eng::GameObject* root;

    // Creates a child under parent, or under root if parent is null, and returns its renderer for
    // a Grid field to keep. The sprite name and order are only stored here; nothing checks that
    // the sprite exists.
    eng::SpriteRenderer* Add(const char* name, const char* sprite, int order,
                             eng::GameObject* parent = nullptr) {
        eng::GameObject* g = w.CreateObject(name, parent ? parent : root);
        auto* sr = g->AddComponent<eng::SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingOrder = order;
        sr->size = {1, 1};
        // Children start hidden, so a content shows only after its object is activated.
        g->SetActive(false);
        return sr;
    }
    // Puts the text under the holder's object, so it appears and disappears with that item. That
    // is why the text object itself is left active, unlike the children made by Add.
    eng::TextMesh* Text(const char* name, eng::SpriteRenderer* holder) {
        eng::GameObject* g = w.CreateObject(name, holder->gameObject());
        g->localPosition = {0, -0.05f, 0};
        auto* t = g->AddComponent<eng::TextMesh>();
        t->characterSize = 0.42f;
        t->color = eng::Color::White();
        t->box = {1, 0.6f};
        return t;
    }
};

}  // namespace

// Builds the whole tree and returns its root still inactive. The Grid component is added before
// the children, so that its fields can take each renderer as it is made.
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
    g->TileGhost = b.Add("TileGhost", "ghost", kLayerItem);
    g->TileX = b.Add("TileX", "blocked_tile", kLayerItem);
    g->TileBlockTime = b.Add("TileBlockTime", "time_block", kLayerItem);
    // Has to be created before TxtBlockTime, or the text would become the first child. The
    // renderer is not kept in a field, so it can be reached only through the hierarchy.
    b.Add("Warning", "time_block_warning", kLayerItem, g->TileBlockTime->gameObject());  // its first child
    g->TxtBlockTime = b.Text("TxtBlockTime", g->TileBlockTime);
    g->TileTimeBombIce = b.Add("TileTimeBombIce", "ice_time_bomb", kLayerItem);
    g->TxtTimeBombIce = b.Text("TxtTimeBombIce", g->TileTimeBombIce);
    g->Bubble = b.Add("Bubble", "kitten_bubble_0", kLayerItem);
    g->BoxRandom = b.Add("BoxRandom", "random_box", kLayerItem);
    g->TileSpawnBb = b.Add("TileSpawnBb", "animal_spawner_0", kLayerItem);
    // Uses the cover layer, so it is drawn over the items on layer 2, unlike the other spawners.
    g->TileSpawnChocolate = b.Add("TileSpawnChocolate", "choco_1", kLayerCover);
    g->TileSpawnIronBox = b.Add("TileSpawnIronBox", "iron_box_spawner", kLayerItem);
    g->BoxCotton = b.Add("BoxCotton", "cotton_box", kLayerItem);
    g->BoomSport1 = b.Add("BoomSport1", "cross_bomb", kLayerItem);
    g->BoomSport2 = b.Add("BoomSport2", "area_bomb", kLayerItem);
    g->BoomSportAuto1 = b.Add("BoomSportAuto1", "renewing_cross_bomb", kLayerItem);
    g->BoomSportAuto2 = b.Add("BoomSportAuto2", "renewing_area_bomb", kLayerItem);
    g->BubbleBig = b.Add("BubbleBig", "big_bubble_1", kLayerCover);
    g->CakeCream = b.Add("CakeCream", "cake_4", kLayerItem);
    // The cake covers 2x2 cells from its main cell at the top-left.
    g->CakeCream->size = {2, 2};
    // Half a cell right and half a cell down moves the centre to the corner shared by the four
    // cells. With one-unit cells the sprite then spans x from -0.5 to 1.5 and y from -1.5 to 0.5.
    g->CakeCream->gameObject()->localPosition = {0.5f, -0.5f, 0};
    g->Rocket = b.Add("Rocket", "rocket", kLayerItem);
    g->ThreeRocket = b.Add("ThreeRocket", "triple_rocket", kLayerItem);
    g->ChainIron = b.Add("ChainIron", "chain", kLayerCover);
    g->Brick = b.Add("Brick", "brick_1", kLayerItem);
    g->SpawnBrick = b.Add("SpawnBrick", "brick_spawner", kLayerItem);
    g->FruitWaterMelon = b.Add("FruitWaterMelon", "watermelon", kLayerItem);
    g->EmptyBall = b.Add("EmptyBall", "empty_ball", kLayerItem);
    g->TxtTimeEmptyBall = b.Text("TxtTimeEmptyBall", g->EmptyBall);
    g->BombToxic = b.Add("BombToxic", "toxic_bomb", kLayerItem);
    g->TxtTimeBombToxic = b.Text("TxtTimeBombToxic", g->BombToxic);
    g->BlockGrey = b.Add("BlockGrey", "grey_block", kLayerItem);
    g->TxtTimeBlockGrey = b.Text("TxtTimeBlockGrey", g->BlockGrey);
    g->RocketToxic = b.Add("RocketToxic", "toxic_rocket", kLayerItem);
    g->TxtTimeRocketToxic = b.Text("TxtTimeRocketToxic", g->RocketToxic);
    g->Balloon = b.Add("Balloon", "balloon", kLayerItem);
    // There is a single box renderer, not one for each colour that CreditBoxColor tells apart.
    g->BoxColor = b.Add("BoxColor", "red_box", kLayerItem);
    // Highlight and dim hang directly under the root, so they can be shown whichever content is
    // active.
    g->_highlightGrid = b.Add("HighlightGrid", "cell_highlight", kLayerHighlight);
    g->_loseGrid = b.Add("LoseGrid", "dim", kLayerDim);
    // Kept last, so that every renderer and text field assigned above is set when the reset runs.
    g->ResetGrid();
    return root;
}

}  // namespace game
