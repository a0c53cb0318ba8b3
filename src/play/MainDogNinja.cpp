// The bomb booster's character: on its strike, the cue, a pending booster action and the bar's reset.
#include "play/MainDogNinja.h"

#include "engine/SkeletonAnim.h"
#include "play/GameplayControl.h"
#include "play/PlayServices.h"
#include "play/TopAdsbar.h"

namespace game {

void MainDogNinja::Start() {
    if (auto* anim = gameObject()->GetComponent<eng::SkeletonAnim>())
        anim->onEvent = [this](eng::TrackEntry&, const std::string& name) { OnAnimationEvent(name); };
}

void MainDogNinja::OnAnimationEvent(const std::string& eventName) {
    if (eventName != Event) return;  // the leaving event does nothing
    PlayServices::PlaySound("NinjaBooster");
    if (GameplayControl* gc = GameplayControl::instance; gc && gc->ActiveBooster.Count() > 0)
        gc->ActiveBooster.Invoke();
    if (TopAdsbar::instance) TopAdsbar::instance->ResetBooster();
}

}  // namespace game
