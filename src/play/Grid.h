// One board cell: its content code, filled flag, layers, item levels and countdowns, and its render objects.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/ContentCodes.h"
#include "data/MapInfor.h"
#include "data/Tile.h"
#include "engine/Component.h"
#include "engine/Renderers.h"
#include "engine/Routine.h"
#include "play/BlockColor.h"

namespace game {

class GameplayControl;

/// A cell of the board. Every render object is a child object of the cell with a SpriteRenderer;
/// a render object counts as shown when its object is shown.
///
/// Declared once here; its methods live by concern in (docs/architecture.md has the same map):
///   play/Grid.cpp            creation, tick subscriptions, reset, copying, the appear effect
///   play/GridContent.cpp     what a level puts into the cell for each content code (SetUpContent)
///   play/GridPlace.cpp       the anchor: fit test, preview, hint, placing, CheckDestroyRowColl, the award
///   play/GridClear.cpp       every item's clear routine (a change at once, the break after a delay)
///   play/GridItemLayers.cpp  boxes with an outcome, the cake, layers that take hits
///   play/GridItemCredit.cpp  quest credit and collection effects from cleared items
///   play/GridItemTravel.cpp  the falling watermelon and the rising balloon
///   play/GridBlast.cpp       one cell's blast, cross and area bombs, rocket hits
///   play/GridShift.cpp       board shifting after a clear
///   play/GridTicks.cpp       per-move countdowns, spawners and the hazards a cell spreads
///   play/GridBooster.cpp     the finger on the cell, the bomb's cross and the TNT's square
///   play/GridLose.cpp        the dimming overlay at the end of a game
class Grid : public eng::Component {
  public:
    int X = 0, Y = 0;
    /// What the line test reads: the cell counts as filled.
    bool haveBlockCell = false;
    // Layers (0 = none).
    int LevelIceNormal = 0;
    int LevelIceSpread = 0;
    int LevelChocolate = 0;
    int LevelChainIron = 0;
    int LevelBubbleBig = 0;
    /// Hits left on a cake (main cell only).
    int LevelCakeCream = 0;
    /// Index in ListAllGrids of the cake's main cell; -1 when the cell is no cake part.
    int IdCakeCream = -1;
    int LevelBoxIron = 0;
    int LevelBubble = 0;
    int LevelGhost = 0;
    int LevelBrick = 0;
    bool DestroyItemFall = false;
    bool DestroyItemFly = false;
    /// Block tint when placed and when previewed.
    eng::Color col1{1, 1, 1, 1};
    eng::Color col2{1, 1, 1, 0.3f};
    /// The block's own sprite while the drag highlight shows another; empty when none is saved.
    std::string BeforeBlockSprite;
    eng::TextMesh* TxtBlockTime = nullptr;
    int TimeBlockTime = 0;
    eng::TextMesh* TxtTimeBombIce = nullptr;
    int TimeBombIce = 0;
    eng::TextMesh* TxtTimeEmptyBall = nullptr;
    int TimeEmptyBall = 0;
    eng::TextMesh* TxtTimeBlockGrey = nullptr;
    int TimeBlockGrey = 0;
    eng::TextMesh* TxtTimeBombToxic = nullptr;
    int TimeBombToxic = 0;
    eng::TextMesh* TxtTimeRocketToxic = nullptr;
    int TimeRocketToxic = 0;
    /// Which small-animal look (0 to 2) a bubble or animal spawner shows.
    int SkinDog = 0;
    /// Content code (the Code names, data/ContentCodes.h).
    int TypeId = 0;
    BlockColor gridCol = BC_0;

    // Render objects.
    eng::SpriteRenderer* hintGrid = nullptr;
    eng::SpriteRenderer* RenderGrid = nullptr;
    eng::SpriteRenderer* subRender = nullptr;
    eng::SpriteRenderer* IceNormalRender = nullptr;
    eng::SpriteRenderer* BoxIronRender = nullptr;
    eng::SpriteRenderer* IceSpreadRender = nullptr;
    eng::SpriteRenderer* TileGhost = nullptr;
    eng::SpriteRenderer* TileX = nullptr;
    eng::SpriteRenderer* TileBlockTime = nullptr;
    eng::SpriteRenderer* TileTimeBombIce = nullptr;
    eng::SpriteRenderer* Bubble = nullptr;
    eng::SpriteRenderer* BoxRandom = nullptr;
    eng::SpriteRenderer* TileSpawnBb = nullptr;
    eng::SpriteRenderer* TileSpawnChocolate = nullptr;
    eng::SpriteRenderer* TileSpawnIronBox = nullptr;
    eng::SpriteRenderer* BoxCotton = nullptr;
    eng::SpriteRenderer* BoomSport1 = nullptr;
    eng::SpriteRenderer* BoomSport2 = nullptr;
    eng::SpriteRenderer* BoomSportAuto1 = nullptr;
    eng::SpriteRenderer* BoomSportAuto2 = nullptr;
    eng::SpriteRenderer* BubbleBig = nullptr;
    eng::SpriteRenderer* CakeCream = nullptr;
    eng::SpriteRenderer* Rocket = nullptr;
    eng::SpriteRenderer* ThreeRocket = nullptr;
    eng::SpriteRenderer* ChainIron = nullptr;
    eng::SpriteRenderer* Brick = nullptr;
    eng::SpriteRenderer* SpawnBrick = nullptr;
    eng::SpriteRenderer* FruitWaterMelon = nullptr;
    eng::SpriteRenderer* EmptyBall = nullptr;
    eng::SpriteRenderer* BombToxic = nullptr;
    eng::SpriteRenderer* BlockGrey = nullptr;
    eng::SpriteRenderer* RocketToxic = nullptr;
    eng::SpriteRenderer* Balloon = nullptr;
    eng::SpriteRenderer* BoxColor = nullptr;

    /// Seconds between successive cells of one clearing.
    float _timeDelayDestroy = 0.03f;
    /// Lines completed by the current placement (anchor cell only).
    int comboScore = 0;
    /// Runs of consecutive cleared row indices (and column indices) of the last placement.
    std::vector<int> _listPositionBlockEndMove1, _listPositionBlockEndMove2, _listPositionBlockEndMove3;
    std::vector<int> _listPositionXBlockEndMove1, _listPositionXBlockEndMove2, _listPositionXBlockEndMove3;
    /// Seconds of one board-shift move.
    float _timeBlockMove = 0.26f;
    /// 0 after a line clear whose cells were all simply emptied; counts the cells that resisted.
    int _haveDestroyFull = 0;
    /// Cells in the last non-empty line set found with this cell as anchor (kept between drops).
    int _countListGridMatch = 0;
    /// Bricks produced by this brick spawner.
    std::vector<Grid*> ListGridsBrick;
    /// Overlay of the lose dimming.
    eng::SpriteRenderer* _loseGrid = nullptr;
    /// Overlay on cells of the lines a dragged piece would complete.
    eng::SpriteRenderer* _highlightGrid = nullptr;

    // --- lifecycle
    void Awake() override;
    void Start() override;

    // --- the cell's own state
    /// Makes the cell a free cell with every render object but the background hidden.
    void ResetGrid();
    /// As ResetGrid, but keeps the big-bubble layer and the chain's render object (before a new content).
    void ResetGridSpawnItem();
    /// Makes this cell show what `grid` holds (the moving copy of a board shift).
    void CopyGrid(const Grid& grid);
    /// Grows the cell from 0.2 to full size in 0.2 s.
    void AppearEffect();
    eng::Routine AppearEffectCoroutine();

    // --- placing and line clearing
    /// What placing a piece did.
    struct PlaceResult {
        bool placed = false;
        bool completedLine = false;
    };
    /// The operations on this cell as the anchor of catalogue piece `id` (its centre square here).
    /// Whether every square of the piece lands on a free cell. Changes nothing.
    bool FitsAt(int id) const;
    /// The drag preview: the piece drawn translucent, the lines it would complete lit in its colour.
    void ShowPreview(int id);
    /// The hint: the piece's cells marked.
    void ShowHint(int id);
    /// Places the piece when it fits: cells filled, lines tested square by square and cleared, the
    /// score awarded, a shifting level's move started.
    PlaceResult Place(int id);
    /// The four operations behind one call, by flags: fit test (true, true, false), preview
    /// (false, false, false), hint (false, false, true), place (true, false, false). Place returns
    /// [placed, completed a line]; the fit test [fits, false]; the others [false, false].
    std::array<bool, 2> Init(int _id, bool _createCell, bool isCheck, bool isCreateHint);
    /// Removes a drag preview drawn with this cell as anchor.
    void ClearInit();
    /// Tests the lines through `grids` and clears them, run on the anchor (or the item's own cell).
    /// True when lines were found and every cleared cell was simply emptied.
    bool CheckDestroyRowColl(Grid* grids);
    void CreateScoreEffectChallenge(int scoreAdd);
    eng::Routine CreateScoreEffectClassic(int scoreAdd, int score);
    /// Waits, then refreshes which tray pieces still fit.
    eng::Routine CheckHaveStartBlockMatch(float _timeDelay);

    // --- clear routines (each takes its delay in seconds)
    void ClearBlockNormal(float time, BlockColor color);
    eng::Routine ClearCoroutineBlockNormal(float time, BlockColor color);
    void ClearItemBoxIron(float time);
    void ClearItemBlockTime(float time);
    void ClearItemTimeBombIce(float time);
    void ClearItemEmptyBall(float time);
    void ClearItemBombToxic(float time);
    void ClearItemBoxRandom(float time);
    void ClearItemBubble(float time);
    void ClearItemGhost(float time);
    void ClearItemTileSpawnBb(float time);
    void ClearItemTileSpawnChocolate(float time);
    void ClearItemTileSpawnIronBox(float time);
    void ClearItemBoxCotton(float time);
    void ClearItemBoomSupport1(float time);
    void ClearItemBoomSupportAutoSpawn1(float time);
    void ClearItemBoomSupport2(float time);
    void ClearItemBoomSupportAutoSpawn2(float time);
    void ClearItemIceSpread(float time);
    void ClearItemBubbleBig(float time);
    void ClearItemCakeCream(float time);
    void ClearItemRocket(float time);
    void ClearItemThreeRocket(float time);
    void ClearItemRocketToxic(float time);
    void ClearItemBrick(float time);
    void ClearItemBoxRed(float time);
    void ClearItemBoxYellow(float time);
    void ClearItemBoxBlue(float time);

    // --- the end of a game
    /// Starts the cell's dimming.
    void SetGridLose();
    eng::Routine LoseEffect();

    // --- per-move handlers added to the controller's broadcasts
    void BlockTime_Handle();
    void TimeBombIce_Handle();
    void TimeEmptyBall_Handle();
    void TimeBlockGrey_Handle();
    void TimeBombToxic_Handle();
    void TimeRocketToxic_Handle();
    void SpawnBrick_Handle();
    void BoxColor_Handle();

    // --- board shift entries
    void AutoMoveDownHandle(int countBlock);
    void AutoMoveUpHandle(int countBlock);

    // --- level set-up (GridContent.cpp)
    /// Gives the cell the content a level places for `tile`'s code (the layers are laid separately).
    void SetUpContent(const Tile& tile, const MapInfor& level);
    // Contents as a level, a spawn or a box outcome puts them into the cell (no counters raised here).
    /// A plain block of `color`: code 1, filled, its sprite shown in white.
    void SetUpBlock(BlockColor color);
    /// A bubble with a small animal, level 1 (code 2) or 2 (code 7): random look, random idle after 0-2 s.
    void SetUpBubble(int level);
    /// A ghost of level 2 idling, added to the controller's LstGhost.
    void SetUpGhost();
    /// An iron box of `level` (1 to 5) with that level's sprite.
    void SetUpIronBox(int level);
    /// A brick of level 1 (code 20) or 2 (code 24); bricks do not fill the cell.
    void SetUpBrick(int level);
    /// Normal ice of `level` over whatever the cell holds (freezes its animals); no counter.
    void SetUpIceNormal(int level);

    // Re-arming items: the same code comes back, then the cell's own line test and a tray re-test.
    void SpawnSmallDog();
    void SpawnIronBox();
    void SpawnBoomSupportAuto1();
    void SpawnBoomSupportAuto2();

    // Instant clears used by blasts (no delay, no effect or sound of their own).
    void ClearItemBubbleBooster();
    void ClearItemIronBoxBooster();
    void ClearItemGhostBooster();
    void ClearItemBrickBooster();

    // The resumable halves of the clear entries.
    eng::Routine ClearCoroutineItemBoxIron(float time);
    eng::Routine ClearCoroutineItemBlockTime(float time);
    eng::Routine ClearCoroutineItemTimeBombIce(float time);
    eng::Routine ClearCoroutineItemEmptyBall(float time);
    eng::Routine ClearCoroutineItemBombToxic(float time);
    eng::Routine ClearCoroutineItemBoxRandom(float time);
    eng::Routine ClearCoroutineItemBubble(float time);
    eng::Routine ClearCoroutineItemGhost(float time);
    eng::Routine ClearCoroutineTileSpawmBb(float time);
    eng::Routine ClearCoroutineTileSpawnChocolate(float time);
    eng::Routine ClearCoroutineTileSpawmIronBox(float time);
    eng::Routine ClearCoroutineBoxCotton(float time);
    eng::Routine ClearCoroutineItemBoomSupport1(float time);
    eng::Routine ClearCoroutineItemBoomSupportAutoSpawn1(float time);
    eng::Routine ClearCoroutineItemBoomSupport2(float time);
    eng::Routine ClearCoroutineItemBoomSupportAutoSpawn2(float time);
    eng::Routine ClearCoroutineItemIceSpread(float time);
    eng::Routine ClearCoroutineItemBubbleBig(float time);
    eng::Routine ClearCoroutineItemCakeCream(float time, int newLevel);
    eng::Routine ClearCoroutineItemRocket(float time);
    eng::Routine ClearCoroutineItemThreeRocket(float time);
    eng::Routine ClearCoroutineItemRocketToxic(float time);
    eng::Routine ClearCoroutineItemBrick(float time);
    eng::Routine ClearCoroutineItemBoxColor(float time, int code);

    // Quest credit through a collection effect spawned at the cell (nothing when the quest is closed or
    // the effect template is missing). CreditBubbleBig tells whether its effect was spawned.
    void CreditBubble();
    void CreditIronBox();
    void CreditGhost();
    void CreditBrick();
    bool CreditBubbleBig();
    void CreditCakeCream();
    void CreditIceNormal();
    void CreditChainIron();
    /// The colour box of content code 29, 30 or 31.
    void CreditBoxColor(int code);
    /// Whether a quest still takes credit: its icon is shown and the counter is below the target.
    static bool QuestOpen(const eng::GameObject* icon, int counter, int target);
    /// Direct credit of `amount` (block, bombs, rockets); `cheer` adds the bombs' cue, icon animation and
    /// star. Runs CheckWin and the top bar's quest refresh. False when the quest was closed.
    static bool CreditDirect(eng::GameObject* icon, int& counter, int target, int amount, bool cheer);
    /// Plays "DogCollectedAnimation" on a quest icon's animator (skipped without one).
    static void PlayIconCollected(eng::GameObject* icon);
    /// Spawns a pooled effect at the cell; null for an empty name or an unknown template.
    eng::GameObject* SpawnFx(const std::string& templ) const;
    /// Forgets which missing effect templates were already logged (a fresh app start logs them again).
    static void ResetStatics();

    /// Travelling items: a watermelon falls and a balloon rises over free cells.
    void Update() override;
    /// Moves this cell's fruit (down) or balloon (up) as far as the free cells go; false when it cannot move.
    bool MoveTravellingItem(bool up);

    // --- blasts (GridBlast.cpp)
    /// The blast of this cell after i steps of _timeDelayDestroy.
    eng::Routine CrotinueBoosterRemoveGrid(int i);
    void BoosterRemoveGrid(int i);
    void BoomSupport();
    void BoomSupportAuto();
    void BoomSupport2();
    void BoomSupportAuto2();
    void RocketRemoveGrid();
    // --- board shifting (GridShift.cpp)
    /// The running part of AutoMoveDownHandle / AutoMoveUpHandle: waits for the clearing, shifts, waits for
    /// the moves, then lifts the input lock and re-tests the tray and the lose condition.
    eng::Routine AutoMoveDownRoutine(int countBlock);
    eng::Routine AutoMoveUpRoutine(int countBlock);
    /// Slide the movable cells into the cleared rows (down / up) or columns (towards higher / lower
    /// columns), using this anchor's recorded runs. Every move starts now and lands after _timeBlockMove.
    void MoveDown();
    void MoveUp();
    void MoveLeft();
    void MoveRight();
    /// The moving copies of the shift this anchor started that may still be on their way.
    std::vector<eng::GameObject*> _shiftCopies;

    // --- hazards a cell suffers or spreads (GridTicks.cpp)
    /// Freezes this cell under level-2 ice for an exploding ice time bomb (some contents resist).
    void SetBlockBoomIce();
    /// Turns this cell grey for a toxic bomb or rocket when it is an uncovered block.
    void SetBombToxic();
    /// This brick spawner tries to turn `grid` into a brick; true when it did.
    bool SpawnBrickMove(Grid* grid);

    // --- boosters (GridBooster.cpp)
    /// The finger lifted on this cell: handed to the controller's touch code (GridBooster.cpp).
    void OnMouseUp() override;
    /// The armed bomb or TNT goes off on this cell (the booster move, once it is taken).
    void StrikeWithArmedBooster();
    /// The bomb booster: this cell's whole row and column, outward one cell per step.
    void BoosterHandleBomb();
    /// The TNT booster: the square of (2 * (type - 1) + 1) cells a side around this cell (3x3 for type 2),
    /// the centre column first and each further column one step later; cells off the board are skipped.
    void BoosterHandleTnt(int type);
    /// Gives the cell a collider for the finger when it has none (so a tap reaches OnMouseUp).
    void EnsureFingerCollider();

    /// Every render object, in declaration order (the lose overlay and the line highlight are not in it).
    std::vector<eng::SpriteRenderer*> RenderObjects() const;

  private:
    // --- level set-up steps (GridContent.cpp)
    /// Sets the content code and, from the content table, whether it fills the cell.
    void SetCode(int code);
    /// What `tile`'s code itself puts into the cell: its look, levels, countdown and on-board counter.
    void SetUpCodeContent(const Tile& tile, const MapInfor& level);
    /// A block of a colour drawn from the level's colours (all seven without a controller).
    void SetUpLevelBlock();
    /// The main (top-left) cell of a 2x2 cake: it carries the cake's hits and its picture.
    void SetUpCakeMain(int idCake);
    /// A content that only shows its picture and raises its on-board counter (stone, boxes, bombs, ...).
    void SetUpStillItem(int code);
    /// A countdown item (clock block, ice bomb, empty ball, toxic bomb and rocket): its clock as the level
    /// sets it, shown with its number, counted, then its first per-move tick.
    void SetUpCountdownItem(int code, const MapInfor& level);
    /// A kitten basket: random look, idling after 0-2 s.
    void SetUpAnimalSpawner();
    /// What a tile marks beside its content: the exits, the spots fruit and balloons spawn at, the hint.
    void SetUpTileMarks(const Tile& tile);

    /// The end of CheckDestroyRowColl: a cleared row pops the floating bubbles beside the board at its
    /// height, each freeing its animal to its quest.
    void PopFloatingBubblesInRow(const std::vector<Grid*>& lines);
    /// What the piece does on this anchor besides the fit test.
    enum class AnchorUse { Place, Preview, Hint };
    /// The shared body of Place, ShowPreview and ShowHint.
    PlaceResult LayPiece(int id, AnchorUse use);
    /// Where a cleared line's run position goes (step of the placement).
    void AddRunPosition(int value, bool horizontal);
    /// The score award at the end of a placement.
    void AwardScore(int placedSquares);
    /// A word of praise over a drop that cleared `lines` lines (2, 3, 4 or more; nothing for fewer).
    void PraiseLines(int lines);
    /// Expires with the cell, so handlers left in the controller's broadcasts do nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

/// Whether a render object exists and is shown.
bool IsShown(const eng::SpriteRenderer* r);
/// Shows or hides a render object (null is skipped).
void SetShown(eng::SpriteRenderer* r, bool on);

}  // namespace game
