// The collection effects: credit at the start, pop, flight to the quest icon, landing; the ghost's move,
// the rocket strikes, the tips flights and the self-removing effect.
#include "play/CollectFx.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Renderers.h"
#include "engine/SkeletonAnim.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/FxFlight.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/GridPrefab.h"
#include "play/QuestKinds.h"

namespace game {
namespace {

using FxFlight::Pop;
using G = GameplayControl;

// Drives the effect objects that fly over the board. A counting flight credits its quest counter,
// builds a plan with ToIcon and passes it to FxFlight::Start, while the tips variants use
// TipsFlight and skip the credit. Rockets, the ghost's move to a cell and the tips balloon run
// their own tween chains, whose callbacks first check that the object is still active, because the
// pool may have taken it back. Where a class has an Awake, it must run before Init, since it
// stores the scale the flight is given.
FxFlight::Plan ToIcon(eng::GameObject* G::*icon, eng::Vec3 scale, float seconds, Pop pop) {
    FxFlight::Plan p;
    p.icon = FxFlight::Icon(icon);
    p.scale = scale;
    p.seconds = seconds;
    p.pop = pop;
    return p;
}

/// The tips and tutorial flights all land on the animal icon, silently and without credit.
FxFlight::Plan TipsFlight(eng::Vec3 scale, float seconds) {
    // Only the destination is borrowed from the quest table; the callers leave out
    // FxFlight::Credit as well.
    FxFlight::Plan p = ToIcon(QuestOf(QuestKind::Dog).icon, scale, seconds, Pop::Silent);
    p.counts = false;
    return p;
}

/// Gives the animal the look the caller asked for: the controller's effect looks when it has them, else the
/// freed kitten of the same number.
void ApplyDogLook(eng::SkeletonAnim* sk, int skinDog) {
    if (!sk) return;
    const GameplayControl* gc = GameplayControl::instance;
    std::string look = "kitten_free_" + std::to_string(skinDog);
    // A negative number, or one past the end of the list, keeps the kitten name set above. With
    // three looks listed, 0 to 2 are accepted.
    if (gc && skinDog >= 0 && skinDog < static_cast<int>(gc->LstBallSmallDogFx.size()))
        look = gc->LstBallSmallDogFx[static_cast<size_t>(skinDog)];
    // The looks built in FreedDogLook take precedence over item skeletons of the same name. If
    // neither source knows the name, the skeleton already on the component stays and is merely
    // restarted.
    if (auto data = FreedDogLook(look))
        sk->skeleton = data;
    else if (auto item = ItemSkeleton(look))
        sk->skeleton = item;
    if (!sk->skeleton) return;
    // Re-initialise: its first skin, its idle motion from the start.
    sk->ClearTracks();
    // The skin and the idle motion belong to the skeleton just chosen, so they are set after the
    // swap and after the old tracks are gone.
    sk->SetSkin(sk->skeleton->DefaultSkin());
    sk->timeScale = 1;
    if (sk->skeleton->FindAnimation("idle")) sk->SetAnimation(0, "idle", true);
}

// Gives the object back to the pool for reuse instead of destroying it, which is why the tween
// callbacks test whether it is still active.
void Despawn(eng::Component* c) {
    c->world().pool().Despawn(c->gameObject());
}

/// Brings a rocket back to its rest pose before a flight.
void ResetRocket(eng::GameObject* go, eng::Vec3 scale) {
    // An earlier flight leaves the rocket turned and up to 1.5 times its size, and an unfinished
    // tween would pull it away from the new pose.
    go->world().tweens().Kill(go);
    go->localScale = scale;
    go->localRotation = 0;
}

/// Turns to face `target`, then dashes there growing to 1.5 times its scale; `strike` runs on arrival
/// (unless the rocket has been put away meanwhile).
void RocketFlight(eng::GameObject* go, eng::Vec3 scale, float seconds, eng::Vec3 target,
                  std::function<void()> strike) {
    // The turn takes 0.3 s, and only its completion starts the dash. Everything the later steps
    // need is captured by value, because the caller has long returned by then. The strike callback
    // is responsible for despawning the rocket.
    eng::TweenManager& tw = go->world().tweens();
    tw.DORotate(go, FxRocket::GetAngle(go, target), 0.3f).OnComplete([go, scale, seconds, target, strike] {
        if (!go->activeInHierarchy()) return;
        eng::TweenManager& t = go->world().tweens();
        // Growth and dash share one duration and easing, so the rocket reaches full size as it
        // arrives.
        t.DOScale(go, scale * 1.5f, seconds).SetEase(eng::Ease::InBack);
        t.DOMove(go, target, seconds).SetEase(eng::Ease::InBack).OnComplete([go, strike] {
            if (go->activeInHierarchy()) strike();
        });
    });
}

/// The tips panel's strike on a big bubble: the bubble bursts and its animal flies to the icon.
void PopTipsBubble(eng::GameObject* rocket, eng::GameObject* bubbleBig) {
    eng::World& w = rocket->world();
    if (bubbleBig) {
        // The position is read once, so the burst and the freed animal appear at the same spot.
        const eng::Vec3 at = bubbleBig->position();
        bubbleBig->SetActive(false);
        const BlockColorDefine* reg = BlockColorDefine::Instance();
        FxFlight::SpawnFx(rocket, reg->FxBreakBubbleBig, at);
        // InitTutorial rather than Init, so that the demonstration credits no quest.
        if (eng::GameObject* dog = FxFlight::SpawnFx(rocket, reg->FxBubble, at))
            if (auto* fx = dog->GetComponent<FxBubble>()) fx->InitTutorial(0);
    }
    // Comes last because the rocket is passed to the SpawnFx calls above.
    w.pool().Despawn(rocket);
}

/// Either rocket's flight in the tips panel: at the given big bubble, which bursts on arrival.
void TipsRocketFlight(eng::GameObject* rocket, eng::Vec3 scale, float seconds, eng::GameObject* bubbleBig) {
    ResetRocket(rocket, scale);
    if (!bubbleBig) {
        rocket->world().pool().Despawn(rocket);
        return;
    }
    RocketFlight(rocket, scale, seconds, bubbleBig->position(),
                 [rocket, bubbleBig] { PopTipsBubble(rocket, bubbleBig); });
}

}  // namespace

// The table is built on the first call and shared from then on, so objects with the same look
// point to the same constant data. An unknown name gives null, which makes ApplyDogLook try
// ItemSkeleton next.
std::shared_ptr<const eng::SkeletonData> FreedDogLook(const std::string& name) {
    static const std::map<std::string, std::shared_ptr<const eng::SkeletonData>> looks = [] {
        std::map<std::string, std::shared_ptr<const eng::SkeletonData>> m;
        for (int i = 0; i < 3; ++i) {
            auto d = std::make_shared<eng::SkeletonData>();
            d->name = "kitten_free_" + std::to_string(i);
            d->skins["default"] = d->name;
            // A happy wiggle while it flies.
            eng::SkeletonAnimation idle;
            idle.name = "idle";
            idle.duration = 0.6f;
            idle.motions = {{eng::MotionType::Squash, 0.06f, 3.3333f, 0, -1},
                            {eng::MotionType::Bob, 0.04f, 1.6667f, 0, -1}};
            d->animations[idle.name] = idle;
            m[d->name] = d;
        }
        return m;
    }();
    const auto it = looks.find(name);
    return it != looks.end() ? it->second : nullptr;
}

// ---------------------------------------------------------------- every quest's flight

template <QuestKind Kind>
void FxCollect<Kind>::CreditKind() {
    FxFlight::Credit(QuestOf(Kind).counter);
}

template <QuestKind Kind>
void FxCollect<Kind>::FlyToIcon(float seconds, Pop pop) {
    FxFlight::Start(gameObject(), ToIcon(QuestOf(Kind).icon, _scale, seconds, pop));
}

template <QuestKind Kind>
void FxCollect<Kind>::FlyForTips(float seconds) {
    FxFlight::Start(gameObject(), TipsFlight(_scale, seconds));
}

// The kinds that have a flight of their own (the others are credited on the spot).
template class FxCollect<QuestKind::Dog>;
template class FxCollect<QuestKind::Block>;
template class FxCollect<QuestKind::IronBox>;
template class FxCollect<QuestKind::Ice>;
template class FxCollect<QuestKind::Gosh>;
template class FxCollect<QuestKind::BubbleBig>;
template class FxCollect<QuestKind::CakeCream>;
template class FxCollect<QuestKind::WaterMelon>;
template class FxCollect<QuestKind::ChainIron>;
template class FxCollect<QuestKind::Brick>;
template class FxCollect<QuestKind::Balloon>;
template class FxCollect<QuestKind::BoxRed>;
template class FxCollect<QuestKind::BoxYellow>;
template class FxCollect<QuestKind::BoxBlue>;

// ---------------------------------------------------------------- the animal and the block

void FxBubble::Awake() {
    FxCollect::Awake();
    if (!SkeletonAnimation) SkeletonAnimation = gameObject()->GetComponent<eng::SkeletonAnim>();
}

void FxBubble::Init(int skinDog) {
    CreditKind();
    ApplyDogLook(SkeletonAnimation, skinDog);
    FlyToIcon(Speed, Pop::WithSound);
}

void FxBubble::InitTutorial(int skinDog) {
    ApplyDogLook(SkeletonAnimation, skinDog);
    FlyForTips(Speed);
}

void FxBlock::Awake() {
    FxCollect::Awake();
    if (!spriteRenderer) spriteRenderer = gameObject()->GetComponent<eng::SpriteRenderer>();
}

void FxBlock::Init(BlockColor color) {
    if (spriteRenderer) {
        const std::string sprite = BlockColorDefine::Instance()->GetBlockSpriteByColor(color);
        if (!sprite.empty()) spriteRenderer->sprite = sprite;
    }
    Collect(Speed, Pop::None);
}

// ---------------------------------------------------------------- the ghost

void FxGhost::Init(int x, int y) {
    eng::GameObject* go = gameObject();
    eng::TweenManager& tw = world().tweens();
    tw.Kill(go);
    go->localScale = _scale;
    GameplayControl* gc = GameplayControl::instance;
    Grid* to = gc ? gc->GridAt(x, y) : nullptr;
    if (!to) {
        Despawn(this);
        return;
    }
    tw.DOMove(go, to->gameObject()->position(), Speed)
        .SetEase(eng::Ease::Linear)
        .OnComplete([this, go, x, y] {
            // A ghost put away during the flight must not change the board.
            if (!go->activeInHierarchy()) return;
            GameplayControl* ctl = GameplayControl::instance;
            // The cell is looked up again by its coordinates instead of keeping the pointer from
            // the start, since the board may have been rebuilt during the flight.
            Grid* cell = ctl ? ctl->GridAt(x, y) : nullptr;
            // Done before the test for the cell, so the effect is returned even when its
            // destination is gone.
            Despawn(this);
            if (!cell) return;
            // The cell must count as occupied before the row and column check below, or the ghost
            // could not complete a line.
            cell->TypeId = Code::Ghost;
            cell->haveBlockCell = true;
            cell->LevelGhost = 2;
            SetShown(cell->TileGhost, true);
            if (eng::SkeletonAnim* a = SkeletonOf(cell->TileGhost); a && a->skeleton) {
                // A skeleton without a "default" skin keeps its current one, and one without
                // "idle" stays as it is.
                if (a->skeleton->skins.count("default")) a->SetSkin("default");
                a->timeScale = 1;
                if (a->skeleton->FindAnimation("idle")) a->SetAnimation(0, "idle", true);
            }
            // The arriving ghost may fill its row or column: that clear plays its chime but scores nothing.
            cell->CheckDestroyRowColl(cell);
            // A non-zero comboScore is the sign that the check cleared something. It is set back
            // to 0 so that these points are not picked up later. The controller cannot be null
            // here, because the cell came from it.
            if (cell->comboScore != 0) {
                ++ctl->ComboMatchCount;
                ctl->SoundEat();
                cell->comboScore = 0;
            }
        });
}

// ---------------------------------------------------------------- the tips balloon

void FxBalloonTips::Init(eng::Vec3 poss) {
    // Runs in steps, each started by the end of the one before: 1 s to the given position, the
    // burst with 0.3 s of growth to 1.3 times the size, then 0.5 s to the animal icon.
    eng::GameObject* go = gameObject();
    eng::TweenManager& tw = world().tweens();
    tw.Kill(go);
    // The previous showing ended with the broken balloon visible, so a reused object has to be
    // switched back.
    if (Balloon) Balloon->SetActive(true);
    if (BreakBalloon) BreakBalloon->SetActive(false);
    tw.DOMove(go, poss, 1.f).SetEase(eng::Ease::Linear).OnComplete([this, go] {
        if (!go->activeInHierarchy()) return;
        FxFlight::SpawnFx(go, BlockColorDefine::Instance()->FxBreakBalloon, go->position());
        if (Balloon) Balloon->SetActive(false);
        if (BreakBalloon) BreakBalloon->SetActive(true);
        const eng::Vec3 s = go->localScale;
        world().tweens().DOScale(go, s * 1.3f, 0.3f).OnComplete([this, go, s] {
            if (!go->activeInHierarchy()) return;
            eng::TweenManager& t = world().tweens();
            eng::GameObject* icon = FxFlight::Icon(QuestOf(QuestKind::Dog).icon);
            t.DOScale(go, s, 1.f);
            // Without an icon the object moves to where it already is, so the completion still
            // runs and returns it to the pool.
            t.DOMove(go, icon ? icon->position() : go->position(), 0.5f)
                .SetEase(eng::Ease::Linear)
                .OnComplete([this, go] {
                    if (go->activeInHierarchy()) Despawn(this);
                });
        });
    });
}

// ---------------------------------------------------------------- rockets

float FxRocket::GetAngle(const eng::GameObject* t, eng::Vec3 target) {
    const eng::Vec3 from = t ? t->position() : eng::Vec3{};
    // Converts radians to degrees, then subtracts 90 because a rocket at rotation 0 points up. A
    // target straight above gives 90 - 90 = 0, one to the right 0 - 90 = -90, one to the left 180
    // - 90 = 90. A null object is measured from the origin.
    return std::atan2(target.y - from.y, target.x - from.x) * 57.29578f - 90.f;
}

float FxRocketToxic::GetAngle(const eng::GameObject* t, eng::Vec3 target) {
    return FxRocket::GetAngle(t, target);
}

void FxRocket::Awake() {
    _scale = gameObject()->localScale;
}

// Picks a random cell from the controller's target list and strikes it. With no controller or an
// empty list the rocket is despawned without flying.
void FxRocket::Init() {
    eng::GameObject* go = gameObject();
    ResetRocket(go, _scale);
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || gc->LstGridTarget.empty()) {
        Despawn(this);
        return;
    }
    // Each rocket takes its target off the list, so the rockets of one clear strike different cells.
    const int i = world().random.Range(0, static_cast<int>(gc->LstGridTarget.size()));
    Grid* target = gc->LstGridTarget[static_cast<size_t>(i)];
    // Erased before the null test, so an empty entry is used up too and no later rocket draws it
    // again.
    gc->LstGridTarget.erase(gc->LstGridTarget.begin() + i);
    if (!target) {
        Despawn(this);
        return;
    }
    // The destination is the cell's position at launch; the flight does not follow a cell that
    // moves.
    RocketFlight(go, _scale, Speed, target->gameObject()->position(), [this, target] {
        // A board rebuilt meanwhile has put the old cells away; such a strike hits nothing.
        if (target->gameObject()->activeInHierarchy()) target->RocketRemoveGrid();
        Despawn(this);
    });
}

void FxRocket::InitTipLoading(eng::GameObject* bubbleBig) {
    TipsRocketFlight(gameObject(), _scale, Speed, bubbleBig);
}

void FxRocketToxic::Awake() {
    _scale = gameObject()->localScale;
}

// Collects the suitable cells from the whole board, flies to a random one and turns it toxic on
// arrival. It does not use the target list that FxRocket draws from.
void FxRocketToxic::Init() {
    eng::GameObject* go = gameObject();
    ResetRocket(go, _scale);
    GameplayControl* gc = GameplayControl::instance;
    // Only a bare block can turn toxic: nothing frozen, covered or chained.
    std::vector<Grid*> candidates;
    // Without a controller the list stays empty and the exit below handles it.
    if (gc)
        for (Grid* g : gc->ListAllGrids)
            if (g && g->TypeId == Code::Block && g->LevelIceNormal == 0 && g->LevelIceSpread == 0 &&
                g->LevelChocolate == 0 && g->LevelChainIron == 0)
                candidates.push_back(g);
    if (candidates.empty()) {
        Despawn(this);
        return;
    }
    // The index runs from 0 to size - 1; the empty list, which would have no valid index, has
    // already been dealt with.
    Grid* target =
        candidates[static_cast<size_t>(world().random.Range(0, static_cast<int>(candidates.size())))];
    RocketFlight(go, _scale, Speed, target->gameObject()->position(), [this, go, target] {
        // A cell put away during the flight is left alone, but the rocket still bursts and is
        // returned.
        if (target->gameObject()->activeInHierarchy()) target->SetBombToxic();
        FxFlight::SpawnFx(go, BlockColorDefine::Instance()->FxBreakRocketToxic, go->position());
        Despawn(this);
    });
}

void FxRocketToxic::InitTipLoading(eng::GameObject* bubbleBig) {
    TipsRocketFlight(gameObject(), _scale, Speed, bubbleBig);
}

// ---------------------------------------------------------------- self-removal

void AutoDespawn::OnEnable() {
    // A reused object starts its own countdown; one left from an earlier showing must not cut it short.
    CancelInvoke("AutoDestroy");
    // The name must match the one in CancelInvoke above, or an old countdown would survive. Time
    // is counted anew from each showing.
    Invoke("AutoDestroy", Time, [this] { AutoDestroy(); });
}

void AutoDespawn::AutoDestroy() {
    // The object goes back to the pool, so its next showing runs OnEnable and starts the countdown
    // again.
    world().pool().Despawn(gameObject());
}

}  // namespace game
