// What clearing does to a cell's content: the block in full; the other items' entries wait for their
// mechanics.
#include "board/BlockColorDefine.h"
#include "board/GameplayControl.h"
#include "board/PlayServices.h"
#include "engine/World.h"
#include "items/Grid.h"

namespace game {

void Grid::ClearBlockNormal(float time, BlockColor color) {
    if (gameObject()->activeInHierarchy()) StartCoroutine(ClearCoroutineBlockNormal(time, color));
}

eng::Routine Grid::ClearCoroutineBlockNormal(float time, BlockColor color) {
    // The cell is free at once, so one clearing never handles it twice; it stays filled until it breaks.
    TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    // A piece may have landed here while the break was pending; that new block stays.
    if (TypeId != Code::Free) co_return;
    const std::string fx = BlockColorDefine::Instance()->GetBreakEffectByColor(color);
    if (!fx.empty())
        if (eng::GameObject* e = world().pool().Spawn(fx, gameObject()->position()))
            world().pool().Despawn(e, 2.f);
    haveBlockCell = false;
    SetShown(subRender, false);
    GameplayControl* gc = GameplayControl::instance;
    if (gc && gc->TransQuestBlock && gc->TransQuestBlock->activeInHierarchy() &&
        gc->QuestBlock < gc->MapAt(gc->Level).CountQuestBlock) {
        ++gc->QuestBlock;
        gc->CheckWin();
        PlayServices::NotYet("UITopControl.UpdateQuestController");
    }
}

// The items of Challenge levels. Their clearing comes with the item mechanics; until then a
// cleared item stays as it is, and the first use of each is logged once.
void Grid::ClearItemBoxIron(float) {
    PlayServices::NotYet("ClearItemBoxIron");
}
void Grid::ClearItemBlockTime(float) {
    PlayServices::NotYet("ClearItemBlockTime");
}
void Grid::ClearItemTimeBombIce(float) {
    PlayServices::NotYet("ClearItemTimeBombIce");
}
void Grid::ClearItemEmptyBall(float) {
    PlayServices::NotYet("ClearItemEmptyBall");
}
void Grid::ClearItemBombToxic(float) {
    PlayServices::NotYet("ClearItemBombToxic");
}
void Grid::ClearItemBoxRandom(float) {
    PlayServices::NotYet("ClearItemBoxRandom");
}
void Grid::ClearItemBubble(float) {
    PlayServices::NotYet("ClearItemBubble");
}
void Grid::ClearItemGhost(float) {
    PlayServices::NotYet("ClearItemGhost");
}
void Grid::ClearItemTileSpawnBb(float) {
    PlayServices::NotYet("ClearItemTileSpawnBb");
}
void Grid::ClearItemTileSpawnChocolate(float) {
    PlayServices::NotYet("ClearItemTileSpawnChocolate");
}
void Grid::ClearItemTileSpawnIronBox(float) {
    PlayServices::NotYet("ClearItemTileSpawnIronBox");
}
void Grid::ClearItemBoxCotton(float) {
    PlayServices::NotYet("ClearItemBoxCotton");
}
void Grid::ClearItemBoomSupport1(float) {
    PlayServices::NotYet("ClearItemBoomSupport1");
}
void Grid::ClearItemBoomSupportAutoSpawn1(float) {
    PlayServices::NotYet("ClearItemBoomSupportAutoSpawn1");
}
void Grid::ClearItemBoomSupport2(float) {
    PlayServices::NotYet("ClearItemBoomSupport2");
}
void Grid::ClearItemBoomSupportAutoSpawn2(float) {
    PlayServices::NotYet("ClearItemBoomSupportAutoSpawn2");
}
void Grid::ClearItemIceSpread(float) {
    PlayServices::NotYet("ClearItemIceSpread");
}
void Grid::ClearItemBubbleBig(float) {
    PlayServices::NotYet("ClearItemBubbleBig");
}
void Grid::ClearItemCakeCream(float) {
    PlayServices::NotYet("ClearItemCakeCream");
}
void Grid::ClearItemRocket(float) {
    PlayServices::NotYet("ClearItemRocket");
}
void Grid::ClearItemThreeRocket(float) {
    PlayServices::NotYet("ClearItemThreeRocket");
}
void Grid::ClearItemRocketToxic(float) {
    PlayServices::NotYet("ClearItemRocketToxic");
}
void Grid::ClearItemBrick(float) {
    PlayServices::NotYet("ClearItemBrick");
}
void Grid::ClearItemBoxRed(float) {
    PlayServices::NotYet("ClearItemBoxRed");
}
void Grid::ClearItemBoxYellow(float) {
    PlayServices::NotYet("ClearItemBoxYellow");
}
void Grid::ClearItemBoxBlue(float) {
    PlayServices::NotYet("ClearItemBoxBlue");
}

}  // namespace game
