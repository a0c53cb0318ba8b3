// Board builders: the cells, the Classic board and new game, building a Challenge level, reset, outline.
#include <algorithm>
#include <array>

#include "data/DailyPlay.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/BlockColorDefine.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "play/QuestKinds.h"
#include "play/TopAdsbar.h"

namespace game {
namespace {

/// Indices into tilePanels_fill / tilePanels_empty.
namespace Config {
// The values are positions in the two sprite lists, so the entries of tilePanels_fill and
// tilePanels_empty must keep this order. CreateMapPanel takes corner pieces from both lists,
// ZERO_CORNER from the fill list alone and the edges from the empty list alone.
constexpr int ONE_CORNER_UP = 0;
constexpr int ONE_CORNER_RIGHT = 1;
constexpr int ONE_CORNER_BOTTOM = 2;
constexpr int ONE_CORNER_LEFT = 3;
constexpr int TWO_CORNER_UP = 4;
constexpr int TWO_CORNER_RIGHT = 5;
constexpr int TWO_CORNER_BOTTOM = 6;
constexpr int TWO_CORNER_LEFT = 7;
constexpr int FOUR_CORNER = 8;
constexpr int ZERO_CORNER = 9;
// Which side an edge belongs to is decided by the table in CreateMapPanel, not by the word in the
// name: EDGE_UP goes to an open left side, EDGE_RIGHT below, EDGE_DOWN right and EDGE_LEFT above.
constexpr int EDGE_LEFT = 10;
constexpr int EDGE_RIGHT = 11;
constexpr int EDGE_UP = 12;
constexpr int EDGE_DOWN = 13;
}  // namespace Config

// Also the stride of the saved Classic board, so changing it changes which saved entry each cell
// reads.
constexpr int kClassicSize = 10;

}  // namespace

// Null both outside the board and for a cell that could not be spawned, so callers may pass a
// neighbour's coordinates without checking the border first.
Grid* GameplayControl::GridAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= static_cast<int>(grids.size())) return nullptr;
    const auto& col = grids[static_cast<size_t>(x)];
    if (y >= static_cast<int>(col.size())) return nullptr;
    return col[static_cast<size_t>(y)];
}

// Replaces the whole board with w by h empty cells. The cell lists are emptied before the pool
// takes the old cells back, so none of them keeps a pointer to a returned cell.
void GameplayControl::PlaceCells(int w, int h) {
    ListAllGrids.clear();
    LstGhost.clear();
    SizeMatrixX = w;
    SizeMatrixY = h;
    // Every slot starts as null; a cell that fails to spawn below leaves its slot that way, and
    // GridAt reports it as missing.
    grids.assign(static_cast<size_t>(std::max(w, 0)),
                 std::vector<Grid*>(static_cast<size_t>(std::max(h, 0)), nullptr));
    // Back to the pool with everything else it lent out, the previous board's cells included.
    world().pool().DespawnAll();
    const eng::Vec3 b = Board ? Board->position() : eng::Vec3{};
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // Cells are one unit apart and centred on the board object, with y growing downwards:
            // for w = h = 10, cell (0, 0) sits at -4.5, +4.5 from the centre and cell (9, 9) at
            // +4.5, -4.5.
            const eng::Vec3 pos{b.x - (w - 1) * 0.5f + x, b.y + (h - 1) * 0.5f - y, 0};
            eng::GameObject* obj = world().pool().Spawn(gridPrefap, pos, 0, Board);
            Grid* g = obj ? obj->GetComponent<Grid>() : nullptr;
            // A bad template costs only the cell: it is logged and skipped, so ListAllGrids can
            // hold fewer than w * h entries.
            if (!g) {
                eng::Log::Error("board: the cell template '" + gridPrefap + "' gives no cell");
                continue;
            }
            // A reused cell may have been taken back in the middle of its appear effect.
            obj->localScale = {1, 1, 1};
            // A pooled cell may still carry the content of an earlier board.
            g->ResetGrid();
            ListAllGrids.push_back(g);
            g->X = x;
            g->Y = y;
            grids[static_cast<size_t>(x)][static_cast<size_t>(y)] = g;
        }
    }
}

// Rebuilds the Classic board from the saved game: empty cells first, then a block in each cell the
// record marks as filled.
void GameplayControl::CreateBoardClassic() {
    PlayServices::PlaySound("StartGame");
    PlaceCells(kClassicSize, kClassicSize);
    const ClassicGameRecord rec = PlayServices::SavedClassicGame();
    BlockColorDefine* reg = BlockColorDefine::Instance();
    for (Grid* g : ListAllGrids) {
        // The record is stored column by column: cell X = 3, Y = 4 reads entry 34.
        const size_t i = static_cast<size_t>(g->X * kClassicSize + g->Y);
        if (rec.board[i] != 1) continue;
        const BlockColor c = ToBlockColor(rec.boardColor[i]);
        g->TypeId = Code::Block;
        SetShown(g->subRender, true);
        if (g->subRender) {
            g->subRender->color = eng::Color::White();
            g->subRender->sprite = reg->GetBlockSpriteByColor(c);
        }
        g->haveBlockCell = true;
        g->gridCol = c;
    }
    // A saved score above zero means a game is being resumed, which skips the opening replay.
    if (PlayServices::SavedCurrentScore() <= 0) StartCoroutine(ReplayBlockClassic());
}

// Places the bare cells only. Their content comes later from
// CreateBoardEffectCoroutineModeChallenger, which relies on the SizeMatrixX and SizeMatrixY set
// here.
void GameplayControl::CreateBoardModeChallenger() {
    const MapInfor& L = MapAt(Level);
    PlaceCells(L.CountX, L.CountY);
}

// Empties the board in place: the cells stay in `grids`, the tray pieces are hidden and the
// outline is removed.
void GameplayControl::ResetGridBoard() {
    for (Block* b : listStartBlock)
        if (b) b->gameObject()->SetActive(false);
    for (Grid* g : ListAllGrids) g->ResetGrid();
    if (gameplayPlaceholder) {
        // Copied, so that destroying a child cannot disturb the list being walked. The outline
        // pieces are destroyed rather than despawned because CreateMapPanel creates them outside
        // the pool.
        const std::vector<eng::GameObject*> kids = gameplayPlaceholder->children();
        for (eng::GameObject* k : kids) world().Destroy(k);
    }
}

void GameplayControl::CreateBoardEffectModeClassic() {
    StartCoroutine(CreateBoardEffectCoroutineModeClassic());
}

// Restarts Classic on the existing cells. Board, score and flags are cleared before the 0.3 s
// wait; the new pieces are dealt after it, and the lose test comes last because it needs them.
eng::Routine GameplayControl::CreateBoardEffectCoroutineModeClassic() {
    ResetGridBoard();
    // The old game is gone from the screen: a kill before the new one is dealt must not bring it back.
    ClearDataSave();
    LoadDataBlockMoveModeClassic();
    _score = 0;
    InfoTopBarModeClassic();
    PlayServices::PlaySound("StartGame");
    PlayServices::SetPossBoardBackGround();
    _isWin = _isShowWin = IsFailed = false;
    IsBoosterBomb = IsBoosterHammer = IsBoosterTnt = false;

    for (Grid* g : ListAllGrids) {
        SetShown(g->subRender, false);
        g->haveBlockCell = false;
        if (g->subRender) g->subRender->color = eng::Color::White();
        SetShown(g->hintGrid, false);
    }
    StartCoroutine(ReplayBlockClassic());
    co_await eng::WaitForSeconds{0.3};

    // A new daily game is dealt from the day's first tray again.
    if (DailyPlay::Active()) DailyPlay::Restart();
    SpawnBlockMoveModeClassic();
    InitDataAndSaveReset();
    CheckLose();
}

// One entry per quest kind, in the order of QuestTargets; nothing is filtered out, so an entry's
// position identifies its kind.
std::vector<int> GameplayControl::QuestTargetsInPopupOrder(const MapInfor& L) {
    const std::array<int, kQuestKindCount> t = QuestTargets(L);
    return {t.begin(), t.end()};
}

void GameplayControl::CreateBoardEffectModeChallenger() {
    // Spawns still pending from the last level and its clock must not reach this one.
    CancelInvoke();
    // A restart during the start of a level replaces that start rather than running beside it.
    if (_topBarChallenger.IsRunning()) StopCoroutine(_topBarChallenger);
    // Two builds running together would both fill the cells and both deal pieces.
    if (_levelBuild.IsRunning()) StopCoroutine(_levelBuild);
    _topBarChallenger = StartCoroutine(InfoTopBarChallenger());

    if (GoalAgain) GoalAgain->SetActive(true);
    PlayServices::ShowGoal(Level, QuestTargetsInPopupOrder(MapAt(Level)));
    _levelBuild = StartCoroutine(CreateBoardEffectCoroutineModeChallenger());
}

// Builds the level in three phases: reset, then after 0.3 s the counters, cells and outline, then
// after another 2.7 s the random spawns, the pieces or tutorial, and the booster bar.
eng::Routine GameplayControl::CreateBoardEffectCoroutineModeChallenger() {
    // A copy: the level list may be replaced while this routine waits.
    const MapInfor L = MapAt(Level);
    ResetGridBoard();
    co_await eng::WaitForSeconds{0.3};

    PlayServices::SetPossBoardBackGround();
    LoadDataBlockMove();

    LstGhost.clear();
    ListGridsIceSpread.clear();
    ListGridsChocolate.clear();
    ListGridsSpawnWaterMelon.clear();
    ListGridsSpawnBalloon.clear();
    _countMoveSpawnChocolate = 0;
    CountBlockTime = 0;
    _countSpawnItem = 0;
    ResetBoolSpawnItem();
    // A spawn counter missing from this list would carry its value over from the previous level.
    for (int* c : {&CountBoomSp1,         &CountBoomSp2,        &CountSpawnBombToxic, &CountSpawnRocketToxic,
                   &CountSpawnBubble,     &CountSpawnBoxCotton, &CountSpawnEmptyBall, &CountSpawnBoomIce,
                   &CountSpawnGosh,       &CountSpawnChainIron, &CountSpawnBoxIron,   &CountSpawnBoxRandom,
                   &CountSpawnIceNormal,  &CountSpawnBubbleBig, &CountSpawnRocket,    &CountSpawnThreeRocket,
                   &CountSpawnWaterMelon, &CountSpawnBalloon,   &CountSpawnBoxColor,  &CountSpawnBrick})
        *c = 0;

    const size_t tiles = L.ListTile.size();
    // A wrong tile count is only reported. On a 9x9 board with 80 tiles, cell (8, 8) has index 80
    // and gets a default Tile; surplus tiles are ignored.
    if (tiles != static_cast<size_t>(std::max(SizeMatrixX, 0) * std::max(SizeMatrixY, 0)))
        eng::Log::Warning("level " + std::to_string(Level) + ": " + std::to_string(tiles) + " tiles for a " +
                          std::to_string(SizeMatrixX) + "x" + std::to_string(SizeMatrixY) +
                          " board; missing cells stay free");
    for (int x = 0; x < SizeMatrixX; ++x) {
        for (int y = 0; y < SizeMatrixY; ++y) {
            Grid* c = GridAt(x, y);
            if (!c) continue;
            // Column by column, so the stride is the height: on a board 8 wide and 10 high, cell
            // (2, 3) reads tile 23.
            const size_t i = static_cast<size_t>(x * SizeMatrixY + y);
            const Tile t = i < tiles ? L.ListTile[i] : Tile{};
            // The cell's content with its look, levels, countdowns, cake link, exits, spawn spots and
            // hint; then the layers, in the order they stack.
            c->SetUpContent(t, L);
            Set_IceNormal(c, t.LevelIceNormal);
            Set_Chocolate(c, t.LevelChocolate);
            Set_ChainIron(c, t.LevelChainIron);
            Set_BubbleBig(c, t.LevelBubbleBig);
            Set_IceSpread(c, t.LevelIceSpread);
        }
    }
    // Must follow the loop, since the outline is chosen from which cells are holes.
    CreateMapPanel();

    // The goal popup has the screen meanwhile.
    co_await eng::WaitForSeconds{2.7};

    SpawnRandom_IceSpread();
    SpawnRandom_Chocolate();
    SpawnRandom_BlockTime10();
    SpawnRandom_BlockTime15();
    SpawnRandom_BlockTime20();
    SpawnBubbleOutBoder();

    // The play tutorial deals its own pieces; without a tutorial controller the level plays normally.
    if (L.LstTutorialPlays.empty() || !PlayServices::CanShowTutorial()) {
        SpawnBlockMove();
        CheckLose();
    } else {
        PlayServices::ShowTutorialPlays();
    }

    const TutorialModuleBooster& tb = L.TutorialModuleBooster;
    // A level with a booster tutorial never reaches the bar branch below, even when the tutorial
    // cannot be shown.
    if (tb.IsTutorialBoosterNinja || tb.IsTutorialBoosterSwitch || tb.IsTutorialBoosterTnt) {
        if (PlayServices::CanShowTutorial()) PlayServices::ShowTutorialBooster();
    } else if (Level > 9 && Level != 16) {
        // Reached from level 10 on, except level 16.
        if (TopAdsbar* bar = TopAdsbar::instance) {
            bar->ValueBarAds = 0;
            bar->ActiveBooster();
        }
    }

    LoadListGridTargetRocket();
}

// Four characters for left, below, right and above, '1' where a cell exists that is not a hole.
// The border counts like a hole: on a full board, cell (0, 0) gives "0110".
std::string GameplayControl::StatusTile(const Grid* cell) const {
    std::string mask = "0000";
    if (!cell) return mask;
    const std::array<std::array<int, 2>, 4> sides{
        {{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};  // left, below, right, above
    for (size_t i = 0; i < sides.size(); ++i) {
        const Grid* n = GridAt(cell->X + sides[i][0], cell->Y + sides[i][1]);
        if (n && n->TypeId != Code::Hole) mask[i] = '1';
    }
    return mask;
}

// Draws the outline by giving each cell pieces chosen from its StatusTile mask. Holes take inner
// corners from the empty list; other cells take a body from the fill list, plus edges where
// needed.
void GameplayControl::CreateMapPanel() {
    auto make = [this](const std::vector<std::string>& list, int index, const Grid* at) {
        // An index of -1 is how the code below asks for no piece.
        if (index < 0 || index >= static_cast<int>(list.size()) || list[static_cast<size_t>(index)].empty())
            return;
        // Parented to the placeholder so that ResetGridBoard finds and removes it.
        eng::GameObject* piece = world().CreateObject("TileOutline", gameplayPlaceholder);
        piece->SetPosition(at->gameObject()->position());
        auto* sr = piece->AddComponent<eng::SpriteRenderer>();
        sr->sprite = list[static_cast<size_t>(index)];
        sr->sortingOrder = -6;
        if (DressTilePanel) DressTilePanel(piece, sr->sprite);
    };
    // Whether the hole next to a cell on that side receives a corner piece of its own.
    auto holeGetsPiece = [this](const Grid* hole) {
        // Must agree with the hole branch below: a piece for three or four neighbours or two
        // adjacent ones ("1100"), none for two opposite ones ("1010") or fewer than two.
        const std::string m = StatusTile(hole);
        int n = 0;
        for (char ch : m) n += ch == '1';
        const bool oppositeOnly = n == 2 && ((m[0] == '1' && m[2] == '1') || (m[1] == '1' && m[3] == '1'));
        return n >= 2 && !oppositeOnly;
    };
    using namespace Config;
    for (int x = 0; x < SizeMatrixX; ++x) {
        for (int y = 0; y < SizeMatrixY; ++y) {
            const Grid* c = GridAt(x, y);
            if (!c) continue;
            const std::string m = StatusTile(c);
            const bool l = m[0] == '1', b = m[1] == '1', r = m[2] == '1', u = m[3] == '1';
            if (c->TypeId == Code::Hole) {
                const int n = l + b + r + u;
                // Stays -1 for a hole with fewer than two neighbours or with two opposite ones.
                int piece = -1;
                if (n == 4)
                    piece = FOUR_CORNER;
                else if (n == 3)
                    piece = !l   ? TWO_CORNER_BOTTOM
                            : !b ? TWO_CORNER_LEFT
                            : !r ? TWO_CORNER_UP
                                 : TWO_CORNER_RIGHT;
                else if (n == 2 && l && b)
                    piece = ONE_CORNER_RIGHT;
                else if (n == 2 && b && r)
                    piece = ONE_CORNER_BOTTOM;
                else if (n == 2 && r && u)
                    piece = ONE_CORNER_LEFT;
                else if (n == 2 && l && u)
                    piece = ONE_CORNER_UP;
                make(tilePanels_empty, piece, c);
                continue;
            }
            // Neighbours on opposite sides mean no corner is rounded, so the body is square and
            // each open side is closed by an edge. A top-row cell with mask "1110" gets
            // ZERO_CORNER and EDGE_LEFT.
            if ((l && r) || (b && u)) {
                make(tilePanels_fill, ZERO_CORNER, c);
                const std::array<std::array<int, 3>, 4> edges{
                    {{-1, 0, EDGE_UP}, {0, 1, EDGE_RIGHT}, {1, 0, EDGE_DOWN}, {0, -1, EDGE_LEFT}}};
                // Same order as `edges` and the mask; the three must change together.
                const std::array<bool, 4> has{l, b, r, u};
                for (size_t i = 0; i < edges.size(); ++i) {
                    if (has[i]) continue;
                    const Grid* side = GridAt(x + edges[i][0], y + edges[i][1]);
                    // The hole's own corner piece already closes this side. Beyond the border
                    // there is no hole to do so, and the edge is drawn.
                    if (side && holeGetsPiece(side)) continue;
                    make(tilePanels_empty, edges[i][2], c);
                }
                continue;
            }
            // What remains has no opposite neighbours: none at all keeps FOUR_CORNER, otherwise
            // one or two adjacent.
            int piece = FOUR_CORNER;
            // Pairs are tested before single sides, which would match them too. Cell (0, 0) with
            // mask "0110" takes ONE_CORNER_UP. For the same pair a hole uses the opposite name:
            // left and below is ONE_CORNER_LEFT here, ONE_CORNER_RIGHT there.
            if (l && b)
                piece = ONE_CORNER_LEFT;
            else if (b && r)
                piece = ONE_CORNER_UP;
            else if (r && u)
                piece = ONE_CORNER_RIGHT;
            else if (l && u)
                piece = ONE_CORNER_BOTTOM;
            else if (l)
                piece = TWO_CORNER_BOTTOM;
            else if (b)
                piece = TWO_CORNER_LEFT;
            else if (r)
                piece = TWO_CORNER_UP;
            else if (u)
                piece = TWO_CORNER_RIGHT;
            make(tilePanels_fill, piece, c);
        }
    }
}

}  // namespace game
