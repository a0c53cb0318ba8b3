// "+N" popup: a quick overshooting pop, a rise, then a fade.
#include "play/ScorePopEffect.h"

#include "engine/GameObject.h"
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

void ScorePopEffect::Pop(eng::World& world, const char* objectName, const std::string& text, eng::Vec3 at,
                         float seconds) {
    eng::GameObject* g = world.FindObject(objectName, true);
    auto* t = g ? g->GetComponent<eng::TextMesh>() : nullptr;
    if (!t) return;
    t->text = text;
    if (auto* fx = g->GetComponent<ScorePopEffect>()) fx->duration = seconds;
    g->SetPosition({at.x, at.y, g->position().z});
    // Switching it off and on starts the pop again, also while an earlier one still rises.
    g->SetActive(false);
    g->SetActive(true);
}

}  // namespace game
