// The victory panel: the character cheers once when the panel opens, then idles.
#include "screens/PanelVictoryControl.h"

#include "engine/Animator.h"
#include "engine/SkeletonAnim.h"

namespace game {

void PanelVictoryControl::OnEnable() {
    if (CharVictory) {
        CharVictory->SetAnimation(0, Finish, false);
        CharVictory->AddAnimation(0, Idle, true, 0);
    }
    if (CharVictoryPicture && CharVictoryPicture->HasState(Finish)) {
        CharVictoryPicture->Play(Finish);
        // The picture's animator has no queue: the idle follows the cheer's length.
        const eng::AnimatorController* c = CharVictoryPicture->controller.get();
        const eng::AnimState* s = c ? c->FindState(Finish) : nullptr;
        CancelInvoke("VictoryIdle");
        Invoke("VictoryIdle", s ? s->length : 0.f, [this] {
            if (CharVictoryPicture && CharVictoryPicture->HasState(Idle)) CharVictoryPicture->Play(Idle);
        });
    }
}

}  // namespace game
