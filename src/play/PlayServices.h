// The board's calls into the rest of the game (save record, pieces, sound, top bar, ads, tutorials).
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/BlockDataStruct.h"

namespace eng {
class World;
class GameObject;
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
void StopMusic();
void StopEffects();

// --- top bar and layout
void ShowScoreTexts(int score);
void ShowHighScoreTexts(int highScore);
bool TopBarIsPause();
void SetTopBarIsPause(bool on);
/// Plays a state on the top bar's pause-menu animator.
void PlayTopBarPauseAnimation(const std::string& state);
/// Plays a state on the bar's own animator at a normalised time.
void PlayTopBarAnimation(const std::string& state, float normalizedTime);
/// The top bar's quest texts from the counters and the level's targets (then the win test).
void RefreshQuestTexts();
/// Fills the goal popup with the level number and its eighteen targets in QuestKind order.
void ShowGoal(int level, const std::vector<int>& targets);
/// Shows the halves of the bar of one mode and hides the other's.
void ShowTopBarMode(bool classic);
void SetPossBoardBackGround();

// --- ads
/// Shows a full-screen ad when one is due; `closed` runs when it has closed, or at once.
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

/// Logs once per name that a mechanic of Challenge mode is not in this build yet.
void NotYet(const char* what);

}  // namespace PlayServices
}  // namespace game
