// Quest credit from cleared items: collection effects spawned at the cell, and direct credit.
#include <set>
#include <string>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/CollectFx.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "play/QuestKinds.h"

namespace game {
namespace {

/// Effect templates already reported missing, one log line each per run.
std::set<std::string>& ReportedMissing() {
    // Built on the first call and shared by every cell, so a template missing under many cells is
    // still logged once.
    static std::set<std::string> reported;
    return reported;
}

/// Spawns a collection effect and hands back its component; an effect without it goes straight back.
template <class Fx>
Fx* SpawnCollect(const Grid& g, const std::string& templ) {
    eng::GameObject* o = g.SpawnFx(templ);
    // Null covers both an empty template name and one the pool lacks. The Credit methods then do
    // nothing more, so without an effect no credit is started.
    if (!o) return nullptr;
    Fx* fx = o->GetComponent<Fx>();
    if (!fx) g.world().pool().Despawn(o);
    return fx;
}

/// The effect template that carries a collected item of the kind to its icon.
const std::string& CollectFxOf(QuestKind kind) {
    // collectFx is a pointer to a member of BlockColorDefine: the quest table says which field to
    // read, and the template name comes from the registry at each call.
    return BlockColorDefine::Instance()->*QuestOf(kind).collectFx;
}

/// The top bar's quest texts; the one place this file reaches the top bar.
void RefreshQuestTexts() {
    PlayServices::RefreshQuestTexts();
}

}  // namespace

// Returns null for an empty name or an unknown template, so a caller that uses the object must
// test it. An empty name is passed over without a log line.
eng::GameObject* Grid::SpawnFx(const std::string& templ) const {
    if (templ.empty()) return nullptr;
    eng::Pool& pool = world().pool();
    if (!pool.HasTemplate(templ)) {
        // Effects are dressing: a missing one is worth one line in the log, not an error per clear.
        if (ReportedMissing().insert(templ).second)
            eng::Log::Warning("cell items: no effect template '" + templ + "'");
        return nullptr;
    }
    return pool.Spawn(templ, gameObject()->position());
}

void Grid::ResetStatics() {
    // With the set emptied, a template that is still missing is logged once more.
    ReportedMissing().clear();
}

// The comparison is strict: with a target of 10 the quest is open at 9 and closed at 10. A target
// of 0 is never open for a counter that starts at 0.
bool Grid::QuestOpen(const eng::GameObject* icon, int counter, int target) {
    return icon && icon->activeInHierarchy() && counter < target;
}

void Grid::PlayIconCollected(eng::GameObject* icon) {
    if (!icon) return;
    eng::Animator* a = icon->GetComponent<eng::Animator>();
    if (a && a->HasState("DogCollectedAnimation")) a->Play("DogCollectedAnimation");
}

// Adds to the counter at once instead of through a flying effect. On false nothing has changed.
// The amount is not clamped: 9 of 10 plus 3 gives 12, and the quest then counts as closed.
bool Grid::CreditDirect(eng::GameObject* icon, int& counter, int target, int amount, bool cheer) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestOpen(icon, counter, target)) return false;
    counter += amount;
    if (cheer) {
        PlayServices::PlaySound("EatGoal");
        PlayIconCollected(icon);
        const std::string& star = BlockColorDefine::Instance()->FxStarActionPhase;
        // Spawned through the pool rather than SpawnFx, because the star belongs at the icon and
        // SpawnFx places effects at the cell.
        if (!star.empty() && gc->world().pool().HasTemplate(star))
            gc->world().pool().Spawn(star, icon->position());
    }
    // Must follow the addition, so that the win check and the texts work from the new count.
    gc->CheckWin();
    RefreshQuestTexts();
    return true;
}

// No counter changes here; the method only starts the effect, and only while the quest still takes
// credit.
void Grid::CreditBubble() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestTakesCredit(*gc, QuestKind::Dog)) return;
    if (FxBubble* fx = SpawnCollect<FxBubble>(*this, CollectFxOf(QuestKind::Dog))) fx->Init(SkinDog);
}

void Grid::CreditIronBox() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestTakesCredit(*gc, QuestKind::IronBox)) return;
    // The effect gets the gridCol the cell holds at this moment.
    if (FxIronBox* fx = SpawnCollect<FxIronBox>(*this, CollectFxOf(QuestKind::IronBox))) fx->Init(gridCol);
}

void Grid::CreditGhost() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestTakesCredit(*gc, QuestKind::Gosh)) return;
    if (FxGhost* fx = SpawnCollect<FxGhost>(*this, CollectFxOf(QuestKind::Gosh))) fx->Init();
}

void Grid::CreditBrick() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestTakesCredit(*gc, QuestKind::Brick)) return;
    if (FxBrick* fx = SpawnCollect<FxBrick>(*this, CollectFxOf(QuestKind::Brick))) fx->Init();
}

// True only when an effect was really started. ClearCoroutineItemBubbleBig lowers
// CountSpawnBubbleBig on that result.
bool Grid::CreditBubbleBig() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestTakesCredit(*gc, QuestKind::BubbleBig)) return false;
    FxBubbleBig* fx = SpawnCollect<FxBubbleBig>(*this, CollectFxOf(QuestKind::BubbleBig));
    if (!fx) return false;
    fx->Init();
    return true;
}

void Grid::CreditCakeCream() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestTakesCredit(*gc, QuestKind::CakeCream)) return;
    if (FxCakeCream* fx = SpawnCollect<FxCakeCream>(*this, CollectFxOf(QuestKind::CakeCream))) fx->Init();
}

// CrackIceNormal calls this when the ice level reaches 0, so ice of level 2 gives one credit over
// two hits.
void Grid::CreditIceNormal() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestTakesCredit(*gc, QuestKind::Ice)) return;
    if (FxIce* fx = SpawnCollect<FxIce>(*this, CollectFxOf(QuestKind::Ice))) fx->Init();
}

void Grid::CreditChainIron() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !QuestTakesCredit(*gc, QuestKind::ChainIron)) return;
    if (FxChainIron* fx = SpawnCollect<FxChainIron>(*this, CollectFxOf(QuestKind::ChainIron)))
        fx->Init(gridCol);
}

// The box's code comes as an argument, so the choice does not depend on what TypeId the cell holds
// by now. Codes other than the three boxes are ignored.
void Grid::CreditBoxColor(int code) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    switch (code) {
        case Code::RedBox:
            if (QuestTakesCredit(*gc, QuestKind::BoxRed))
                if (FxBoxRed* fx = SpawnCollect<FxBoxRed>(*this, CollectFxOf(QuestKind::BoxRed))) fx->Init();
            break;
        case Code::YellowBox:
            if (QuestTakesCredit(*gc, QuestKind::BoxYellow))
                if (FxBoxYellow* fx = SpawnCollect<FxBoxYellow>(*this, CollectFxOf(QuestKind::BoxYellow)))
                    fx->Init();
            break;
        case Code::BlueBox:
            if (QuestTakesCredit(*gc, QuestKind::BoxBlue))
                if (FxBoxBlue* fx = SpawnCollect<FxBoxBlue>(*this, CollectFxOf(QuestKind::BoxBlue)))
                    fx->Init();
            break;
        default:
            break;
    }
}

}  // namespace game
