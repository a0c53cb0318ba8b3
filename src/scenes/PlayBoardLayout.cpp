// The board half of the play scene: where the board and tray stand, what they look like, which templates
// exist.
#include "scenes/PlayBoardLayout.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/AssetPath.h"
#include "data/GameManager.h"
#include "data/LevelLoader.h"
#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/BlockColorDefine.h"
#include "play/BreakParticles.h"
#include "play/GameplayControl.h"
#include "play/GridPrefab.h"
#include "play/QuestKinds.h"
#include "play/ScorePopEffect.h"
#include "scenes/FxLayout.h"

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
    static const std::vector<MapInfor> levels = [] {
        // With the catalogue at hand the checker also makes sure every guided lesson piece fits.
        const std::vector<BlockGrid>& shapes = GameManager::Pieces().listBlockData;
        return LoadListMap(AssetPath("levels"), nullptr, shapes.empty() ? nullptr : &shapes);
    }();
    return levels;
}

void EnsurePieceCatalogue() {
    // Normally the loader has built it in the menu; a play scene opened on its own loads it here.
    if (!GameManager::Pieces().listBlockData.empty()) return;
    eng::Log::Info("play board: piece catalogue not loaded yet; loading it from the game's data");
    GameManager::Pieces().LoadFromFolder(AssetPath("data"));
}

// ---------------------------------------------------------------- the outline of a Challenge board

/// Sides and corners of a cell, as seen on screen.
enum Side { kLeft, kBottom, kRight, kTop };
enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

/// An outline piece drawn on a cell: rims along some of its sides and rounded corners. On a board cell
/// the board lies inside (convex corners); on a hole it lies outside (concave corners).
struct PanelRecipe {
    std::vector<Side> rims;
    std::vector<Corner> corners;
    bool onHole = false;
};

/// Rim strip thickness and where a rim stops short of a rounded corner (the art's arc radius).
constexpr float kRimThickness = 0.2f;
constexpr float kCornerReach = 0.1f;
constexpr float kCornerSize = 0.2f;
constexpr int kLayerOutline = -3;

bool Has(const std::vector<Corner>& cs, Corner c) {
    return std::find(cs.begin(), cs.end(), c) != cs.end();
}

void AddPart(eng::World& w, eng::GameObject* piece, const char* sprite, eng::Vec2 pos, float rot,
             eng::Vec2 size) {
    eng::GameObject* part = w.CreateObject("Part", piece);
    part->localPosition = {pos.x, pos.y, 0};
    part->localRotation = rot;
    auto* sr = part->AddComponent<eng::SpriteRenderer>();
    sr->sprite = sprite;
    sr->size = size;
    sr->sortingOrder = kLayerOutline;
}

/// Draws a recipe under `piece` (a unit cell centred on the piece).
void DressPanel(eng::World& w, eng::GameObject* piece, const PanelRecipe& r) {
    const std::vector<Corner>& cs = r.corners;
    for (Side side : r.rims) {
        // The two corners at the ends of this side, first the one at the lower coordinate.
        Corner a = kTopLeft, b = kTopRight;
        switch (side) {
            case kTop:
                a = kTopLeft, b = kTopRight;
                break;
            case kBottom:
                a = kBottomLeft, b = kBottomRight;
                break;
            case kLeft:
                a = kBottomLeft, b = kTopLeft;
                break;
            case kRight:
                a = kBottomRight, b = kTopRight;
                break;
        }
        const float ta = Has(cs, a) ? kCornerReach : 0.f, tb = Has(cs, b) ? kCornerReach : 0.f;
        const float len = 1.f - ta - tb, mid = (ta - tb) * 0.5f;
        // The art's board side is below the strip; turn it towards the board.
        float rot = 0;
        eng::Vec2 pos;
        switch (side) {
            case kTop:
                pos = {mid, 0.5f}, rot = r.onHole ? 180.f : 0.f;
                break;
            case kBottom:
                pos = {mid, -0.5f}, rot = r.onHole ? 0.f : 180.f;
                break;
            case kLeft:
                pos = {-0.5f, mid}, rot = r.onHole ? -90.f : 90.f;
                break;
            case kRight:
                pos = {0.5f, mid}, rot = r.onHole ? 90.f : -90.f;
                break;
        }
        AddPart(w, piece, "outline_edge", pos, rot, {len, kRimThickness});
    }
    for (Corner c : cs) {
        const eng::Vec2 pos{c == kTopLeft || c == kBottomLeft ? -0.5f : 0.5f,
                            c == kTopLeft || c == kTopRight ? 0.5f : -0.5f};
        float rot = 0;
        if (r.onHole)
            rot = c == kBottomRight ? 0.f : c == kTopRight ? 90.f : c == kTopLeft ? 180.f : -90.f;
        else
            rot = c == kTopLeft ? 0.f : c == kTopRight ? -90.f : c == kBottomLeft ? 90.f : 180.f;
        AddPart(w, piece, r.onHole ? "outline_corner_in" : "outline_corner_out", pos, rot,
                {kCornerSize, kCornerSize});
    }
}

/// The fourteen pieces of each kind by outline index (ONE_CORNER_UP 0 ... EDGE_DOWN 13).
std::array<PanelRecipe, 14> FillRecipes() {
    std::array<PanelRecipe, 14> r{};
    r[0] = {{kLeft, kTop}, {kTopLeft}};                              // neighbours below and right
    r[1] = {{kLeft, kBottom}, {kBottomLeft}};                        // right and above
    r[2] = {{kRight, kBottom}, {kBottomRight}};                      // left and above
    r[3] = {{kRight, kTop}, {kTopRight}};                            // left and below
    r[4] = {{kLeft, kTop, kBottom}, {kTopLeft, kBottomLeft}};        // right only
    r[5] = {{kLeft, kBottom, kRight}, {kBottomLeft, kBottomRight}};  // above only
    r[6] = {{kTop, kRight, kBottom}, {kTopRight, kBottomRight}};     // left only
    r[7] = {{kLeft, kTop, kRight}, {kTopLeft, kTopRight}};           // below only
    r[8] = {{kLeft, kBottom, kRight, kTop}, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}};
    r[9] = {};  // inside the board
    r[10] = {{kTop}, {}};
    r[11] = {{kBottom}, {}};
    r[12] = {{kLeft}, {}};
    r[13] = {{kRight}, {}};
    return r;
}

std::array<PanelRecipe, 14> HoleRecipes() {
    std::array<PanelRecipe, 14> r = FillRecipes();
    // Edges lie on board cells even in this list; the corners are the hole's own.
    for (size_t i = 0; i < 10; ++i) r[i] = {};
    r[0] = {{kLeft, kTop}, {kTopLeft}, true};                              // board left and above
    r[1] = {{kLeft, kBottom}, {kBottomLeft}, true};                        // left and below
    r[2] = {{kRight, kBottom}, {kBottomRight}, true};                      // below and right
    r[3] = {{kRight, kTop}, {kTopRight}, true};                            // right and above
    r[4] = {{kLeft, kBottom, kTop}, {kTopLeft, kBottomLeft}, true};        // left, below and above
    r[5] = {{kLeft, kBottom, kRight}, {kBottomLeft, kBottomRight}, true};  // left, below and right
    r[6] = {{kBottom, kRight, kTop}, {kBottomRight, kTopRight}, true};     // below, right and above
    r[7] = {{kLeft, kRight, kTop}, {kTopLeft, kTopRight}, true};           // left, right and above
    r[8] = {{kLeft, kBottom, kRight, kTop}, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}, true};
    return r;
}

/// Names of the outline templates and the dresser that draws them.
void WireOutline(GameplayControl& gc) {
    gc.tilePanels_fill.clear();
    gc.tilePanels_empty.clear();
    for (int i = 0; i < 14; ++i) {
        gc.tilePanels_fill.push_back("panel_fill_" + std::to_string(i));
        gc.tilePanels_empty.push_back("panel_empty_" + std::to_string(i));
    }
    gc.DressTilePanel = [](eng::GameObject* piece, const std::string& name) {
        static const std::array<PanelRecipe, 14> fill = FillRecipes(), hole = HoleRecipes();
        const bool isFill = name.rfind("panel_fill_", 0) == 0, isHole = name.rfind("panel_empty_", 0) == 0;
        if (!isFill && !isHole) return;
        const size_t i = static_cast<size_t>(std::stoi(name.substr(isFill ? 11 : 12)));
        if (i >= 14) return;
        // The template's name is not a picture; its parts are.
        if (auto* sr = piece->GetComponent<eng::SpriteRenderer>()) sr->color.a = 0;
        DressPanel(piece->world(), piece, isFill ? fill[i] : hole[i]);
    };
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
    // Praise for a multi-line clear, larger and a touch later than the points.
    eng::GameObject* praise = w.CreateObject(kPraiseObject);
    praise->SetActive(false);
    auto* praiseText = praise->AddComponent<eng::TextMesh>();
    praiseText->characterSize = 1.15f;
    praiseText->color = eng::Color::Hex(0xFFFFFF);
    praiseText->box = {8.5f, 1.6f};
    praiseText->sortingOrder = kLayerScorePop;
    praise->AddComponent<ScorePopEffect>()->rise = 0.8f;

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
    WireOutline(*gc);
    ctl->SetActive(true);
}

GameplayControl* FindPlayController(const eng::World& w) {
    eng::GameObject* ctl = w.FindObject("GameplayControl", true);
    return ctl ? ctl->GetComponent<GameplayControl>() : nullptr;
}

void WirePlayBoard(eng::World& w) {
    GameplayControl* gc = FindPlayController(w);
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
    for (const QuestKindInfo& q : QuestKinds())
        gc->*q.icon = obj((std::string("TransQuest") + q.name).c_str());
}

}  // namespace game
