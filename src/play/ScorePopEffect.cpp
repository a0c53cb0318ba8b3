// "+N" popup: a quick overshooting pop, a rise, then a fade.
#include "play/ScorePopEffect.h"

#include "engine/Renderers.h"
#include "engine/World.h"

namespace game {

void ScorePopEffect::OnEnable() {
    eng::GameObject* g = gameObject();
    eng::TweenManager& tw = world().tweens();
    tw.Kill(g);
    if (auto* t = g->GetComponent<eng::TextMesh>()) t->color.a = 1;
    g->localScale = {0.4f, 0.4f, 1};
    tw.DOScale(g, eng::Vec3{1, 1, 1}, 0.18f).SetEase(eng::Ease::OutQuad);
    tw.DOMoveY(g, g->position().y + rise, duration).SetEase(eng::Ease::OutQuad);
    tw.DOFade(g, 0, duration * 0.4f).SetDelay(duration * 0.6f).SetEase(eng::Ease::Linear);
}

}  // namespace game
