// The board's calls into the rest of the game (save record, pieces, sound, top bar, popups, ads, tutorials).
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/BlockDataStruct.h"
#include "rules/BoardState.h"

namespace eng {
class Component;
class GameObject;
class World;
}  // namespace eng

namespace game {

/// What the board stores of a Classic game in the save record.
struct ClassicGameRecord {
    int CurrentScore = 0;
    std::array<int, 100> board{};
    std::array<int, 100> boardColor{};
    std::array<int, 3> startIds{-1, -1, -1};
    std::array<int, 3> startBlockColor{-1, -1, -1};
    std::array<int, 3> startBlockVisible{1, 1, 1};
};
/// The record of a Classic game as it stands (play/GameplaySave.cpp): the settled blocks of the 10x10
/// board with their colours (a pending break or a drag preview is no block yet), the score and the tray.
ClassicGameRecord ClassicRecordOf(const rules::BoardState& s);

/// How the lose popup was told the level ended: after a used-up limit or a time block the spotlight
/// closes on `focus` (which may be missing); otherwise the board is swept.
struct LoseSpot {
    bool spotlight = false;
    eng::GameObject* focus = nullptr;
};

/// One narrow door from the board to the other subsystems, so the board's rules read plainly and the
/// board still runs (for tests and tools) when a subsystem is absent from the world: every call
/// skips what is missing.
namespace PlayServices {

/// Forgets what was logged once (a fresh world per test).
void Reset();

// --- save record
int ModeGame();
bool IsChallengeMode();
int SavedLevel();
int SavedLevelMax();
int SavedHighScore();
int SavedCurrentScore();
bool SavedIsShowTutorialClassic();
void SetSavedIsShowTutorialClassic(bool on);
/// The stored Classic game (entries out of range read as an empty board and tray).
ClassicGameRecord SavedClassicGame();
/// Writes the Classic game into the record and saves it.
void StoreClassicGame(const ClassicGameRecord& rec);
/// A won level: `level` is the one to play next and the highest reached, if higher; saved at once.
void StoreLevelReached(int level);
void SaveData();

// --- pieces
int GetRandomBlockId();
/// The 5x5 shape of a catalogue id; null when the id is unknown.
const BlockGrid* Shape(int id);
int ShapeCount();
void LoadClassicWeights();
void LoadLevelWeights(int level);

// --- sound
void PlaySound(const std::string& cue, float volume = 1.f);
/// A buzz of the device for a moment of play (a drop, a clear, a loss), where it has one and the
/// player's vibration setting is on.
enum class Buzz { Drop, Clear, Loss };
void Vibrate(eng::World& w, Buzz buzz);
/// The vibration setting, kept in the storage beside the save record (on unless turned off).
bool VibrationOn(const eng::World& w);
void SetVibrationOn(eng::World& w, bool on);
void StopMusic();
void StopEffects();

// --- top bar and layout
void ShowScoreTexts(int score);
void ShowHighScoreTexts(int highScore);
bool TopBarIsPause();
void SetTopBarIsPause(bool on);
/// Plays a state on the top bar's pause-menu animator.
void PlayTopBarPauseAnimation(const std::string& state);
/// Folds the pause menu away at once (a new game starts under it).
void CloseTopBarPauseMenu();
/// Plays a state on the bar's own animator at a normalised time.
void PlayTopBarAnimation(const std::string& state, float normalizedTime);
/// The top bar's quest texts from the counters and the level's targets (then the win test).
void RefreshQuestTexts();
/// Fills the goal popup with the level number and its eighteen targets in QuestKind order.
void ShowGoal(int level, const std::vector<int>& targets);
/// Shows the halves of the bar of one mode and hides the other's.
void ShowTopBarMode(bool classic);
void SetPossBoardBackGround();
/// The Challenge half of the bar: the level number, the moves left, the clock ("4:00").
void ShowTopBarLevel(int level);
void ShowTopBarMoves(int moves);
void ShowTopBarClock(int seconds);
/// The moves-left and seconds-left indicators (null without a top bar).
eng::GameObject* TopBarMoveIndicator();
eng::GameObject* TopBarTimeIndicator();

// --- the lose and win popups (the objects the controller holds; one without its popup is skipped)
/// Fills the win popup with the targets of the level just won: the one awake, else the one under
/// `panelVictory` (shown first, so it wakes).
void ShowWinGoal(eng::GameObject* panelVictory, const std::vector<int>& targets);
/// Fills the lose popup with the level's targets and how far each quest got.
void ShowLoseGoal(eng::GameObject* losePopup, const std::vector<int>& targets);
/// Tells the lose popup why the level ended, before the lose sequence starts: no tray piece fits,
/// the moves or the seconds ran out (`focus` is the indicator), or a time block reached zero.
void LoseNoSpace(eng::GameObject* losePopup);
void LoseOutOfMoves(eng::GameObject* losePopup, eng::GameObject* focus);
void LoseOutOfTime(eng::GameObject* losePopup, eng::GameObject* focus);
void LoseTimeBlock(eng::GameObject* losePopup, eng::GameObject* block);
/// What the lose popup was told (no spotlight without a popup).
LoseSpot LoseSpotOf(eng::GameObject* losePopup);

// --- ads
/// Shows a full-screen ad when one is due; `closed` runs when it has closed, or at once. The same call
/// as the screens' (a test's stand-in for the ad answers both).
void ShowFull(std::function<void()> closed);

// --- tutorials
bool IsShowingTutorial();
bool TutorialHandActive();
void SetTutorialHandPictureShown(bool on);
bool IsTutorialTarget(int x, int y);
void TutorialCountUp();
/// Whether a tutorial controller is in the scene to take over the start of a game.
bool CanShowTutorial();
void ShowTutorial();
/// The play tutorial of the current level (it deals its own pieces).
void ShowTutorialPlays();
/// The booster tutorial of the current level.
void ShowTutorialBooster();
/// Hides the guiding hand (the booster bar does when the lesson's booster is taken or used).
void HideTutorialHand();
/// Ends any running lesson at once.
void StopTutorial();
/// The running lesson's step counter (0 without a lesson controller).
int TutorialStep();
/// The lesson controller's spotlight and its dimming veil, which the lose sequence borrows (null
/// without a controller, or when it has none).
eng::GameObject* TutorialSpotlight();
eng::Component* TutorialVeil();

/// Logs once per name that a mechanic of Challenge mode is not in this build yet.
void NotYet(const char* what);

}  // namespace PlayServices
}  // namespace game
