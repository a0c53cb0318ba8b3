// The play scene's three guided lessons: the introductory steps, the lesson on the level's board, the booster
// lesson.
#pragma once
#include <string>
#include <vector>

#include "data/Lang.h"
#include "data/MapInfor.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace game {

class Grid;
class SuperImage;
class TutorialHand;
struct Tile;

/// One step counter, `Count`, drives every lesson: the board, the tray and the booster bar add 1 to
/// it whenever the player does what the current step asks, and the running lesson moves on.
class TutorialControl : public eng::Component {
  public:
    static TutorialControl* instance;

    /// A lesson is running; the rest of the game obeys it (drops only on the target, no refill,
    /// no pause, no booster-bar drain).
    bool isShowingTutorial = false;
    /// The current step, from 0.
    int Count = 0;
    /// The only cell a piece (or the bomb and TNT of the booster lesson) is accepted on.
    Grid* TutorialGridPos = nullptr;
    TutorialHand* tutorialHand = nullptr;
    /// The dark overlay; disabled when not in use.
    game::SuperImage* SuperImage = nullptr;
    /// The interface rectangle the overlay leaves open; hidden when not in use.
    eng::GameObject* FocusTus = nullptr;
    /// A soft ring that pulses on the target cell while the hand is out (hidden with the hand).
    eng::GameObject* TargetMark = nullptr;
    /// The step's one-line instruction, in the device language, while the step waits for the player;
    /// hidden otherwise. It sits under the tray, where neither the target, the pieces nor the hand go.
    eng::Text* LessonLine = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    /// The introductory lesson of the current level (each step on a board of its own).
    void ShowTutorial();
    /// The lesson on the level's own board; it deals its own pieces.
    void ShowTutorialPlays();
    /// Hides the tray, then teaches the level's booster.
    void ShowTutorialBooster();
    /// Ends any lesson at once.
    void StopTutorial();

    eng::Routine TutorialCoroutine();
    eng::Routine TutorialGamePlayCoroutine();
    eng::Routine TutorialBoosterCoroutine();

    /// Whether the guiding hand is out (the drag hides only its picture).
    bool HandActive() const;
    void HideHand();
    /// Shows or hides the hand's picture, leaving its animation running.
    void SetHandPictureShown(bool on);
    /// The cell (x, y) is the current target.
    bool IsTarget(int x, int y) const;

    /// Which booster the current level teaches: 0 bomb, 2 TNT, 1 hammer (the booster bar's kinds);
    /// -1 when none.
    static int LessonBoosterKind();

    /// Whether dropping piece `id` with its anchor on cell (x, y) fills a whole row or column.
    static bool DropFillsALine(int id, int x, int y);

    /// The line the first lesson of level `level` says about the item it brings in (one the lessons
    /// of earlier levels never showed), in `lang`; empty when the level brings in none.
    static std::string NewItemLine(const std::vector<MapInfor>& maps, int level, Lang lang);

    static void ResetStatics() { instance = nullptr; }

  private:
    /// Said at the next lesson step instead of the drag or clearing line (then cleared).
    std::string itemLine_;
    /// The booster lesson hid the tray; whoever ends the lesson must bring it back.
    bool trayHiddenByLesson_ = false;
    /// Builds an introductory step's board, column by column, and hands out its tray.
    eng::Routine BuildStep(int level, int step);
    /// Points the hand from a tray slot to the target cell and deals the step's tray. The lesson line
    /// says `lineKey`, or without one what the drop does (clears a line, or simply lands).
    void StartStep(const std::vector<int>& startBlock, int startBlockMovePos, int x, int y,
                   const char* lineKey = nullptr);
    /// The set-up of a cell of an introductory step.
    void SetUpStepCell(Grid* cell, const Tile& t);
    void ShowTrayAgain();
    eng::Routine ClosingSpotlight();
    /// Shows TargetMark pulsing on the target cell.
    void MarkTarget();
    eng::Routine PulseTarget();
    void OverlayOff();
    /// Shows the words `key` as the lesson line; HideLine takes it away.
    void ShowLine(const std::string& key);
    void ShowLineText(const std::string& text);
    void HideLine();
    /// Lays the line out between the tray and the banner, one line high.
    void PlaceLine();
    /// The armed booster's own hint ("Tap a cell") stands aside while the lesson line says more.
    void SetArmedHintsShown(bool on);
    /// Stops the lesson routine that is running (one at a time).
    void StopLesson();
    /// Puts FocusTus over the booster button at `size` x `size` canvas units.
    void FocusOnBooster(float size);
    /// Puts the spotlight's window around a square of the world: its centre and side in world units.
    void FocusOnWorld(eng::Vec3 centre, float side);
    eng::RoutineHandle lesson_;
};

}  // namespace game
