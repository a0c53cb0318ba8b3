// Builders for rectangles, pictures, texts, buttons, dims and the screens' animator controllers.
#include "screens/UiKit.h"

#include <algorithm>

#include "data/AssetPath.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "screens/TextOutline.h"

namespace game::UiKit {

// Builds the screens' interface objects in code. Node and Fill each create an object with a
// rectangle, and the picture, text, button and dim builders add their component to such an object
// and return it for further setup. OutlinedLabel makes two labels in a fixed order, since the
// later one draws on top. Controller loads the animator table on its first call and keeps it for
// the rest of the run; AddAnimator takes its controllers from there.
eng::GameObject* Node(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 pos,
                      eng::Vec2 size, eng::Vec2 anchor) {
    eng::GameObject* g = w.CreateObject(name, parent);
    auto* rt = g->AddComponent<eng::RectTransform>();
    // With both anchors on one point, the size is sizeDelta itself and does not stretch with the
    // parent. Anchor {0, 1} puts the rectangle's own top-left corner at pos from the parent's
    // top-left corner.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return g;
}

eng::GameObject* Fill(eng::World& w, const std::string& name, eng::GameObject* parent, float left,
                      float bottom, float right, float top) {
    eng::GameObject* g = w.CreateObject(name, parent);
    g->AddComponent<eng::RectTransform>()->Stretch(left, bottom, right, top);
    return g;
}

eng::Image* Picture(eng::World& w, const std::string& name, eng::GameObject* parent,
                    const std::string& sprite, eng::Vec2 pos, eng::Vec2 size, eng::Vec2 anchor) {
    auto* img = Node(w, name, parent, pos, size, anchor)->AddComponent<eng::Image>();
    img->sprite = sprite;
    img->raycastTarget = false;
    img->preserveAspect = true;
    return img;
}

eng::Text* Label(eng::World& w, const std::string& name, eng::GameObject* parent, const std::string& text,
                 float fontSize, unsigned rgb, eng::Vec2 pos, eng::Vec2 size, eng::Vec2 anchor) {
    auto* t = Node(w, name, parent, pos, size, anchor)->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = eng::Color::Hex(rgb);
    return t;
}

eng::Text* OutlinedLabel(eng::World& w, const std::string& name, eng::GameObject* parent,
                         const std::string& text, float fontSize, unsigned rgb, eng::Vec2 pos, eng::Vec2 size,
                         eng::Text** outline, eng::Vec2 anchor) {
    // The copy is made first so it draws underneath.
    const float drop = std::max(3.f, fontSize * 0.06f);
    // The drop is 6% of the font size but at least 3 units: size 40 gives 3 (not 2.4), size 100
    // gives 6.
    eng::Text* shadow =
        Label(w, name + "OutLine", parent, text, fontSize, kInk, {pos.x, pos.y - drop}, size, anchor);
    shadow->color.a = 0.85f;
    if (outline) *outline = shadow;
    eng::Text* label = Label(w, name, parent, text, fontSize, rgb, pos, size, anchor);
    label->gameObject()->AddComponent<TextOutline>()->copy = shadow;
    return label;
}

eng::Button* MakeButton(eng::World& w, const std::string& name, const std::string& handler,
                        eng::GameObject* parent, const std::string& sprite, eng::Vec2 pos, eng::Vec2 size,
                        std::function<void()> onClick, eng::Vec2 anchor) {
    eng::GameObject* g = Node(w, name, parent, pos, size, anchor);
    auto* img = g->AddComponent<eng::Image>();
    img->sprite = sprite;
    img->preserveAspect = true;
    // Without a sprite the image is still added but coloured clear, so the button keeps its
    // rectangle and shows nothing.
    if (sprite.empty()) img->color = eng::Color::Clear();
    auto* b = g->AddComponent<eng::Button>();
    b->handlerName = handler;
    // An empty std::function must not be added, because calling one throws.
    if (onClick) b->AddListener(std::move(onClick));
    return b;
}

eng::Vec2 CaptionBox(eng::Vec2 buttonSize) {
    // A pill's ends are round: a quarter of its height at each end holds no letters.
    const float inset = std::max(20.f, buttonSize.y * 0.25f);
    // A 400 by 120 button has an inset of 30 and gives a box of 340 by 86.4. A tiny 40 by 60 one
    // would be left with no width, so the floor of 10 applies.
    return {std::max(10.f, buttonSize.x - 2 * inset), buttonSize.y * 0.72f};
}

void FitOneLine(eng::GameObject* obj, float minScale) {
    if (!obj) return;
    if (auto* t = obj->GetComponent<eng::Text>()) {
        t->fit = eng::TextFit::Shrink;
        // The floor is taken from the font size at this moment, so set the size before calling: 40
        // with a minScale of 0.6 may shrink to 24. Each text below gets its floor from its own
        // size.
        t->minFontSize = t->fontSize * minScale;
    }
    for (eng::GameObject* ch : obj->children()) FitOneLine(ch, minScale);
}

eng::Image* Dim(eng::World& w, eng::GameObject* parent, float alpha) {
    // Negative margins push each edge 40 units beyond the parent, so no strip at the border stays
    // uncovered.
    eng::GameObject* g = Fill(w, "Dim", parent, -40, -40, -40, -40);
    auto* img = g->AddComponent<eng::Image>();
    img->sprite = "dim";
    img->color = {0.03f, 0.01f, 0.10f, alpha};
    img->raycastTarget = true;
    return img;
}

std::shared_ptr<const eng::AnimatorController> Controller(const std::string& name) {
    // Read-only asset data: one parse serves every world of the run.
    static const eng::AnimatorControllerMap controllers =
        eng::LoadAnimatorControllers(AssetPath("anims/screens.json"));
    auto it = controllers.find(name);
    return it == controllers.end() ? nullptr : it->second;
}

eng::Animator* AddAnimator(eng::GameObject* obj, const std::string& controller) {
    auto* a = obj->AddComponent<eng::Animator>();
    a->controller = Controller(controller);
    if (!a->controller) eng::Log::Warning("no animator controller '" + controller + "' for " + obj->name);
    return a;
}

}  // namespace game::UiKit
