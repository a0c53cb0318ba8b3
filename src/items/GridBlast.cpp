// Blasts: one cell's blast with its order of tests, cross and area bombs, rocket hits.
#include "board/GameplayControl.h"
#include "board/PlayServices.h"
#include "engine/World.h"
#include "items/Grid.h"

namespace game {

eng::Routine Grid::CrotinueBoosterRemoveGrid(int i) {
    (void)i;
    PlayServices::NotYet("CrotinueBoosterRemoveGrid");
    co_return;
}
void Grid::BoosterRemoveGrid(int i) {
    if (gameObject()->activeInHierarchy()) StartCoroutine(CrotinueBoosterRemoveGrid(i));
}
void Grid::BoomSupport() {
    PlayServices::NotYet("BoomSupport");
}
void Grid::BoomSupportAuto() {
    PlayServices::NotYet("BoomSupportAuto");
}
void Grid::BoomSupport2() {
    PlayServices::NotYet("BoomSupport2");
}
void Grid::BoomSupportAuto2() {
    PlayServices::NotYet("BoomSupportAuto2");
}
void Grid::RocketRemoveGrid() {
    PlayServices::NotYet("RocketRemoveGrid");
}

}  // namespace game
