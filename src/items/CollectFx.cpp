// First cut of the collection effects: each returns to the pool at once.
#include "items/CollectFx.h"

#include "engine/World.h"

namespace game {

// These entry points share one pattern: each hands the component's own game object to the world's
// pool with a delay of zero and leaves its arguments unread. The Credit methods of Grid spawn an
// effect, fetch its component and call Init as their last step. From that call on the object
// belongs to the pool again, so a caller must not keep using the component pointer. The two
// GetAngle functions stand apart, as they return a number and touch no object.
void FxBubble::Init(int skinDog) {
    (void)skinDog;
    world().pool().Despawn(gameObject(), 0.f);
}
void FxBubble::InitTutorial(int skinDog) {
    (void)skinDog;
    world().pool().Despawn(gameObject(), 0.f);
}
void FxBlock::Init(BlockColor color) {
    (void)color;
    world().pool().Despawn(gameObject(), 0.f);
}
void FxIronBox::Init(BlockColor color) {
    (void)color;
    world().pool().Despawn(gameObject(), 0.f);
}
void FxGhost::Init() {
    world().pool().Despawn(gameObject(), 0.f);
}
// Overload for a coordinate pair; Grid::CreditGhost uses the one without arguments. Both end the
// same way.
void FxGhost::Init(int x, int y) {
    (void)x;
    (void)y;
    world().pool().Despawn(gameObject(), 0.f);
}
void FxIce::Init() {
    world().pool().Despawn(gameObject(), 0.f);
}
void FxBubbleBig::Init() {
    world().pool().Despawn(gameObject(), 0.f);
}
void FxBubbleBig::InitTips() {
    world().pool().Despawn(gameObject(), 0.f);
}
void FxCakeCream::Init() {
    world().pool().Despawn(gameObject(), 0.f);
}
void FxCakeCream::InitTips() {
    world().pool().Despawn(gameObject(), 0.f);
}
void FxFruitWaterMelon::Init() {
    world().pool().Despawn(gameObject(), 0.f);
}
void FxFruitWaterMelon::InitTutorial() {
    world().pool().Despawn(gameObject(), 0.f);
}
void FxChainIron::Init(BlockColor color) {
    (void)color;
    world().pool().Despawn(gameObject(), 0.f);
}
void FxBrick::Init() {
    world().pool().Despawn(gameObject(), 0.f);
}
void FxBoxRed::Init() {
    world().pool().Despawn(gameObject(), 0.f);
}
void FxBoxYellow::Init() {
    world().pool().Despawn(gameObject(), 0.f);
}
void FxBoxBlue::Init() {
    world().pool().Despawn(gameObject(), 0.f);
}
void FxBalloon::Init() {
    world().pool().Despawn(gameObject(), 0.f);
}
void FxBalloon::InitTutorial() {
    world().pool().Despawn(gameObject(), 0.f);
}
void FxBalloonTips::Init(eng::Vec3 poss) {
    (void)poss;
    world().pool().Despawn(gameObject(), 0.f);
}
void FxRocket::Init() {
    world().pool().Despawn(gameObject(), 0.f);
}
// Only the rocket's own object is despawned; bubbleBig is neither read nor released, so it stays
// with the caller.
void FxRocket::InitTipLoading(eng::GameObject* bubbleBig) {
    (void)bubbleBig;
    world().pool().Despawn(gameObject(), 0.f);
}
void FxRocketToxic::Init() {
    world().pool().Despawn(gameObject(), 0.f);
}
void FxRocketToxic::InitTipLoading(eng::GameObject* bubbleBig) {
    (void)bubbleBig;
    world().pool().Despawn(gameObject(), 0.f);
}
// Takes no delay, so any waiting has to be over before this call.
void AutoDespawn::AutoDestroy() {
    world().pool().Despawn(gameObject(), 0.f);
}
// The result is 0 for every input, and t is not dereferenced, so null is accepted.
float FxRocket::GetAngle(const eng::GameObject* t, eng::Vec3 target) {
    (void)t;
    (void)target;
    return 0.f;
}
// Forwards to FxRocket so both rockets share one rule; a change there changes this result too.
float FxRocketToxic::GetAngle(const eng::GameObject* t, eng::Vec3 target) {
    return FxRocket::GetAngle(t, target);
}

}  // namespace game
