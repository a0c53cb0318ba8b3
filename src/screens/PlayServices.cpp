// The board's calls into the save record, the piece catalogue, sound, the top bar, popups, ads and tutorials.
#include "play/PlayServices.h"

#include <set>
#include <string>
#include <utility>

#include "data/DailyPlay.h"
#include "data/GameManager.h"
#include "data/PlayerStats.h"
#include "data/Words.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/InPlay.h"
#include "play/QuestKinds.h"
#include "screens/GoalPopup.h"
#include "screens/LosePopupControl.h"
#include "screens/ScreenServices.h"
#include "screens/SuperImage.h"
#include "screens/TutorialControl.h"
#include "screens/UITopControl.h"
#include "screens/UiManager.h"
#include "screens/WinPopupControl.h"
#include "services/AudioManager.h"

namespace game::PlayServices {
namespace {

// The messages NotYet has already written. The set is built at the first call and lives until the
// program ends; only Reset empties it.
std::set<std::string>& Logged() {
    static std::set<std::string> names;
    return names;
}

const DataSaveModule& Record() {
    return GameManager::Record();
}

// Skips a null text, so a scene may leave out a label or its outline without the callers checking
// for it.
void SetText(eng::Text* t, const std::string& s) {
    if (t) t->text = s;
}

// Copies a container of numbers into the list type the save record keeps; StoreClassicGame uses it
// for the board and the start pieces.
SavedList ToList(const auto& values) {
    return SavedList(std::vector<int>(values.begin(), values.end()));
}

// A null popup and a popup without the component both give null, so the lose calls further down
// need just one check each.
LosePopupControl* LoseOf(eng::GameObject* popup) {
    return popup ? popup->GetComponent<LosePopupControl>() : nullptr;
}

}  // namespace

// Forgets what was logged, so each NotYet message can appear once more.
void Reset() {
    Logged().clear();
}

// The second part of insert's result is true only when the name was new. A call repeated every
// frame therefore writes one line, not one per frame.
void NotYet(const char* what) {
    if (Logged().insert(what).second) eng::Log::Info(std::string("not in this build yet: ") + what);
}

// ---------------------------------------------------------------- save record

int ModeGame() {
    return Record().ModeGame;
}
bool IsChallengeMode() {
    return Record().ModeGame == kModeChallenge;
}
int SavedLevel() {
    return Record().Level;
}
int SavedLevelMax() {
    return Record().LevelMax;
}
int SavedHighScore() {
    // The daily game's bar shows the best daily result.
    if (DailyPlay::Active()) {
        // Storage can be null here; the best daily result then reads as 0.
        const eng::Storage* s = InPlay::Storage();
        return s ? PlayerStats::Count(*s, PlayerStats::kDailyBest) : 0;
    }
    return Record().HighScore;
}
// Follows the same daily-or-Classic choice as SavedClassicGame, so the score and the board come
// from the same game.
int SavedCurrentScore() {
    if (DailyPlay::Active()) return DailyPlay::Game().CurrentScore;
    return Record().CurrentScore;
}
bool SavedIsShowTutorialClassic() {
    return Record().IsShowTutorialClassic;
}
void SetSavedIsShowTutorialClassic(bool on) {
    // Written with the Classic game's next save.
    GameManager::ChangeInMemory([on](DataSaveModule& r) { r.IsShowTutorialClassic = on; });
}

// Builds a copy of the game in progress, so changing the result saves nothing until it goes
// through StoreClassicGame. While a daily game is active the copy is taken from it, and the
// Classic record is not read.
ClassicGameRecord SavedClassicGame() {
    ClassicGameRecord rec;
    if (DailyPlay::Active()) {
        const DailyGameSave& g = DailyPlay::Game();
        rec.CurrentScore = g.CurrentScore;
        rec.board = g.board;
        rec.boardColor = g.boardColor;
        rec.startIds = g.startIds;
        rec.startBlockColor = g.startBlockColor;
        rec.startBlockVisible = g.startBlockVisible;
        return rec;
    }
    const DataSaveModule& r = Record();
    rec.CurrentScore = r.CurrentScore;
    // One index walks both lists, so board and boardColor must have the same number of cells.
    for (size_t i = 0; i < rec.board.size(); ++i) {
        rec.board[i] = r.board.Get(i, 0);
        rec.boardColor[i] = r.boardColor.Get(i, 0);
    }
    // Three start slots. The fallbacks differ on purpose of use: -1 for the piece and its colour,
    // which Shape answers with null, but 1 for visibility, so a slot counts as visible unless the
    // record says otherwise.
    for (size_t i = 0; i < 3; ++i) {
        rec.startIds[i] = r.startIds.Get(i, -1);
        rec.startBlockColor[i] = r.startBlockColor.Get(i, -1);
        rec.startBlockVisible[i] = r.startBlockVisible.Get(i, 1);
    }
    return rec;
}

// The counterpart of SavedClassicGame, with the same six fields. A field added to
// ClassicGameRecord has to be copied in both branches here and in both branches there, or it is
// lost in one of the two games.
void StoreClassicGame(const ClassicGameRecord& rec) {
    if (DailyPlay::Active()) {
        // Beside the Classic game, which stays as it was.
        DailyGameSave& g = DailyPlay::Game();
        g.CurrentScore = rec.CurrentScore;
        g.board = rec.board;
        g.boardColor = rec.boardColor;
        g.startIds = rec.startIds;
        g.startBlockColor = rec.startBlockColor;
        g.startBlockVisible = rec.startBlockVisible;
        // Store comes after the six copies because it is given only the storage; the values it is
        // to write must already be in the daily game.
        DailyPlay::Store(InPlay::Storage());
        return;
    }
    // The record is captured by reference, so the edit must run before this call returns; it must
    // not be kept for later.
    GameManager::Change([&rec](DataSaveModule& r) {
        r.CurrentScore = rec.CurrentScore;
        r.board = ToList(rec.board);
        r.boardColor = ToList(rec.boardColor);
        r.startIds = ToList(rec.startIds);
        r.startBlockColor = ToList(rec.startBlockColor);
        r.startBlockVisible = ToList(rec.startBlockVisible);
    });
}

// Level follows the given value both ways, while LevelMax never falls. With LevelMax at 12,
// storing 5 gives Level 5 and LevelMax 12; storing 13 then makes both 13.
void StoreLevelReached(int level) {
    GameManager::Change([level](DataSaveModule& r) {
        r.Level = level;
        r.LevelMax = std::max(r.LevelMax, level);
    });
}

void SaveData() {
    GameManager::SaveData();
}

// ---------------------------------------------------------------- pieces

int GetRandomBlockId() {
    // The choice takes the current score and level from the running game, so it depends on InPlay
    // as well as on the loaded weights.
    return GameManager::GetRandomBlockId(InPlay::Score(), InPlay::Level());
}

// Null for an id outside the catalogue, including the -1 of a start slot with no saved piece. The
// pointer leads into the catalogue's own list, so it holds only as long as that list is not
// changed.
const BlockGrid* Shape(int id) {
    const auto& shapes = GameManager::Pieces().listBlockData;
    // The negative test has to come before the cast below: -1 turned into size_t would be a huge
    // index.
    if (id < 0 || id >= static_cast<int>(shapes.size())) return nullptr;
    return &shapes[static_cast<size_t>(id)];
}

int ShapeCount() {
    return static_cast<int>(GameManager::Pieces().listBlockData.size());
}

// Works on the same shared catalogue as LoadLevelWeights, not on a copy for each mode.
void LoadClassicWeights() {
    GameManager::Pieces().LoadDataBlockMoveModeClassic();
}

void LoadLevelWeights(int level) {
    GameManager::Pieces().LoadDataBlockMove(level);
}

// ---------------------------------------------------------------- sound

void PlaySound(const std::string& cue, float volume) {
    // Every cue field holds its own name, so the cue's name is its clip.
    if (AudioManager::instance) AudioManager::instance->PlaySound(cue, volume);
}

namespace {
constexpr const char* kVibrationKey = "isVibrateOn";
}  // namespace

// Vibration is on unless a 0 was saved: no storage at all gives true, and a missing key reads as
// 1.
bool VibrationOn(const eng::World& w) {
    const eng::Storage* s = w.storage();
    return !s || s->GetInt(kVibrationKey, 1) != 0;
}

void SetVibrationOn(eng::World& w, bool on) {
    // Without storage the choice is dropped, and VibrationOn goes on answering true.
    if (eng::Storage* s = w.storage()) {
        s->SetInt(kVibrationKey, on ? 1 : 0);
        // Flushed at once, so the choice does not wait for the next save of the game.
        s->Flush();
    }
}

void Vibrate(eng::World& w, Buzz buzz) {
    eng::IDevice* d = w.device();
    // The device, its ability and the player's setting must all agree; the null test stands first
    // because the next one uses the pointer.
    if (!d || !d->CanVibrate() || !VibrationOn(w)) return;
    // A tap for a drop, a firmer one for a clear, a long one for the end of a game.
    d->Vibrate(buzz == Buzz::Drop ? 12 : buzz == Buzz::Clear ? 35 : 180);
}

// Music and effects have a player each, so stopping one leaves the other sounding.
void StopMusic() {
    if (AudioManager::instance && AudioManager::instance->AS_MUSIC) AudioManager::instance->AS_MUSIC->Stop();
}

void StopEffects() {
    if (AudioManager::instance && AudioManager::instance->AS_SOUND) AudioManager::instance->AS_SOUND->Stop();
}

// ---------------------------------------------------------------- top bar and layout

void ShowScoreTexts(int score) {
    // Each number is drawn by two texts, the face and its outline. Both must get the same string,
    // or the old number shows behind the new one.
    if (UITopControl* t = UITopControl::instance) {
        SetText(t->TxtScore, std::to_string(score));
        SetText(t->TxtScoreOutLine, std::to_string(score));
    }
}

void ShowHighScoreTexts(int highScore) {
    if (UITopControl* t = UITopControl::instance) {
        SetText(t->TxtHighScore, std::to_string(highScore));
        SetText(t->TxtHighScoreOutLine, std::to_string(highScore));
    }
}

// False when no top bar exists, so a scene without one never counts as paused here.
bool TopBarIsPause() {
    return UITopControl::instance && UITopControl::instance->IsPause;
}

void SetTopBarIsPause(bool on) {
    if (UITopControl::instance) UITopControl::instance->IsPause = on;
}

void CloseTopBarPauseMenu() {
    if (UITopControl::instance) UITopControl::instance->ClosePauseMenuNow();
}

void PlayTopBarPauseAnimation(const std::string& state) {
    // The state is looked up before it is played, so a bar whose animator lacks it is left as it
    // is. This uses the bar's Animator; PlayTopBarAnimation uses its other one, Ani.
    if (UITopControl* t = UITopControl::instance; t && t->Animator && t->Animator->HasState(state))
        t->Animator->Play(state);
}

void PlayTopBarAnimation(const std::string& state, float normalizedTime) {
    if (UITopControl* t = UITopControl::instance; t && t->Ani && t->Ani->HasState(state))
        t->Ani->Play(state, normalizedTime);
}

// Sets both pairs on every call, one on and the other off, so it does not matter which mode was
// shown before. Each object may be missing on its own.
void ShowTopBarMode(bool classic) {
    UITopControl* t = UITopControl::instance;
    if (!t) return;
    for (eng::GameObject* g : {t->ModeClassicLeft, t->ModeClassicRight})
        if (g) g->SetActive(classic);
    for (eng::GameObject* g : {t->ModeChallengerLeft, t->ModeChallengerRight})
        if (g) g->SetActive(!classic);
}

void SetPossBoardBackGround() {
    if (UiManager::Instance) UiManager::Instance->SetPossBoardBackGround();
}

void ShowTopBarLevel(int level) {
    if (UITopControl* t = UITopControl::instance) {
        SetText(t->TxtLevel, std::to_string(level));
        SetText(t->TxtLevelOutLine, std::to_string(level));
    }
}

void ShowTopBarMoves(int moves) {
    if (UITopControl* t = UITopControl::instance) SetText(t->TxtMove, std::to_string(moves));
}

void ShowTopBarClock(int seconds) {
    // Minutes and seconds ("4:00"), not a count of seconds.
    if (UITopControl* t = UITopControl::instance) SetText(t->TxtTime, ClockText(seconds));
}

// Null without a top bar; callers have to check before using it, and the same goes for
// TopBarTimeIndicator.
eng::GameObject* TopBarMoveIndicator() {
    return UITopControl::instance ? UITopControl::instance->InfoMove : nullptr;
}

eng::GameObject* TopBarTimeIndicator() {
    return UITopControl::instance ? UITopControl::instance->InfoTime : nullptr;
}

void RefreshQuestTexts() {
    if (UITopControl::instance) UITopControl::instance->UpdateQuestController();
}

void ShowGoal(int level, const std::vector<int>& t) {
    GoalPopup* goal = GoalPopup::instance;
    // The call below reads t[0] to t[17], so this test protects it only while kQuestKindCount is
    // at least 18. A shorter list shows no goal at all rather than a partial one.
    if (!goal || t.size() < kQuestKindCount) return;
    goal->InitInfoGoal(level, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12],
                       t[13], t[14], t[15], t[16], t[17]);
}

// ---------------------------------------------------------------- lose and win popups

void ShowWinGoal(eng::GameObject* panelVictory, const std::vector<int>& targets) {
    WinPopupControl* win = WinPopupControl::Ins;
    // The shared instance is tried first; the search beneath the panel is for when none is set
    // yet.
    if (!win && panelVictory) win = panelVictory->GetComponentInChildren<WinPopupControl>(true);
    if (win) win->InitInfoGoal(targets);
}

void ShowLoseGoal(eng::GameObject* losePopup, const std::vector<int>& targets) {
    if (LosePopupControl* lp = LoseOf(losePopup)) lp->InitInfoGoal(targets);
}

void LoseNoSpace(eng::GameObject* losePopup) {
    if (LosePopupControl* lp = LoseOf(losePopup)) lp->InitLoseNoSpace();
}

void LoseOutOfMoves(eng::GameObject* losePopup, eng::GameObject* focus) {
    if (LosePopupControl* lp = LoseOf(losePopup)) lp->InitLoseOutMove(focus);
}

void LoseOutOfTime(eng::GameObject* losePopup, eng::GameObject* focus) {
    if (LosePopupControl* lp = LoseOf(losePopup)) lp->InitLoseOutTime(focus);
}

void LoseTimeBlock(eng::GameObject* losePopup, eng::GameObject* block) {
    if (LosePopupControl* lp = LoseOf(losePopup)) lp->InitLoseTimeBlock(block);
}

LoseSpot LoseSpotOf(eng::GameObject* losePopup) {
    const LosePopupControl* lp = LoseOf(losePopup);
    // A default LoseSpot stands for no popup, no component or a loss without the IsLoseTimeMove
    // flag. Only the last return hands out FocusPoss.
    if (!lp || !lp->IsLoseTimeMove) return {};
    return {true, lp->FocusPoss};
}

// ---------------------------------------------------------------- ads

void ShowFull(std::function<void()> closed) {
    ScreenServices::ShowFull(std::move(closed));
}

// ---------------------------------------------------------------- tutorials

bool IsShowingTutorial() {
    return TutorialControl::instance && TutorialControl::instance->isShowingTutorial;
}
// Like the other tutorial questions, answers false without a controller, so play code needs no
// check of its own.
bool TutorialHandActive() {
    return TutorialControl::instance && TutorialControl::instance->HandActive();
}
void SetTutorialHandPictureShown(bool on) {
    if (TutorialControl::instance) TutorialControl::instance->SetHandPictureShown(on);
}
bool IsTutorialTarget(int x, int y) {
    // Without a lesson controller every cell is fair.
    return !TutorialControl::instance || TutorialControl::instance->IsTarget(x, y);
}
// Moves on the same counter that TutorialStep reads.
void TutorialCountUp() {
    if (TutorialControl::instance) ++TutorialControl::instance->Count;
}
// Says only that a controller exists, not that a lesson is running; IsShowingTutorial answers
// that.
bool CanShowTutorial() {
    return TutorialControl::instance != nullptr;
}
// Without a controller the request is dropped and noted once through NotYet, as in the two calls
// after it.
void ShowTutorial() {
    if (TutorialControl::instance)
        TutorialControl::instance->ShowTutorial();
    else
        NotYet("TutorialControl.ShowTutorial");
}
void ShowTutorialPlays() {
    if (TutorialControl::instance)
        TutorialControl::instance->ShowTutorialPlays();
    else
        NotYet("TutorialControl.ShowTutorialPlays");
}
void ShowTutorialBooster() {
    if (TutorialControl::instance)
        TutorialControl::instance->ShowTutorialBooster();
    else
        NotYet("TutorialControl.ShowTutorialBooster");
}
void HideTutorialHand() {
    if (TutorialControl::instance) TutorialControl::instance->HideHand();
}
void StopTutorial() {
    if (TutorialControl::instance) TutorialControl::instance->StopTutorial();
}
// 0 can mean the lesson's start or no controller at all.
int TutorialStep() {
    return TutorialControl::instance ? TutorialControl::instance->Count : 0;
}
eng::GameObject* TutorialSpotlight() {
    return TutorialControl::instance ? TutorialControl::instance->FocusTus : nullptr;
}
eng::Component* TutorialVeil() {
    // Handed out as a plain component, so callers need not know the SuperImage type. The
    // conversion needs the full class, which is why its header is included here.
    return TutorialControl::instance ? TutorialControl::instance->SuperImage : nullptr;
}

}  // namespace game::PlayServices
