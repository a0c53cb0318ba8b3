// Quest credit from cleared items: collection effects spawned at the cell, and direct credit.
#include <set>
#include <string>

#include "board/BlockColorDefine.h"
#include "board/GameplayControl.h"
#include "board/PlayServices.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "items/CollectFx.h"
#include "items/Grid.h"
#include "screens/UITopControl.h"

namespace game {
namespace {

/// Effect templates already reported missing, one log line each per run.
std::set<std::string>& ReportedMissing() {
    // A function-local static is built on the first call, so the set exists whenever SpawnFx needs
    // it, whatever the start-up order. It then lives until the program ends; only ResetStatics
    // empties it.
    static std::set<std::string> reported;
    return reported;
}

/// Spawns a collection effect and hands back its component; an effect without it goes straight back.
template <class Fx>
Fx* SpawnCollect(const Grid& g, const std::string& templ) {
    // SpawnFx looks at the name first, so an empty or unknown template arrives here as null and
    // there is nothing to give back.
    eng::GameObject* o = g.SpawnFx(templ);
    if (!o) return nullptr;
    Fx* fx = o->GetComponent<Fx>();
    // The caller gets only the null component, so nobody else could return this object to the
    // pool.
    if (!fx) g.world().pool().Despawn(o);
    return fx;
}

// The target comes from the level number current at the time of the call. The reference gc must be
// valid, so callers test the instance for null first.
const MapInfor& Level(const GameplayControl& gc) {
    return gc.MapAt(gc.Level);
}

/// The top bar's quest texts; the one place this file reaches the top bar.
void RefreshQuestTexts() {
    // Without a top bar the refresh is skipped; the counters hold the progress, not the texts.
    if (UITopControl::instance) UITopControl::instance->UpdateQuestController();
}

}  // namespace

// Returns an effect placed at this cell, or null when the name is empty or has no template. The
// caller takes over the spawned object and has to start it or despawn it, as SpawnCollect does.
eng::GameObject* Grid::SpawnFx(const std::string& templ) const {
    if (templ.empty()) return nullptr;
    eng::Pool& pool = world().pool();
    // insert().second is true only when the name was not in the set yet: ten clears with the same
    // missing template give ten nulls but one warning.
    if (!pool.HasTemplate(templ)) {
        // Effects are dressing: a missing one is worth one line in the log, not an error per clear.
        if (ReportedMissing().insert(templ).second) eng::Log::Warning("cell items: no effect template '" + templ + "'");
        return nullptr;
    }
    return pool.Spawn(templ, gameObject()->position());
}

// Forgets the reported names, so a template that is still missing is logged once more afterwards.
void Grid::ResetStatics() { ReportedMissing().clear(); }

// A quest takes credit only while its icon exists and is active and the counter is below the
// target. The comparison is strict: with a target of 5, a counter of 4 is open and 5 is closed,
// and a target of 0 is closed from the start.
bool Grid::QuestOpen(const eng::GameObject* icon, int counter, int target) {
    return icon && icon->activeInHierarchy() && counter < target;
}

void Grid::PlayIconCollected(eng::GameObject* icon) {
    if (!icon) return;
    eng::Animator* a = icon->GetComponent<eng::Animator>();
    // An icon without an animator, or without this state, is simply not animated; the credit does
    // not depend on it.
    if (a && a->HasState("DogCollectedAnimation")) a->Play("DogCollectedAnimation");
}

// counter is a reference to the caller's own counter and is changed in place. The quest is tested
// once, before adding, and the whole amount counts: 4 of 5 plus 3 gives 7, and the next call
// returns false. False means that nothing was changed.
bool Grid::CreditDirect(eng::GameObject* icon, int& counter, int target, int amount, bool cheer) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestOpen(icon, counter, target)) return false;
    counter += amount;
    if (cheer) {
        PlayServices::PlaySound("EatGoal");
        PlayIconCollected(icon);
        const std::string& star = BlockColorDefine::Instance()->FxStarActionPhase;
        // The template is checked here because this spawn bypasses SpawnFx; a missing star is
        // skipped without a log line. It appears at the icon, not at the cell.
        if (!star.empty() && gc->world().pool().HasTemplate(star)) gc->world().pool().Spawn(star, icon->position());
    }
    // Must follow the addition, so that the win test sees the new counter.
    gc->CheckWin();
    RefreshQuestTexts();
    return true;
}

// Pattern of the effect-based credits: the quest is tested before spawning, so a closed quest
// costs no pooled object. The counter is only read here, and the started effect receives the
// cell's SkinDog.
void Grid::CreditBubble() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestOpen(gc->TransQuestDog, gc->QuestDog, Level(*gc).CountQuest)) return;
    if (FxBubble* fx = SpawnCollect<FxBubble>(*this, BlockColorDefine::Instance()->FxBubble)) fx->Init(SkinDog);
}

void Grid::CreditIronBox() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestOpen(gc->TransQuestIronBox, gc->QuestIronBox, Level(*gc).CountQuestIronBox)) return;
    if (FxIronBox* fx = SpawnCollect<FxIronBox>(*this, BlockColorDefine::Instance()->FxBoxIron)) fx->Init(gridCol);
}

void Grid::CreditGhost() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestOpen(gc->TransQuestGosh, gc->QuestGosh, Level(*gc).CountQuestGosh)) return;
    if (FxGhost* fx = SpawnCollect<FxGhost>(*this, BlockColorDefine::Instance()->FxGhost)) fx->Init();
}

void Grid::CreditBrick() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestOpen(gc->TransQuestBrick, gc->QuestBrick, Level(*gc).CountQuestBrick)) return;
    if (FxBrick* fx = SpawnCollect<FxBrick>(*this, BlockColorDefine::Instance()->FxBrick)) fx->Init();
}

// Unlike its void siblings it reports the outcome: true only if an effect was spawned with its
// component and started. A closed quest, a missing template and a missing component all give
// false.
bool Grid::CreditBubbleBig() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestOpen(gc->TransQuestBubbleBig, gc->QuestBubbleBig, Level(*gc).CountQuestBubbleBig)) return false;
    FxBubbleBig* fx = SpawnCollect<FxBubbleBig>(*this, BlockColorDefine::Instance()->FxBubbleBig);
    if (!fx) return false;
    fx->Init();
    return true;
}

void Grid::CreditCakeCream() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestOpen(gc->TransQuestCakeCream, gc->QuestCakeCream, Level(*gc).CountQuestCakeCream)) return;
    if (FxCakeCream* fx = SpawnCollect<FxCakeCream>(*this, BlockColorDefine::Instance()->FxCakeCream)) fx->Init();
}

void Grid::CreditIceNormal() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestOpen(gc->TransQuestIce, gc->QuestIce, Level(*gc).CountQuestIce)) return;
    if (FxIce* fx = SpawnCollect<FxIce>(*this, BlockColorDefine::Instance()->FxIceNormal)) fx->Init();
}

void Grid::CreditChainIron() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestOpen(gc->TransQuestChainIron, gc->QuestChainIron, Level(*gc).CountQuestChainIron)) return;
    if (FxChainIron* fx = SpawnCollect<FxChainIron>(*this, BlockColorDefine::Instance()->FxChainIron))
        fx->Init(gridCol);
}

// The code picks a matching set of icon, counter, target and effect template. Any code other than
// the three boxes credits nothing, so callers need not filter.
void Grid::CreditBoxColor(int code) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    // Stays below the null test, because Level dereferences gc.
    const MapInfor& L = Level(*gc);
    switch (code) {
        case Code::RedBox:
            if (QuestOpen(gc->TransQuestBoxRed, gc->QuestBoxRed, L.CountQuestBoxRed))
                if (FxBoxRed* fx = SpawnCollect<FxBoxRed>(*this, reg->FxBoxRed)) fx->Init();
            break;
        case Code::YellowBox:
            if (QuestOpen(gc->TransQuestBoxYellow, gc->QuestBoxYellow, L.CountQuestBoxYellow))
                if (FxBoxYellow* fx = SpawnCollect<FxBoxYellow>(*this, reg->FxBoxYellow)) fx->Init();
            break;
        case Code::BlueBox:
            if (QuestOpen(gc->TransQuestBoxBlue, gc->QuestBoxBlue, L.CountQuestBoxBlue))
                if (FxBoxBlue* fx = SpawnCollect<FxBoxBlue>(*this, reg->FxBoxBlue)) fx->Init();
            break;
        default:
            break;
    }
}

}  // namespace game
