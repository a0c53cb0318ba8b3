// The no-ad notice: shown by the booster bar, gone when its animation ends.
#include "screens/NotWifiNotification.h"

#include "engine/Animator.h"

namespace game {

void NotWifiNotification::Awake() {
    RegisterHandler("DeActive", [this] { DeActive(); });
}

void NotWifiNotification::OnEnable() {
    // The animation's end event hides the notice; without one a timer does.
    const eng::Animator* a = gameObject()->GetComponent<eng::Animator>();
    if (!a || !a->controller) Invoke("DeActive", fallbackSeconds, [this] { DeActive(); });
}

void NotWifiNotification::DeActive() {
    CancelInvoke("DeActive");
    gameObject()->SetActive(false);
}

}  // namespace game
