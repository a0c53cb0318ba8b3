// The booster bar.
#include "board/TopAdsbar.h"

#include "board/PlayServices.h"

namespace game {

// Keeps the shared pointer to the current bar: Awake takes it, and OnDestroy clears it only while
// it still points at this bar, so a bar registered later stays reachable.
TopAdsbar* TopAdsbar::instance = nullptr;

void TopAdsbar::Awake() {
    instance = this;
}
void TopAdsbar::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TopAdsbar::Init() {}
void TopAdsbar::SetTypeBooster(int) {}
void TopAdsbar::ActiveBooster() {
    PlayServices::NotYet("TopAdsbar.ActiveBooster");
}
void TopAdsbar::ButtonBooster() {}
void TopAdsbar::SetActionBooster() {}
void TopAdsbar::ResetBooster() {}

}  // namespace game
