// The board half of the play scene: where the board and tray stand, what they look like, which templates
// exist.
#include "scenes/PlayBoardLayout.h"

#include "scenes/FxLayout.h"

#include <array>
#include <string>

#include "board/Block.h"
#include "board/BlockColorDefine.h"
#include "board/BreakParticles.h"
#include "board/GameplayControl.h"
#include "board/ScorePopEffect.h"
#include "data/GameManager.h"
#include "data/LevelLoader.h"
#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/World.h"
#include "items/GridPrefab.h"
#include "scenes/Scenes.h"

namespace game {
namespace {

// World layout (one unit per cell). The board sits a little above the middle, the tray below it.
constexpr eng::Vec3 kBoardPos{0, 1.2f, 0};
constexpr float kTrayY = -6.6f;
constexpr float kSlotSpacing = 3.5f;
constexpr float kBoardPanelSize = 10.5f;
constexpr float kSlotSize = 3.2f;

// Drawing layers outside the cells.
constexpr int kLayerPanel = -10;
constexpr int kLayerSlot = -8;
constexpr int kLayerTrayPiece = 6;
constexpr int kLayerParticles = 8;
constexpr int kLayerDragPiece = 20;
constexpr int kLayerScorePop = 30;

/// The particle tint of each piece colour (the block sprites' hues).
constexpr std::array<unsigned, kBlockColorCount> kPieceHues{0xFF4D5E, 0xFF9A3C, 0xFFD93D, 0x5BD86B,
                                                            0x3DD6E0, 0x4A7BFF, 0xB45CFF};
constexpr int kParticlesPerBurst = 9;

eng::GameObject* MakeSquare(eng::World& w, int order) {
    eng::GameObject* g = w.CreateObject("Cell");
    auto* sr = g->AddComponent<eng::SpriteRenderer>();
    sr->sortingOrder = order;
    sr->size = {1, 1};
    return g;
}

/// A piece object whose squares draw at `order`; built hidden and woken once its fields are set.
Block* MakePiece(eng::World& w, const std::string& name, eng::GameObject* parent, int order, bool touchable) {
    eng::GameObject* g = w.CreateObject(name, parent);
    g->SetActive(false);
    auto* b = g->AddComponent<Block>();
    b->blockCellPrefap = [order](eng::World& world) { return MakeSquare(world, order); };
    if (touchable) {
        // A little larger than the 5x5 frame, so a small piece is easy to take.
        g->AddComponent<eng::BoxCollider2D>()->size = {6, 6};
    }
    g->SetActive(true);  // creates the squares
    g->SetActive(false);
    return b;
}

eng::GameObject* MakeBreakBurst(eng::World& w, int colorIndex) {
    eng::GameObject* root = w.CreateObject(BlockColorDefine::BreakTemplateName(colorIndex));
    root->SetActive(false);
    auto* fx = root->AddComponent<BreakParticles>();
    fx->tint = eng::Color::Hex(kPieceHues[static_cast<size_t>(colorIndex)]);
    for (int i = 0; i < kParticlesPerBurst; ++i) {
        eng::GameObject* p = w.CreateObject("Particle", root);
        auto* sr = p->AddComponent<eng::SpriteRenderer>();
        sr->sprite = i % 3 == 2 ? "particle_spark" : "particle_square";
        sr->sortingOrder = kLayerParticles;
        sr->size = {1, 1};
        fx->particles.push_back(p);
    }
    return root;
}

/// The level assets, read once per run (they never change while the game runs).
const std::vector<MapInfor>& LevelAssets() {
    static const std::vector<MapInfor> levels = LoadListMap(AssetPath("levels"));
    return levels;
}

void EnsurePieceCatalogue() {
    // Normally the loader has built it in the menu; a play scene opened on its own loads it here.
    if (!GameManager::Pieces().listBlockData.empty()) return;
    eng::Log::Info("play board: piece catalogue not loaded yet; loading it from the game's data");
    GameManager::Pieces().LoadFromFolder(AssetPath("data"));
}

}  // namespace

void BuildPlayBoard(eng::World& w) {
    EnsurePieceCatalogue();

    // Templates of the object pool.
    w.pool().RegisterTemplate("Grid", [](eng::World& world) { return MakeGridPrefab(world); });
    for (int i = 0; i < kBlockColorCount; ++i)
        w.pool().RegisterTemplate(BlockColorDefine::BreakTemplateName(i),
                                  [i](eng::World& world) { return MakeBreakBurst(world, i); });
    RegisterFxTemplates(w);

    eng::GameObject* registry = w.CreateObject("BlockColorDefine");
    registry->AddComponent<BlockColorDefine>()->LoadDefaults();

    // The board; its first child is the Classic frame.
    eng::GameObject* board = w.CreateObject("Board");
    board->localPosition = kBoardPos;
    eng::GameObject* frame = w.CreateObject("BoardFrame", board);
    auto* panel = frame->AddComponent<eng::SpriteRenderer>();
    panel->sprite = "board_panel";
    panel->size = {kBoardPanelSize, kBoardPanelSize};
    panel->sortingOrder = kLayerPanel;
    eng::GameObject* placeholder = w.CreateObject("gameplayPlaceholder", board);

    // The tray: three slot backgrounds, each holding its piece.
    eng::GameObject* trayBg = w.CreateObject("BlockBg");
    trayBg->localPosition = {0, kTrayY, 0};
    std::vector<Block*> tray;
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* slot = w.CreateObject("BlockBgMove" + std::to_string(i + 1));
        slot->localPosition = {(i - 1) * kSlotSpacing, kTrayY, 0};
        auto* sr = slot->AddComponent<eng::SpriteRenderer>();
        sr->sprite = "tray_slot";
        sr->size = {kSlotSize, kSlotSize};
        sr->sortingOrder = kLayerSlot;
        tray.push_back(MakePiece(w, "StartBlock" + std::to_string(i), slot, kLayerTrayPiece, true));
    }
    Block* drag = MakePiece(w, "moveBlock", nullptr, kLayerDragPiece, false);

    eng::GameObject* pop = w.CreateObject("TextGetScoreEffect");
    pop->SetActive(false);
    auto* popText = pop->AddComponent<eng::TextMesh>();
    popText->characterSize = 0.9f;
    popText->color = eng::Color::Hex(0xFFE27A);
    popText->box = {4, 1.2f};
    popText->sortingOrder = kLayerScorePop;
    pop->AddComponent<ScorePopEffect>();

    // The controller wakes last, with its references in place.
    eng::GameObject* ctl = w.CreateObject("GameplayControl");
    ctl->SetActive(false);
    auto* gc = ctl->AddComponent<GameplayControl>();
    gc->Board = board;
    gc->gameplayPlaceholder = placeholder;
    gc->listStartBlock = tray;
    gc->moveBlock = drag;
    gc->TextGetScoreEffect = popText;
    gc->gridPrefap = "Grid";
    gc->ListMap = LevelAssets();
    ctl->SetActive(true);
}

void WirePlayBoard(eng::World& w) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) {
        eng::Log::Warning("play board: no controller to wire");
        return;
    }
    auto obj = [&w](const char* name) { return w.FindObject(name, true); };
    gc->LosePopup = obj("LosePopup");
    gc->LosePopupClassic = obj("LosePopupClassic");
    gc->RatePopup = obj("RatePopup");
    gc->GoalAgain = obj("GoalAgain");
    gc->PanelShowVideoAds = obj("PanelShowVideoAds");
    gc->PanelVictory = obj("PanelVictory");
    gc->PanelTips = obj("PanelTips");
    gc->PanelQuitLevelMap = obj("PanelQuitLevelMap");
    gc->TopAdsBar = obj("TopAdsBar");
    gc->TransQuestDog = obj("TransQuestDog");
    gc->TransQuestBlock = obj("TransQuestBlock");
    gc->TransQuestIronBox = obj("TransQuestIronBox");
    gc->TransQuestGosh = obj("TransQuestGosh");
    gc->TransQuestIce = obj("TransQuestIce");
    gc->TransQuestScore = obj("TransQuestScore");
    gc->TransQuestBoomSp1 = obj("TransQuestBoomSp1");
    gc->TransQuestBoomSp2 = obj("TransQuestBoomSp2");
    gc->TransQuestBubbleBig = obj("TransQuestBubbleBig");
    gc->TransQuestCakeCream = obj("TransQuestCakeCream");
    gc->TransQuestRocket = obj("TransQuestRocket");
    gc->TransQuestWaterMelon = obj("TransQuestWaterMelon");
    gc->TransQuestChainIron = obj("TransQuestChainIron");
    gc->TransQuestBrick = obj("TransQuestBrick");
    gc->TransQuestBalloon = obj("TransQuestBalloon");
    gc->TransQuestBoxRed = obj("TransQuestBoxRed");
    gc->TransQuestBoxYellow = obj("TransQuestBoxYellow");
    gc->TransQuestBoxBlue = obj("TransQuestBoxBlue");
}

}  // namespace game
