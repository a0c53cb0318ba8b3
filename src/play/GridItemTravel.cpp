// Items that travel by themselves: a watermelon falls and a balloon rises over free cells, and each is
// collected on its exit cell.
#include <memory>

#include "engine/Tween.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/CollectFx.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"

namespace game {

void Grid::Update() {
    if (IsShown(FruitWaterMelon)) MoveTravellingItem(false);
    if (IsShown(Balloon)) MoveTravellingItem(true);
}

bool Grid::MoveTravellingItem(bool up) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return false;
    const int step = up ? -1 : 1;
    Grid* target = nullptr;
    for (Grid* c = gc->GridAt(X, Y + step); c && c->TypeId == Code::Free; c = gc->GridAt(X, c->Y + step))
        target = c;
    if (!target) return false;

    const BlockColorDefine* reg = BlockColorDefine::Instance();
    eng::GameObject* moving = SpawnFx(up ? reg->FxBalloon : reg->FxFruitWaterMelon);
    ResetGridSpawnItem();
    // Reserved at once, so no piece lands where the item is heading.
    target->TypeId = up ? Code::Balloon : Code::WaterMelon;

    const std::weak_ptr<int> alive = target->alive_;
    auto arrive = [target, moving, up, alive] {
        if (alive.expired()) return;
        GameplayControl* g = GameplayControl::instance;
        eng::Pool& pool = target->world().pool();
        const bool exit = up ? target->DestroyItemFly : target->DestroyItemFall;
        if (exit) {
            if (g) --(up ? g->CountSpawnBalloon : g->CountSpawnWaterMelon);
            target->TypeId = Code::Free;
            // The collection flight credits the quest when it starts.
            if (!moving) return;
            if (up) {
                if (FxBalloon* fx = moving->GetComponent<FxBalloon>())
                    fx->Init();
                else
                    pool.Despawn(moving);
            } else if (FxFruitWaterMelon* fx = moving->GetComponent<FxFruitWaterMelon>()) {
                fx->Init();
            } else {
                pool.Despawn(moving);
            }
            return;
        }
        target->haveBlockCell = false;
        SetShown(up ? target->Balloon : target->FruitWaterMelon, true);
        if (moving) pool.Despawn(moving);
    };
    if (moving) {
        world()
            .tweens()
            .DOMoveY(moving, target->gameObject()->position().y, _timeBlockMove)
            .SetEase(eng::Ease::InCubic)
            .OnComplete(arrive);
    } else {
        target->Invoke("TravellingItemArrives", _timeBlockMove, arrive);
    }
    return true;
}

}  // namespace game
