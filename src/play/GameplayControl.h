// The play scene's controller: the game in play, its start in each mode, the tray and drag, the end.
#pragma once
#include <string>
#include <vector>

#include "data/MapInfor.h"
#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Renderers.h"
#include "engine/Routine.h"
#include "play/Action.h"
#include "play/BlockColor.h"
#include "rules/BoardState.h"

namespace game {

class Block;
class Grid;

enum EndInAnimationType { EIT_NEW_GAME = 0 };
enum EndOutAnimationType { EOT_SHOW_LOSE_POPUP = 0, EOT_SHOW_WIN_POPUP = 1, EOT_SHOW_RATE_POPUP = 2 };

/// The controller is split by concern over these files (docs/architecture.md has the same map):
///   GameplayControl.cpp    scene start, camera, opening and closing a game, the Classic set-up
///   GameplayBoard.cpp      board builders: cells, the Classic board, a Challenge level, reset, outline
///   GameplayTray.cpp       the tray and drag-and-drop: dealing, pick-up, the anchor, the drop, fly-back
///   GameplayLines.cpp      the line test through a cell (rules/Rules.h decides), the clear sound
///   GameplayEnd.cpp        what still fits, the lose and win tests, sweep and spotlight, end sequences
///   GameplaySave.cpp       the Classic game in the save record, piece weights
///   GameplayState.cpp      the game as it stands as plain data (rules/BoardState.h)
///   GameplayChallenge.cpp  starting a level, the top bar's moves and clock, the two limits
///   GameplayHazards.cpp    the end-of-move hazard step
///   GameplaySpawn.cpp      the spawn cycle, layers laid on cells, floating bubbles, rocket targets
///   GameplaySpawnItems.cpp the SpawnRandom_ operations, one item of a kind each
///   GameplayQuests.cpp     the quest set-up of a level start (play/QuestKinds.h names the kinds)
///   GameplayBooster.cpp    the hammer carried out on a tray piece
///   GameplayDriverState.cpp the board's part of the driver's state
class GameplayControl : public eng::Component {
  public:
    static GameplayControl* instance;

    // ------------------------------------------------------------ scene references
    eng::GameObject* LosePopup = nullptr;
    eng::GameObject* LosePopupClassic = nullptr;
    eng::GameObject* RatePopup = nullptr;
    eng::GameObject* GoalAgain = nullptr;
    eng::GameObject* PanelShowVideoAds = nullptr;
    eng::GameObject* PanelVictory = nullptr;
    eng::GameObject* PanelTips = nullptr;
    eng::GameObject* PanelQuitLevelMap = nullptr;
    /// Parent of the cells; its first child is shown only in Classic mode.
    eng::GameObject* Board = nullptr;
    /// "+N" of the Classic score effect.
    eng::TextMesh* TextGetScoreEffect = nullptr;
    /// The booster bar (Challenge mode only).
    eng::GameObject* TopAdsBar = nullptr;
    /// Tray slots 0 to 2, left to right.
    std::vector<Block*> listStartBlock;
    /// The piece that follows the finger.
    Block* moveBlock = nullptr;
    /// The level assets; entry 0 serves Classic mode, Challenge level n is entry n.
    std::vector<MapInfor> ListMap;
    /// Pool template names of a cell and of a floating bubble.
    std::string gridPrefap = "Grid";
    std::string BubblePrefap = "BubblePrefap";
    eng::GameObject* TransQuestDog = nullptr;
    eng::GameObject* TransQuestBlock = nullptr;
    eng::GameObject* TransQuestIronBox = nullptr;
    eng::GameObject* TransQuestGosh = nullptr;
    eng::GameObject* TransQuestIce = nullptr;
    eng::GameObject* TransQuestScore = nullptr;
    eng::GameObject* TransQuestBoomSp1 = nullptr;
    eng::GameObject* TransQuestBoomSp2 = nullptr;
    eng::GameObject* TransQuestBubbleBig = nullptr;
    eng::GameObject* TransQuestCakeCream = nullptr;
    eng::GameObject* TransQuestRocket = nullptr;
    eng::GameObject* TransQuestWaterMelon = nullptr;
    eng::GameObject* TransQuestChainIron = nullptr;
    eng::GameObject* TransQuestBrick = nullptr;
    eng::GameObject* TransQuestBalloon = nullptr;
    eng::GameObject* TransQuestBoxRed = nullptr;
    eng::GameObject* TransQuestBoxYellow = nullptr;
    eng::GameObject* TransQuestBoxBlue = nullptr;
    /// Looks of the small animal in a bubble, of its collection effect and of the animal spawner.
    std::vector<std::string> LstBallSmallDog, LstBallSmallDogFx, LstSpawnSmallDog;
    /// Parent of the board outline and the outline piece sprites by Config index.
    eng::GameObject* gameplayPlaceholder = nullptr;
    std::vector<std::string> tilePanels_fill, tilePanels_empty;

    // ------------------------------------------------------------ game state
    int Level = 0;
    int SizeMatrixX = 8, SizeMatrixY = 8;
    /// Cells, [x][y]: x counts columns from the left, y rows from the top.
    std::vector<std::vector<Grid*>> grids;
    /// Every cell in creation order (column by column).
    std::vector<Grid*> ListAllGrids;
    /// Drops in a row that cleared at least one line.
    int ComboMatchCount = 0;
    int TimePlay = 0;
    int MovePlay = 0;
    /// Input lock and game-over flag.
    bool IsFailed = false;
    bool IsBoosterBomb = false, IsBoosterHammer = false, IsBoosterTnt = false;
    Action ActiveBooster;
    std::vector<BlockColor> ListColorBlock{BC_0, BC_1, BC_2, BC_3, BC_4, BC_5, BC_6};
    eng::Vec3 ScaleStarBlock{0.55f, 0.55f, 0.55f};

    // Line test: the last full line found ran along a row (false: a column only).
    bool DestroyHorizontal = true;

    // Quest counters.
    int QuestDog = 0, QuestBlock = 0, QuestIronBox = 0, QuestGosh = 0, QuestIce = 0, QuestScore = 0,
        QuestBoomSp1 = 0, QuestBoomSp2 = 0, QuestBubbleBig = 0, QuestRocket = 0, QuestWaterMelon = 0,
        QuestChainIron = 0, QuestCakeCream = 0, QuestBrick = 0, QuestBoxRed = 0, QuestBoxYellow = 0,
        QuestBoxBlue = 0, QuestBalloon = 0;
    std::vector<int> LstIdQuest, LstIdQuestTargetRocket;

    // Item bookkeeping.
    std::vector<Grid*> ListGridsIceSpread, ListGridsChocolate, ListGridsSpawnWaterMelon,
        ListGridsSpawnBalloon, LstGhost;
    int CountBlockTime = 0, CountBoomSp1 = 0, CountBoomSp2 = 0, CountSpawnBombToxic = 0,
        CountSpawnRocketToxic = 0, CountSpawnBubble = 0, CountSpawnBoxCotton = 0, CountSpawnEmptyBall = 0,
        CountSpawnBoomIce = 0, CountSpawnGosh = 0, CountSpawnChainIron = 0, CountSpawnBoxIron = 0,
        CountSpawnBoxRandom = 0, CountSpawnIceNormal = 0, CountSpawnBubbleBig = 0, CountSpawnRocket = 0,
        CountSpawnThreeRocket = 0, CountSpawnWaterMelon = 0, CountSpawnBalloon = 0, CountSpawnBoxColor = 0,
        CountSpawnBrick = 0;
    int CountBubbleOutBoder = 0;
    std::vector<int> ListIdGridCakeBooster;
    std::vector<Grid*> LstGridTarget;

    // Per-move broadcasts; every cell adds its handler to each.
    Action ActionBlockTime, ActionTimeBombIce, ActionTimeEmptyBall, ActionTimeBlockGrey, ActionTimeBombToxic,
        ActionTimeRocketToxic, ActionSpawnBrick, ActionBoxColor;

    // Fixed values.
    std::vector<std::string> LstStringIdle_SmallDog{"idle_1", "idle_2"};

    // ------------------------------------------------------------ lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The level asset of a level number (the last one past the end; a stand-in when there are none).
    const MapInfor& MapAt(int level) const;

    // ------------------------------------------------------------ properties
    int Score() const { return _score; }
    void SetScore(int v) { _score = v; }
    Block* startBlock() const { return _startBlock; }
    /// The cell the dragged piece would be dropped on now (null off the board or with no drag).
    const Grid* AnchorCell() const { return nearlestGrid; }
    /// A picked-up piece follows the finger until it is lifted.
    bool DragHeld() const { return canMoveBlock; }
    /// Which of the six match chimes plays next (0 to 5); every game starts from the first.
    int MatchSound() const { return _sound; }
    /// The running Classic score count-up: a new award stops it before it starts its own.
    eng::RoutineHandle& ScoreCountUp() { return _scoreCountUp; }
    /// A piece is stored and turned into the drag piece at once; null changes nothing.
    void SetstartBlock(Block* b);

    // ------------------------------------------------------------ starting a game (GameplayControl.cpp)
    void StartNewGame();
    void InitNewGameModeClassic();
    void InitCamera();
    eng::Routine InitCameraCoroutine();
    eng::Routine InAnimation(EndInAnimationType type);
    eng::Routine OutAnimation(EndOutAnimationType type);
    void InfoTopBarModeClassic();
    eng::Routine ReplayBlockClassic();
    /// Gives each colour a uniform random key and sorts by it.
    void ShuffleListColorBlock();

    // ------------------------------------------------------------ board (GameplayBoard.cpp)
    void CreateBoardClassic();
    void CreateBoardModeChallenger();
    void ResetGridBoard();
    void CreateBoardEffectModeClassic();
    eng::Routine CreateBoardEffectCoroutineModeClassic();
    void CreateBoardEffectModeChallenger();
    eng::Routine CreateBoardEffectCoroutineModeChallenger();
    /// Neighour mask of a cell: left, below, right, above; "1" for a board cell, "0" for a hole or the edge.
    std::string StatusTile(const Grid* cell) const;
    void CreateMapPanel();
    /// Takes the cells of a w x h board from the pool under Board (the previous board's go back first).
    void PlaceCells(int w, int h);
    /// The cell at (x, y), or null off the board.
    Grid* GridAt(int x, int y) const;
    /// The game as it stands, as plain data (GameplayState.cpp): every cell, the tray (a piece in the
    /// finger or flying back still belongs to its slot), the score, the combo, moves and seconds left and
    /// the quest counters.
    rules::BoardState BoardStateNow() const;
    /// Puts every tile of `L` into the placed cells (tiles x * H + y): the content with its look,
    /// levels, countdowns and marks, then the layers in the order they stack. A board of another size
    /// than the level's tiles is warned about; cells without a tile stay free.
    void LayLevelCells(const MapInfor& L);
    /// World centre of cell (x, y) of the current board, also for positions off the board.
    eng::Vec2 CellCentre(int x, int y) const;
    /// Where the finger goes for the dragged piece's anchor to be cell (x, y): the piece floats above the
    /// finger, and with `withDragPiece` its centre stands off the anchor by the shown drag piece's own
    /// centre.
    eng::Vec2 FingerPointForAnchor(int x, int y, bool withDragPiece) const;

    // ------------------------------------------------------------ tray and drag (GameplayTray.cpp)
    void SpawnBlockMoveModeClassic();
    void CreateNewStartBlockModeClassic();
    eng::Routine LoadStartBlockClassic();
    void SpawnBlockMove();
    void CreateNewStartBlock();
    void MoveBlockMoveOut();
    eng::Routine MoveBlockMoveIn();
    float GetNearlestGrid();
    void ClearHighLight();
    eng::Routine OnMouseRelease();
    /// The board changed by itself after a drop's own check (a spawner came back, a spawned item landed,
    /// a blast went off): refreshes which tray pieces fit and runs the lose test, as a drop does. Skipped
    /// while a piece is in the finger or flying back, or no tray piece is shown: that drop's check follows.
    void RecheckTray();
    /// Adds the drop just placed (slot of the piece in hand, anchor cell) to the Classic run recording.
    void RecordDrop() const;
    /// Pick-up of a tray piece by the finger.
    void OnStartBlockDown(Block* piece);
    /// World point of the finger at depth 0.
    eng::Vec3 FingerWorldPoint() const;

    // ------------------------------------------------------------ lines (GameplayLines.cpp)
    /// The line test through a cell: the cells of its full row and/or column, outward from it.
    std::vector<Grid*> CheckMatch(Grid* _grid);
    void SoundEat();

    // ------------------------------------------------------------ end of a game (GameplayEnd.cpp)
    void CheckHaveStartBlockMatch();
    void CheckLose();
    void CheckWin();
    void ShowWin();
    eng::Routine WinCoroutine();
    eng::Routine LoseCoroutine();
    eng::Routine LoseCoroutineModeClassic();
    /// The dimming sweep over the board; `classicCount` counts every block whatever its ice.
    eng::Routine LoseSweep(bool classicCount);
    /// Whether every quest counter has reached the level's target.
    bool AllQuestsMet() const;

    // ------------------------------------------------------------ stored game and weights (GameplaySave.cpp)
    void InitDataAndSave();
    /// Classic: stores the game as the player sees it now (settled blocks and the drop just made; a
    /// breaking cell or a preview is free), for the moments the app may be killed next: going to the
    /// background and opening the pause menu. Nothing while a lesson has the board, nor in Challenge
    /// mode, which keeps no board.
    void SaveBoardAsItStands();
    void InitDataAndSaveReset();
    void ClearDataSave();
    void LoadDataBlockMove();
    void LoadDataBlockMoveModeClassic();

    // ------------------------------------------------------------ statistics and the daily game
    // (GameplayStats.cpp)
    /// A Classic drop cleared `lines` lines (the statistics, or the daily game's own tally).
    void CountClassicLines(int lines);
    /// A clearing drop made the combo ComboMatchCount.
    void CountClassicCombo();
    /// A Classic or daily game is over: counted in the statistics, or as the day's result.
    void RecordBoardGameOver();
    /// A Challenge level ended (`level` is the level played).
    void RecordChallengeResult(int level, bool won);
    /// The generator of the next tray of the daily game (seeded by the day and the deal).
    eng::Random& NextDailyDeal();
    /// Once a second of real time: a daily game still open when its day is over ends for that day.
    void CheckDailyDay();

    // ------------------------------------------------------------ Challenge mode (GameplayChallenge.cpp)
    void InitNewGameModeChallenger();
    /// The top bar tells the level about to be played: its number, and none of the indicators of the
    /// level before (this level's appear when it starts). From the level's tip on.
    void ShowLevelOnTopBar();
    eng::Routine InfoTopBarChallenger();
    void CountTimeGame();
    eng::Routine SoundWarning();
    /// The move limit, counted after each accepted drop of a move-limited level.
    void CountMovePlay();
    /// The end-of-move hazard step after a drop that cleared no line.
    void EndOfMoveHazards();
    void SpawnItem();
    void LoadListGridTargetRocket();
    void SpawnBubbleOutBoder();
    void ResetBoolSpawnItem();

    // ------------------------------------------------------------ layers and spawning (GameplaySpawn.cpp)
    void Set_IceNormal(Grid* grid, int levelIceNormal);
    void Set_Chocolate(Grid* grid, int levelChocolate);
    void Set_BubbleBig(Grid* grid, int levelBubbleBig);
    void Set_IceSpread(Grid* grid, int levelIceSpread);
    void Set_ChainIron(Grid* grid, int levelChainIron);
    void SpawnRandom_IceSpread();
    void SpawnRandom_Chocolate();
    void SpawnRandom_BlockTime10();
    void SpawnRandom_BlockTime15();
    void SpawnRandom_BlockTime20();
    /// Drops every spawn the scheduler has queued and that has not landed yet; the level start calls
    /// it so that a spawn of one level never lands in the next.
    void CancelPendingSpawns();
    void SpawnRandom_BoomSp1();
    void SpawnRandom_BoomSp2();
    void SpawnRandom_BombToxic10();
    void SpawnRandom_BombToxic15();
    void SpawnRandom_RocketToxic5();
    void SpawnRandom_RocketToxic7();
    void SpawnRandom_BubbleLv1();
    void SpawnRandom_BubbleLv2();
    void SpawnRandom_BoxCotton();
    void SpawnRandom_EmptyBall();
    void SpawnRandom_BoomIce10();
    void SpawnRandom_BoomIce15();
    void SpawnRandom_BoomIce20();
    void SpawnRandom_Gosh();
    void SpawnRandom_ChainIron();
    void SpawnRandom_BoxIronLv1();
    void SpawnRandom_BoxIronLv2();
    void SpawnRandom_BoxIronLv3();
    void SpawnRandom_BoxIronLv4();
    void SpawnRandom_BoxIronLv5();
    void SpawnRandom_BoxRandom();
    void SpawnRandom_IceNormalLv1();
    void SpawnRandom_IceNormalLv2();
    void SpawnRandom_BubbleBigLv1();
    void SpawnRandom_BubbleBigLv2();
    void SpawnRandom_Rocket();
    void SpawnRandom_ThreeRocket();
    void SpawnRandom_WaterMelon();
    void SpawnRandom_Balloon();
    void SpawnRandom_BoxColor();
    void SpawnRandom_BrickLv1();
    void SpawnRandom_BrickLv2();
    void SpawnRandom_BlockTime(int time);
    void SpawnRandom_BombToxic(int time);
    void SpawnRandom_RocketToxic(int time);
    void SpawnRandom_Bubble(int typeId);
    void SpawnRandom_BoomIce(int time);
    void SpawnRandom_BoxIron(int level);
    void SpawnRandom_IceNormal(int levelIceNormal);
    void SpawnRandom_BubbleBig(int level);
    void SpawnRandom_Brick(int typeId);
    /// Spreads onto `grid` when it is an uncovered block; true when it did.
    bool SpawnIceSpreadMove(Grid* grid);
    bool SpawnChocolateMove(Grid* grid);

    // ------------------------------------------------------------ Challenge start, win and lose
    /// Set by the play scene when it has no tips panel: the Challenge level then starts by itself.
    bool StartLevelWithoutTips = false;
    /// A win or a lose sequence has begun, the quests are met, or a used-up limit waits for the board
    /// to settle: play stays locked until the next game.
    bool IsGameEnding() const { return _isWin || _isShowWin || _isLose || _limitReached.IsRunning(); }
    /// Every quest of the level is met (the win follows once the board settles).
    bool IsWin() const { return _isWin; }
    /// The win sequence has begun.
    bool IsShowWin() const { return _isShowWin; }
    /// A lose sequence has begun in this game.
    bool IsLose() const { return _isLose; }
    /// Gives play back after a board shift or a booster, unless the game has begun to end meanwhile.
    void ReleasePlayLock();
    /// The moves or the seconds have run out (input is locked). The drop's clearing, and whatever it
    /// sets off, plays out first, so the credits it earns still count: then the level is won if every
    /// quest is met, and lost on the limit otherwise.
    eng::Routine LimitReached(bool outOfTime);
    /// Whether a clear is still to land: a cell whose break is pending, or a rocket in flight.
    bool ClearsPending() const;
    /// The spotlight of a level lost on moves or time when the scene has no tutorial overlay to lend
    /// its focus rectangle and dark veil.
    eng::GameObject* FocusTus = nullptr;
    eng::GameObject* SuperImage = nullptr;
    /// The eighteen quest targets of a level in the order the goal, win and lose popups take them.
    static std::vector<int> QuestTargetsInPopupOrder(const MapInfor& level);
    /// Shows the tips panel, whose close starts the next game; starts it at once without one.
    void ShowTipsThenStart();
    /// The level won: advance, save, log, optionally post to the level leaderboard, open the popup.
    void AdvanceLevelAfterWin(bool postToLeaderboard);
    /// Shrinks the spotlight onto the exhausted indicator, holds it, then lifts the veil.
    eng::Routine LoseSpotlight(eng::GameObject* focus);
    /// Spawns a pooled effect at an object's world position as its child (skipped when missing).
    void SpawnFxAt(const std::string& templ, eng::GameObject* at, bool asChild);
    /// Adds the drawn parts of an outline piece (given by its template name) under the piece; scene data.
    std::function<void(eng::GameObject* piece, const std::string& name)> DressTilePanel;

    // ------------------------------------------------------------ quests (GameplayQuests.cpp)
    /// The quest set-up of a level start: icons shown for the level's quests, the lists of quest and
    /// rocket-target codes, counters at 0, texts refreshed (the first step of InfoTopBarChallenger).
    void SetUpQuests();
    /// The look of a quest credited on the spot: the icon's collected bounce ("DogCollectedAnimation")
    /// and, with `star`, the star burst (FxStarActionPhase) at the icon. A missing icon is skipped.
    void PlayQuestIconCollected(eng::GameObject* icon, bool star);

    // ------------------------------------------------------------ boosters (GameplayBooster.cpp)
    /// The armed hammer carried out on a tray piece the finger picked up.
    void BoosterHammerOnPiece(Block* piece);

    // ------------------------------------------------------------ juice
    /// A short shake of the board after a big clear; `lines` scales it.
    void ShakeBoard(int lines);
    eng::Routine ShakeBoardCoroutine(int lines);

    // ------------------------------------------------------------ the driver (GameplayDriverState.cpp)
    /// The board's part of the driver's state (docs/driver.md): score, lock, combo, level and size, every
    /// cell, the tray, the limits, the quests and the on-board counters.
    void DescribeState(eng::Json& s) const;

  private:
    /// Tests set the spawn cycle's inner counters up as a level start leaves them (tests/game).
    friend struct GameplayControlTestAccess;

    int _score = 0;
    bool _isWin = false;
    bool _isShowWin = false;
    /// A lose sequence has begun in this game; a late quest credit no longer turns it into a win.
    bool _isLose = false;
    /// Which of the six match sounds plays next in Challenge mode.
    int _sound = 0;

    // Drag state.
    Block* _startBlock = nullptr;
    bool canMoveBlock = false;
    Grid* nearlestGrid = nullptr;
    Grid* lastNearlestGrid = nullptr;
    eng::RoutineHandle moveBlockMoveIn;

    // Line test.
    std::vector<Grid*> listMatchH, listMatchV;

    std::vector<Grid*> _lstBlockTime;
    int _countSpawnItem = 0, _countMoveSpawnChocolate = 0, _countMoveSpawnBrick = 0;
    std::vector<eng::GameObject*> _lstAutoBubble;
    /// Turn flags of the spawn cycle: set once a kind has had its turn.
    bool _autoSpawnBoomSp1 = false, _autoSpawnBoomSp2 = false, _autoSpawnBoxCotton = false,
         _autoSpawnBubbleInBlockLv1 = false, _autoSpawnBubbleInBlockLv2 = false, _autoSpawnBoomIce = false,
         _autoSpawnBoomIce15 = false, _autoSpawnBoomIce20 = false, _autoSpawnGosh = false,
         _autoSpawnBoxIron1 = false, _autoSpawnBoxIron2 = false, _autoSpawnBoxIron3 = false,
         _autoSpawnBoxIron4 = false, _autoSpawnBoxIron5 = false, _autoSpawnBoxRandom = false,
         _autoSpawnIceNormalLv1 = false, _autoSpawnIceNormalLv2 = false, _autoSpawnBubbleBig = false,
         _autoSpawnBubbleBigLv2 = false, _autoSpawnRocket = false, _autoSpawnThreeRocket = false,
         _autoSpawnWaterMelon = false, _autoSpawnBrickLv1 = false, _autoSpawnBrickLv2 = false,
         _autoSpawnBombToxic10 = false, _autoSpawnBombToxic15 = false, _autoSpawnRocketToxic5 = false,
         _autoSpawnRocketToxic7 = false, _autoSpawnChainIron = false, _autoSpawnBalloon = false,
         _autoSpawnBoxColor = false;

    /// The spawn cycle's kinds with their level flag, turn flag, on-board count and operation
    /// (GameplaySpawn.cpp).
    struct SpawnRow;
    static const SpawnRow kSpawnTable[];

    // Fixed values.
    std::string _animationNormalTimeMove = "Normal_TextTimeMove";
    std::string _animationWarningTimeMove = "Warning_TextTimeMove";

    /// The running LimitReached; the other limit running out meanwhile does not start a second one.
    eng::RoutineHandle _limitReached;
    /// The running level build and top-bar fill; a new start stops the old ones.
    eng::RoutineHandle _levelBuild, _topBarChallenger;
    /// The running Classic score count-up (stopped before the next one starts).
    eng::RoutineHandle _scoreCountUp;

    eng::RoutineHandle shake_;
    /// The part of Board's position that the running shake has added.
    eng::Vec3 shakeOffset_;
    /// Shake jitter has its own generator so looks never change the game's draws.
    eng::Random shakeRng_{0xB0A2Du};
    /// The daily game's deals come from the day's seed alone, never from the world's generator.
    eng::Random dailyRng_{1};
    double dailyDayCheckedAt_ = 0;
};

}  // namespace game
