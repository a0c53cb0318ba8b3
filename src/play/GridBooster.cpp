// The board boosters on a cell: the finger lifted on it, the bomb's cross and the TNT's square.
#include <algorithm>
#include <string>

#include "engine/Collider.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "play/TopAdsbar.h"

namespace game {
namespace {

/// A booster effect from the pool at the cell (none when the scene has no such template).
void SpawnBoosterFx(const Grid& g, const std::string& templ) {
    if (templ.empty() || !g.world().pool().HasTemplate(templ)) return;
    g.world().pool().Spawn(templ, g.gameObject()->position());
}

/// The blast of (x, y) after `step` steps, when the cell lies on the board.
void BlastAt(const GameplayControl& gc, int x, int y, int step) {
    if (Grid* g = gc.GridAt(x, y)) g->BoosterRemoveGrid(step);
}

}  // namespace

void Grid::EnsureFingerCollider() {
    if (!gameObject()->GetComponent<eng::Collider2D>())
        gameObject()->AddComponent<eng::BoxCollider2D>()->size = {1, 1};
}

void Grid::OnMouseUp() {
    if (GameplayControl* gc = GameplayControl::instance; gc && TypeId != Code::Hole) gc->OnCellTouchUp(*this);
}

void Grid::StrikeWithArmedBooster() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    if (PlayServices::IsShowingTutorial()) {
        PlayServices::TutorialCountUp();
        if (TopAdsbar* bar = TopAdsbar::instance; bar && bar->HandTutorial)
            bar->HandTutorial->SetActive(false);
    }
    Grid* self = this;
    gc->ActiveBooster.Clear();
    if (gc->IsBoosterBomb) {
        gc->IsBoosterBomb = false;
        gc->ActiveBooster.Add([self, gc] {
            self->BoosterHandleBomb();
            gc->CheckHaveStartBlockMatch();
            gc->CheckLose();
        });
    } else {
        gc->IsBoosterTnt = false;
        gc->ActiveBooster.Add([self, gc] {
            self->BoosterHandleTnt(2);
            gc->CheckHaveStartBlockMatch();
            gc->CheckLose();
        });
    }
    gc->ActiveBooster.Invoke();
    if (TopAdsbar::instance) {
        TopAdsbar::instance->ResetBooster();
    } else {
        // No bar in this scene: still give play back.
        gc->ActiveBooster.Clear();
        gc->ReleasePlayLock();
    }
}

void Grid::BoosterHandleBomb() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    gc->ListIdGridCakeBooster.clear();
    PlayServices::PlaySound("NinjaBooster");
    if (const BlockColorDefine* reg = BlockColorDefine::Instance()) SpawnBoosterFx(*this, reg->FxBoosterBomb);
    BoosterRemoveGrid(0);
    for (int i = 1; i < gc->SizeMatrixY; ++i) {
        BlastAt(*gc, X, Y + i, i);
        BlastAt(*gc, X, Y - i, i);
    }
    for (int i = 1; i < gc->SizeMatrixX; ++i) {
        BlastAt(*gc, X + i, Y, i);
        BlastAt(*gc, X - i, Y, i);
    }
    // The tray is re-tested once the farthest cell has gone.
    if (gameObject()->activeInHierarchy())
        StartCoroutine(CheckHaveStartBlockMatch(
            _timeDelayDestroy * static_cast<float>(std::max(gc->SizeMatrixX, gc->SizeMatrixY))));
}

void Grid::BoosterHandleTnt(int type) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    const int r = std::max(0, type - 1);
    gc->ListIdGridCakeBooster.clear();
    PlayServices::PlaySound("BombBooster");
    if (const BlockColorDefine* reg = BlockColorDefine::Instance()) SpawnBoosterFx(*this, reg->FxBoosterTnt);
    for (int e = 0; e <= r; ++e)
        for (int i = 0; i <= r; ++i) {
            BlastAt(*gc, X - e, Y + i, e);
            if (i > 0) BlastAt(*gc, X - e, Y - i, e);
            if (e > 0) {
                BlastAt(*gc, X + e, Y + i, e);
                if (i > 0) BlastAt(*gc, X + e, Y - i, e);
            }
        }
    if (gameObject()->activeInHierarchy()) StartCoroutine(CheckHaveStartBlockMatch(_timeDelayDestroy * 3.f));
}

}  // namespace game
