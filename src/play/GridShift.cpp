// Board shifting after a clear: the handles and the four moves of the cells' copies.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"

namespace game {
namespace {

/// Contents that slide into a cleared line; everything else (a free cell included) stays put.
bool IsMovable(int code) {
    switch (code) {
        case Code::Block:
        case Code::BubbleLv1:
        case Code::BubbleLv2:
        case Code::TimeBlock:
        case Code::RandomBox:
        case Code::IronBox:
        case Code::IceTimeBomb:
        case Code::CottonBox:
        case Code::CrossBomb:
        case Code::AreaBomb:
            return true;
        default:
            return false;
    }
}

/// The countdowns travel with their item (the picture copy carries only their texts).
void CopyCountdowns(Grid& to, const Grid& from) {
    to.TimeBlockTime = from.TimeBlockTime;
    to.TimeBombIce = from.TimeBombIce;
    to.TimeEmptyBall = from.TimeEmptyBall;
    to.TimeBlockGrey = from.TimeBlockGrey;
    to.TimeBombToxic = from.TimeBombToxic;
    to.TimeRocketToxic = from.TimeRocketToxic;
}

/// Shows a block at rest rather than mid-animation.
void BlockAtRest(Grid& g) {
    if (!g.subRender) return;
    if (eng::Animator* a = g.subRender->gameObject()->GetComponent<eng::Animator>()) {
        const std::string state = a->CurrentState();
        if (!state.empty()) a->Play(state, 1.f);
    }
}

/// The hazard lists name cells; a spreading layer that moves on is listed under its new cell, in the
/// same place, so it keeps growing from where it now is.
void FollowInList(std::vector<Grid*>& list, Grid* from, Grid* to) {
    const auto f = std::find(list.begin(), list.end(), from);
    if (f == list.end()) return;
    if (std::find(list.begin(), list.end(), to) != list.end())
        list.erase(f);
    else
        *f = to;
}

/// One cell's move: its picture leaves as a copy at once, the cell is free, the target is reserved and
/// receives the cell's state when the copy arrives.
void MoveCell(Grid& anchor, GameplayControl& gc, Grid& from, Grid& to, bool vertical) {
    if (&from == &to) return;  // blocked right in front: it stays as it is
    FollowInList(gc.ListGridsChocolate, &from, &to);
    FollowInList(gc.ListGridsIceSpread, &from, &to);
    eng::World& w = anchor.world();
    eng::GameObject* obj = w.pool().Spawn(gc.gridPrefap, from.gameObject()->position(), 0, gc.Board);
    Grid* copy = obj ? obj->GetComponent<Grid>() : nullptr;
    if (!copy) {
        // No template to draw the move with: the content jumps straight to its target.
        if (obj) w.pool().Despawn(obj);
        to.CopyGrid(from);
        CopyCountdowns(to, from);
        from.ResetGrid();
        return;
    }
    copy->X = to.X;
    copy->Y = to.Y;
    copy->CopyGrid(from);
    CopyCountdowns(*copy, from);
    BlockAtRest(*copy);
    SetShown(copy->RenderGrid, false);  // only the content travels; every cell keeps its own background
    from.ResetGrid();
    to.haveBlockCell = true;  // cells moved after this one stop above it
    anchor._shiftCopies.push_back(obj);

    const eng::Vec3 end = to.gameObject()->position();
    eng::Tween& t = vertical ? w.tweens().DOMoveY(obj, end.y, anchor._timeBlockMove)
                             : w.tweens().DOMoveX(obj, end.x, anchor._timeBlockMove);
    Grid* target = &to;
    eng::World* world = &w;
    t.OnComplete([copy, target, world] {
        target->CopyGrid(*copy);
        SetShown(target->RenderGrid, true);
        CopyCountdowns(*target, *copy);
        BlockAtRest(*target);
        // A copy back in the pool must not tick or show anything as a cell.
        copy->ResetGrid();
        world->pool().Despawn(copy->gameObject());
    });
}

/// The non-empty runs of the anchor, in the order 1, 2, 3.
std::vector<const std::vector<int>*> Runs(const std::vector<int>& a, const std::vector<int>& b,
                                          const std::vector<int>& c) {
    std::vector<const std::vector<int>*> runs;
    for (const std::vector<int>* r : {&a, &b, &c})
        if (!r->empty()) runs.push_back(r);
    return runs;
}

}  // namespace

// The resumable handles run inside; the drop starts them through these entries with IsFailed already set.
void Grid::AutoMoveDownHandle(int countBlock) {
    if (gameObject()->activeInHierarchy()) {
        StartCoroutine(AutoMoveDownRoutine(countBlock));
    } else if (GameplayControl::instance) {
        GameplayControl::instance->ReleasePlayLock();  // nothing will move: never leave play locked
    }
}

void Grid::AutoMoveUpHandle(int countBlock) {
    if (gameObject()->activeInHierarchy()) {
        StartCoroutine(AutoMoveUpRoutine(countBlock));
    } else if (GameplayControl::instance) {
        GameplayControl::instance->ReleasePlayLock();
    }
}

namespace {

/// Lives in a handle while its copies fly. A handle that ends early (its board is put back in the pool
/// to be rebuilt) stops them, so no copy lands on a cell of the next board.
struct LandingGuard {
    eng::World* world;
    std::vector<eng::GameObject*> copies;
    LandingGuard(eng::World* w, std::vector<eng::GameObject*> c) : world(w), copies(std::move(c)) {}
    LandingGuard(const LandingGuard&) = delete;
    LandingGuard& operator=(const LandingGuard&) = delete;
    ~LandingGuard() {
        for (eng::GameObject* c : copies) world->tweens().Kill(c);  // landed ones have no tween left
    }
};

/// The common tail of both handles: the moves land, then play resumes.
void FinishShift(Grid& anchor) {
    // Copies due this very frame are landed now, so the tests below see the board as it ends up.
    for (eng::GameObject* c : anchor._shiftCopies)
        if (anchor.world().pool().IsSpawned(c)) anchor.world().tweens().Kill(c, true);
    anchor._shiftCopies.clear();
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    // A win or a loss begun while the board moved keeps play locked.
    gc->ReleasePlayLock();
    gc->CheckHaveStartBlockMatch();
    gc->CheckLose();
}

}  // namespace

eng::Routine Grid::AutoMoveDownRoutine(int countBlock) {
    // The clearing has to finish first.
    co_await eng::WaitForSeconds{static_cast<double>(_timeDelayDestroy) * countBlock};
    // Rows take precedence: a drop that cleared rows and columns shifts only the rows.
    if (!_listPositionBlockEndMove1.empty())
        MoveDown();
    else if (!_listPositionXBlockEndMove1.empty())
        MoveLeft();
    const LandingGuard guard(&world(), _shiftCopies);
    co_await eng::WaitForSeconds{_timeBlockMove};
    FinishShift(*this);
}

eng::Routine Grid::AutoMoveUpRoutine(int countBlock) {
    co_await eng::WaitForSeconds{static_cast<double>(_timeDelayDestroy) * countBlock};
    if (!_listPositionBlockEndMove1.empty())
        MoveUp();
    else if (!_listPositionXBlockEndMove1.empty())
        MoveRight();
    const LandingGuard guard(&world(), _shiftCopies);
    co_await eng::WaitForSeconds{_timeBlockMove};
    FinishShift(*this);
}

// Each move looks from the cell towards the gap, at most n cells on, and stops in front of the first
// filled cell. Only the filled flag counts: holes and unmovable filled items stop a cell, contents that
// never fill (blocked tiles, cakes, bricks, fruit, balloons) are moved over and replaced.

void Grid::MoveDown() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    for (const std::vector<int>* run :
         Runs(_listPositionBlockEndMove1, _listPositionBlockEndMove2, _listPositionBlockEndMove3)) {
        const int r0 = run->front(), n = static_cast<int>(run->size());
        for (int x = 0; x < gc->SizeMatrixX; ++x)
            for (int y = r0 - 1; y >= 0; --y) {
                Grid* from = gc->GridAt(x, y);
                if (!from || !IsMovable(from->TypeId)) continue;
                int t = y + n;
                for (int k = y + 1; k <= y + n; ++k) {
                    const Grid* g = gc->GridAt(x, k);
                    if (!g || g->haveBlockCell) {
                        t = k - 1;
                        break;
                    }
                }
                if (Grid* to = gc->GridAt(x, t)) MoveCell(*this, *gc, *from, *to, true);
            }
    }
}

void Grid::MoveUp() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    for (const std::vector<int>* run :
         Runs(_listPositionBlockEndMove1, _listPositionBlockEndMove2, _listPositionBlockEndMove3)) {
        const int r1 = run->back(), n = static_cast<int>(run->size());
        for (int x = 0; x < gc->SizeMatrixX; ++x)
            for (int y = r1 + 1; y < gc->SizeMatrixY; ++y) {
                Grid* from = gc->GridAt(x, y);
                if (!from || !IsMovable(from->TypeId)) continue;
                int t = y - n;
                for (int k = y - 1; k >= y - n; --k) {
                    const Grid* g = gc->GridAt(x, k);
                    if (!g || g->haveBlockCell) {
                        t = k + 1;
                        break;
                    }
                }
                if (Grid* to = gc->GridAt(x, t)) MoveCell(*this, *gc, *from, *to, true);
            }
    }
}

void Grid::MoveLeft() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    for (const std::vector<int>* run :
         Runs(_listPositionXBlockEndMove1, _listPositionXBlockEndMove2, _listPositionXBlockEndMove3)) {
        const int c0 = run->front(), n = static_cast<int>(run->size());
        for (int y = 0; y < gc->SizeMatrixY; ++y)
            for (int x = c0 - 1; x >= 0; --x) {
                Grid* from = gc->GridAt(x, y);
                if (!from || !IsMovable(from->TypeId)) continue;
                int t = x + n;
                for (int k = x + 1; k <= x + n; ++k) {
                    const Grid* g = gc->GridAt(k, y);
                    if (!g || g->haveBlockCell) {
                        t = k - 1;
                        break;
                    }
                }
                if (Grid* to = gc->GridAt(t, y)) MoveCell(*this, *gc, *from, *to, false);
            }
    }
}

void Grid::MoveRight() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    for (const std::vector<int>* run :
         Runs(_listPositionXBlockEndMove1, _listPositionXBlockEndMove2, _listPositionXBlockEndMove3)) {
        const int c1 = run->back(), n = static_cast<int>(run->size());
        for (int y = 0; y < gc->SizeMatrixY; ++y)
            for (int x = c1 + 1; x < gc->SizeMatrixX; ++x) {
                Grid* from = gc->GridAt(x, y);
                if (!from || !IsMovable(from->TypeId)) continue;
                int t = x - n;
                for (int k = x - 1; k >= x - n; --k) {
                    const Grid* g = gc->GridAt(k, y);
                    if (!g || g->haveBlockCell) {
                        t = k + 1;
                        break;
                    }
                }
                if (Grid* to = gc->GridAt(t, y)) MoveCell(*this, *gc, *from, *to, false);
            }
    }
}

}  // namespace game
