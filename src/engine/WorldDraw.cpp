// The world's UI layout, finger dispatch (UI first, then colliders) and draw-list building.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/SpriteCatalog.h"
#include "engine/TextMetrics.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace eng {
namespace {

// Places UI rects, turns finger events into calls on components and builds the sorted list of draw
// commands. LayoutUi fits each root canvas to the camera, then LayoutChildren walks down from it,
// handing each level the size and pivot of the rect above. BuildDrawList runs that layout before
// it reads any position, and a DrawListBuilder gathers scene and UI commands and sorts them. Hit
// testing reads the same rects and transforms, so it depends on a layout having run. ProcessInput
// remembers a press between calls as object ids in `input`.
Canvas* CanvasOf(const GameObject* g) {
    // The search starts at `g` itself, so an object that carries a Canvas counts as inside it. To
    // ask whether a canvas is nested, callers pass its parent instead.
    for (const GameObject* p = g; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace

// Places the rects under `parent`; `laid` (when given) collects them and every object reached is stamped.
void World::LayoutChildren(GameObject* parent, Vec2 parentSize, Vec2 parentPivot,
                           std::vector<RectTransform*>* laid) {
    for (GameObject* ch : parent->children()) {
        // An object without a RectTransform passes its parent's size on, and its children treat
        // its position as the centre of that area.
        Vec2 size = parentSize;
        Vec2 pivot{0.5f, 0.5f};
        if (laid) ch->uiStamp_ = layoutStamp_;
        if (auto* rt = ch->GetComponent<RectTransform>()) {
            // Coordinates here start at the parent's pivot, so `pmin` is the parent's lower
            // corner. With a 200x100 parent and pivot (0.5, 0.5) it is (-100, -50); both anchors
            // at (1, 1) then give a reference point of (100, 50), and an anchored position of
            // (-10, -10) puts the object at (90, 40).
            const Vec2 pmin{-parentPivot.x * parentSize.x, -parentPivot.y * parentSize.y};
            const Vec2 amin{pmin.x + rt->anchorMin.x * parentSize.x, pmin.y + rt->anchorMin.y * parentSize.y};
            const Vec2 amax{pmin.x + rt->anchorMax.x * parentSize.x, pmin.y + rt->anchorMax.y * parentSize.y};
            // When the anchors are apart, the rect's own pivot picks the point between them: pivot
            // x 0 takes the lower anchor, 1 the upper one.
            const Vec2 ref{amin.x + (amax.x - amin.x) * rt->pivot.x,
                           amin.y + (amax.y - amin.y) * rt->pivot.y};
            // A pending position replaces the local one and is used once. A rect laid out for the
            // first time without one stays where it is, and its anchored position follows from
            // that.
            if (rt->hasPendingAnchored) {
                ch->localPosition.x = ref.x + rt->pendingAnchored.x;
                ch->localPosition.y = ref.y + rt->pendingAnchored.y;
                rt->hasPendingAnchored = false;
            } else if (rt->laidOut && !(ref == rt->anchorRef)) {
                // Parent resized: keep the anchored position, move the object.
                ch->localPosition.x += ref.x - rt->anchorRef.x;
                ch->localPosition.y += ref.y - rt->anchorRef.y;
            }
            // The parent size must be stored before RectSize is called below, because RectSize
            // computes from it; the children would otherwise be placed in a rect of the old size.
            rt->anchorRef = ref;
            rt->parentSize = parentSize;
            rt->laidOut = true;
            rt->laidAnchorMin = rt->anchorMin;
            rt->laidAnchorMax = rt->anchorMax;
            rt->laidPivot = rt->pivot;
            rt->laidSizeDelta = rt->sizeDelta;
            if (laid) laid->push_back(rt);
            size = rt->RectSize();
            pivot = rt->pivot;
        }
        LayoutChildren(ch, size, pivot, laid);
    }
}

// ---------------------------------------------------------------- RectTransform, Button

Vec2 RectTransform::anchoredPosition() const {
    // Before the first layout there is no reference point to subtract, so the stored wish is the
    // answer.
    if (!laidOut) return pendingAnchored;
    return {gameObject()->localPosition.x - anchorRef.x, gameObject()->localPosition.y - anchorRef.y};
}

// Before the first layout the position is only stored, and LayoutChildren applies it. Afterwards
// the object moves at once, measured from the reference point of the last layout; z is left alone.
void RectTransform::SetAnchoredPosition(Vec2 p) {
    if (!laidOut || hasPendingAnchored) {
        pendingAnchored = p;
        hasPendingAnchored = true;
        return;
    }
    gameObject()->localPosition.x = anchorRef.x + p.x;
    gameObject()->localPosition.y = anchorRef.y + p.y;
}

// The anchors contribute a share of the parent and sizeDelta is added to it. With equal anchors
// the size is just sizeDelta; with anchors 0 and 1 in a parent 200 wide, a sizeDelta of -40 gives
// 160. The parent size is the one from the last layout, so a later change above shows only after
// the next one.
Vec2 RectTransform::RectSize() const {
    return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
}

// Fills the parent less the four insets. With left 10, right 30 and a parent 200 wide, the width
// is 160 and the centre moves by -10, so the rect runs from -90 to 70 inside -100 to 100, which
// leaves gaps of 10 and 30.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    // On a rect already laid out this still measures from the old reference point. The next layout
    // adds the difference between the new and old points, so the insets hold once it has run.
    SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

// `interactable` is tested once, so a handler that switches the button off does not stop the
// remaining handlers of the same click.
void Button::Click() {
    if (!interactable) return;
    auto handlers = onClick;  // a handler may rebuild the list
    for (auto& h : handlers)
        if (h) h();
}

// ---------------------------------------------------------------- layout

// Canvases follow the camera every frame. Their rects are placed again only when the layout could come
// out different: the screen or a canvas size changed, a rect or canvas came or went, an object moved into,
// out of or within a canvas, or a rect that was laid out has new anchors, pivot, size or a pending position
// (its fields are plain, so they are compared with the ones the last layout used).
void World::LayoutUi() {
    // The list holds plain pointers, so a rect that goes away must have set `layoutDirty_` before
    // this runs. With the flag set the list is not read, and it is cleared and filled again below.
    if (!layoutDirty_)
        for (const RectTransform* rt : laidRects_)
            if (rt->ChangedSinceLayout()) {
                layoutDirty_ = true;
                break;
            }
    const bool all = layoutDirty_;
    if (all) {
        // A new number for each full pass tells the objects reached now from those that were
        // reached only in an earlier one.
        ++layoutStamp_;
        laidRects_.clear();
    }
    const float ppu = camera.PixelsPerUnit();
    canvases_.ForEach([&](Component* c) {
        auto* cv = static_cast<Canvas*>(c);
        GameObject* g = cv->gameObject();
        // LayoutChildren of the outer canvas places it like any other child, so its size and scale
        // factor are not written here.
        if (g->parent() && CanvasOf(g->parent())) return;  // nested canvas
        const float sw = static_cast<float>(camera.screenWidth), sh = static_cast<float>(camera.screenHeight);
        // Blending logarithms makes doubling and halving weigh the same. With a reference of
        // 800x600 on a 1600x600 screen, `lw` is 1 and `lh` is 0: match 0 gives scale 2, match 1
        // gives 1, and 0.5 gives about 1.41, a canvas of about 1131x424 units. The lower bound of
        // 1 keeps a zero reference size from dividing.
        const float lw = std::log2(sw / std::max(1.f, cv->referenceResolution.x));
        const float lh = std::log2(sh / std::max(1.f, cv->referenceResolution.y));
        const float scale = std::pow(2.f, lw + (lh - lw) * Clamp01(cv->matchWidthOrHeight));
        const Vec2 size{sw / scale, sh / scale};
        // Must be compared before `cv->size` is overwritten below.
        const bool resized = !(size == cv->size);
        cv->scaleFactor = scale;
        cv->size = size;
        g->localPosition = {camera.position.x, camera.position.y, 0};
        // With scale 2 and 100 pixels per world unit this is 0.02, so 50 canvas units make one
        // world unit, which is 100 pixels.
        const float unit = scale / ppu;  // world units per canvas unit
        g->localScale = {unit, unit, 1};
        g->localRotation = 0;
        // LayoutChildren stamps only what lies below the object it is given, so the root is
        // stamped here.
        if (all) g->uiStamp_ = layoutStamp_;
        // A canvas that merely changed size still holds the same rects, so it is placed without
        // the list; passing it would add them a second time.
        if (all || resized) LayoutChildren(g, cv->size, {0.5f, 0.5f}, all ? &laidRects_ : nullptr);
    });
    layoutDirty_ = false;
}

// ---------------------------------------------------------------- input

Rect World::UiScreenRect(const GameObject* g) const {
    // A null object, or one without a rect, gives an empty Rect.
    auto* rt = g ? g->GetComponent<RectTransform>() : nullptr;
    if (!rt) return {};
    const Vec2 size = rt->RectSize();
    const Vec3 s = g->lossyScale();
    const float ppu = camera.PixelsPerUnit();
    // Steps from the pivot to the middle of the rect: pivot (0, 0) and size 100x40 give (50, 20),
    // and a centred pivot gives zero.
    const Vec2 centreLocal{(0.5f - rt->pivot.x) * size.x, (0.5f - rt->pivot.y) * size.y};
    const Vec2 c = camera.WorldToScreenPoint(g->LocalToWorld().Apply(centreLocal));
    // Mirrored objects have a negative scale, hence the absolute values. Rotation does not enter
    // the width and height, so the box stays upright around the centre.
    const float w = std::fabs(size.x * s.x * ppu), h = std::fabs(size.y * s.y * ppu);
    return {c.x - w / 2, c.y - h / 2, w, h};
}

// Finds the topmost UI element under a screen point, or null. Candidates get rising numbers as the
// tree is walked, parents before children, so among equal canvas orders a child beats its parent
// and a later sibling an earlier one.
GameObject* World::HitTestUi(Vec2 screen) const {
    struct Cand {
        int order;
        uint64_t seq;
        GameObject* g;
    };
    std::vector<Cand> cands;
    uint64_t seq = 0;
    std::function<void(GameObject*, int)> walk = [&](GameObject* g, int order) {
        // An inactive object hides its whole subtree from the press.
        if (!g->activeSelf()) return;
        auto* img = g->GetComponent<Image>();
        auto* btn = g->GetComponent<Button>();
        auto* rt = g->GetComponent<RectTransform>();
        // An Image takes presses only with `raycastTarget` on, while an enabled Button takes them
        // over its whole rect even without an image.
        if (rt && ((img && img->isActiveAndEnabled() && img->raycastTarget) ||
                   (btn && btn->isActiveAndEnabled()))) {
            const Vec2 size = rt->RectSize();
            const Vec3 s = g->lossyScale();
            const float ppu = camera.PixelsPerUnit();
            const Vec2 centreLocal{(0.5f - rt->pivot.x) * size.x, (0.5f - rt->pivot.y) * size.y};
            const Vec2 parentSpace = g->LocalToWorld().Apply(centreLocal);
            const Vec2 c = camera.WorldToScreenPoint(parentSpace);
            const float w = std::fabs(size.x * s.x * ppu), h = std::fabs(size.y * s.y * ppu);
            if (Rect{c.x - w / 2, c.y - h / 2, w, h}.Contains(screen)) cands.push_back({order, ++seq, g});
        } else {
            ++seq;
        }
        for (GameObject* ch : g->children()) walk(ch, order);
    };
    canvases_.ForEach([&](Component* c) {
        auto* cv = static_cast<Canvas*>(c);
        if (cv->isActiveAndEnabled()) walk(cv->gameObject(), cv->sortingOrder);
    });
    // Without this, max_element would return the end iterator and `top->g` would read past the
    // list.
    if (cands.empty()) return nullptr;
    auto top = std::max_element(cands.begin(), cands.end(), [](const Cand& a, const Cand& b) {
        return std::tie(a.order, a.seq) < std::tie(b.order, b.seq);
    });
    // The press goes to the nearest button at or above the element (an icon inside a button).
    for (GameObject* g = top->g; g; g = g->parent())
        if (auto* b = g->GetComponent<Button>(); b && b->isActiveAndEnabled()) return g;
    // An image with no button above it still takes the press, which keeps ProcessInput from trying
    // the colliders behind it.
    return top->g;
}

GameObject* World::HitTestWorld(Vec2 screen) const {
    const Vec2 p = camera.ScreenToWorldPoint(screen);
    Collider2D* col = OverlapPoint(p);
    return col ? col->gameObject() : nullptr;
}

void World::ProcessInput() {
    input.upThisFrame_ = false;
    // The events are moved out first, so any that a handler queues wait for the next call and
    // cannot disturb this loop. The clear puts the moved-from queue into a known empty state.
    auto queue = std::move(input.queue_);
    input.queue_.clear();
    for (const FingerEvent& e : queue) {
        input.position_ = e.screen;
        switch (e.phase) {
            case FingerPhase::Down: {
                // A second Down is ignored while one is held, though it has already changed
                // `position_`. The next Up ends the press without asking which finger it came
                // from.
                if (input.held_) break;  // one finger only
                input.held_ = true;
                // At most one of the two is set per press. Ids are looked up again through ById on
                // release, so no pointer is kept across frames.
                input.capturedUi_ = input.capturedWorld_ = 0;
                if (GameObject* ui = HitTestUi(e.screen)) {
                    input.capturedUi_ = ui->Id();
                    // A button that is not interactable still captures the press, but it is not
                    // marked pressed and so cannot click on release.
                    if (auto* b = ui->GetComponent<Button>()) b->pressed = b->interactable;
                } else if (GameObject* w = HitTestWorld(e.screen)) {
                    input.capturedWorld_ = w->Id();
                    for (auto& c : w->components())
                        if (c->isActiveAndEnabled()) c->OnMouseDown();
                }
                break;
            }
            // Only the position changes here; dragging is reported once after the loop, however
            // many moves were queued.
            case FingerPhase::Move:
                break;
            case FingerPhase::Up: {
                // A release without a press is dropped and leaves `upThisFrame_` false.
                if (!input.held_) break;
                input.held_ = false;
                input.upThisFrame_ = true;
                if (GameObject* ui = ById(input.capturedUi_)) {
                    if (auto* b = ui->GetComponent<Button>()) {
                        // The state is saved and cleared before Click, so handlers see a released
                        // button, and sliding off the button clears it too.
                        const bool was = b->pressed;
                        b->pressed = false;
                        // The release must hit the same button again, so sliding off before
                        // letting go cancels the click.
                        if (was && b->isActiveAndEnabled() && HitTestUi(e.screen) == ui) {
                            events.Add("button", {{"name", ui->name}, {"handler", b->handlerName}});
                            b->Click();
                        }
                    }
                } else if (GameObject* w = ById(input.capturedWorld_)) {
                    for (auto& c : w->components())
                        if (c->isActiveAndEnabled()) c->OnMouseUp();
                }
                input.capturedUi_ = input.capturedWorld_ = 0;
                break;
            }
        }
    }
    // Runs on each call while the finger is down, even without a Move, and also in the call that
    // delivered OnMouseDown. A press and release in one queue give no drag.
    if (input.held_) {
        if (GameObject* w = ById(input.capturedWorld_))
            for (auto& c : w->components())
                if (c->isActiveAndEnabled()) c->OnMouseDrag();
    }
}

// ---------------------------------------------------------------- drawing

namespace {

// Gathers a frame's draw commands with the keys they are painted by, then sorts them into the list.
class DrawListBuilder {
  public:
    // The camera is held by reference and its pixels per unit are read once here, so it must
    // outlive the builder and not change while commands are added. The catalogue and the metrics
    // may be null.
    DrawListBuilder(const Camera& camera, const SpriteCatalog* sprites, ITextMetrics* metrics)
        : camera_(camera), sprites_(sprites), metrics_(metrics), ppu_(camera.PixelsPerUnit()) {}

    /// A sprite, text mesh or mesh of the scene (outside every canvas); any other component is skipped.
    void AddSceneComponent(Component* c) {
        GameObject* g = c->gameObject();
        if (auto* sr = detail::As<SpriteRenderer>(c)) {
            // The canvas test comes last because it climbs the parents; the cheap tests drop empty
            // or fully transparent items first.
            if (sr->sprite.empty() || sr->color.a <= 0.f || CanvasOf(g)) return;
            AddSprite(*sr, *g);
        } else if (auto* tm = detail::As<TextMesh>(c)) {
            if (tm->text.empty() || tm->color.a <= 0.f || CanvasOf(g)) return;
            AddTextMesh(*tm, *g);
        } else if (auto* mr = detail::As<MeshRenderer>(c)) {
            if (mr->vertices.empty() || CanvasOf(g)) return;
            AddMesh(*mr, *g);
        }
    }

    /// A shown element and everything under it, in hierarchy order, at the canvas's `order`.
    void AddUiTree(GameObject* g, int order) {
        if (!g->activeSelf()) return;
        // An object without a rect draws nothing itself, but its children are still visited.
        if (auto* rt = g->GetComponent<RectTransform>()) AddUiElement(*g, *rt, order);
        for (GameObject* ch : g->children()) AddUiTree(ch, order);
    }

    /// The commands in painting order: by sorting order, then the scene below the UI, then as added.
    void Finish(DrawList& list) {
        // The canvas order shares one scale with the scene's: a canvas of order 0 covers scene
        // items of order 0 and lies under those of order 1. `seq` decides only within one group,
        // since scene items use their creation index and UI elements a separate counter.
        std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            return std::tie(a.order, a.group, a.seq) < std::tie(b.order, b.group, b.seq);
        });
        list.cmds.reserve(items_.size());
        // The commands are moved out of `items_`, so Finish belongs at the very end and is good
        // for one call.
        for (auto& it : items_) list.cmds.push_back(std::move(it.cmd));
    }

  private:
    struct Item {
        int order;
        int group;  // 0 world, 1 UI (a canvas is drawn above world items of the same order)
        uint64_t seq;
        DrawCmd cmd;
    };

    // Native size of a catalogued sprite in world units (100 pixels each); 1x1 when unknown.
    Vec2 SpriteSize(const std::string& key) const {
        // A sprite of 150x50 pixels gives 1.5x0.5 world units.
        if (sprites_)
            if (const SpriteInfo* s = sprites_->Find(key)) return {s->width / 100.f, s->height / 100.f};
        return {1, 1};
    }

    void AddSprite(const SpriteRenderer& sr, const GameObject& g) {
        // An explicit size counts only if both sides are positive. A size of 2 units at scale 0.5
        // and 50 pixels per unit is drawn 50 pixels wide.
        const Vec2 units = (sr.size.x > 0 && sr.size.y > 0) ? sr.size : SpriteSize(sr.sprite);
        const Vec3 s = g.lossyScale();
        DrawCmd d;
        d.kind = DrawCmd::Kind::Sprite;
        d.sprite = sr.sprite;
        const Vec2 sc = camera_.WorldToScreenPoint(g.position().xy());
        d.cx = sc.x;
        d.cy = sc.y;
        d.w = std::fabs(units.x * s.x) * ppu_;
        d.h = std::fabs(units.y * s.y) * ppu_;
        d.rotation = -g.rotation();
        // The width above has lost the sign of the scale, so mirroring is carried by the flip; a
        // flipped sprite on a mirrored object comes out unflipped.
        d.flipX = sr.flipX != (s.x < 0);
        d.flipY = sr.flipY != (s.y < 0);
        d.color = sr.color;
        items_.push_back({sr.sortingOrder, 0, sr.creationIndex, std::move(d)});
    }

    void AddTextMesh(const TextMesh& tm, const GameObject& g) {
        const Vec3 s = g.lossyScale();
        DrawCmd d;
        d.kind = DrawCmd::Kind::Text;
        const Vec2 sc = camera_.WorldToScreenPoint(g.position().xy());
        d.cx = sc.x;
        d.cy = sc.y;
        d.w = std::fabs(tm.box.x * s.x) * ppu_;
        d.h = std::fabs(tm.box.y * s.y) * ppu_;
        d.text = tm.text;
        d.fontPx = tm.characterSize * std::fabs(s.y) * ppu_;
        d.align = tm.alignment;
        d.color = tm.color;
        items_.push_back({tm.sortingOrder, 0, tm.creationIndex, std::move(d)});
    }

    // A mesh's vertices placed by `m` on the screen and tinted by `tint`.
    DrawCmd MeshCmd(const std::string& sprite, const std::vector<DrawVertex>& vertices,
                    const std::vector<int>& indices, const Affine& m, const Color& tint) const {
        DrawCmd d;
        d.kind = DrawCmd::Kind::Mesh;
        d.sprite = sprite;
        // Each vertex is taken by value, so the component keeps its local coordinates and untinted
        // colours for the next frame.
        for (DrawVertex v : vertices) {
            const Vec2 sc = camera_.WorldToScreenPoint(m.Apply({v.x, v.y}));
            v.x = sc.x;
            v.y = sc.y;
            v.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
            d.vertices.push_back(v);
        }
        // The vertices keep their order, so the indices still fit.
        d.indices = indices;
        return d;
    }

    void AddMesh(const MeshRenderer& mr, const GameObject& g) {
        items_.push_back({mr.sortingOrder, 0, mr.creationIndex,
                          MeshCmd(mr.sprite, mr.vertices, mr.indices, g.LocalToWorld(), mr.color)});
    }

    // Where one UI element is drawn: its centre on the screen, its scale and its size in pixels (a pressed
    // button and what it holds shrink a little).
    struct UiBox {
        Vec2 centre;
        Vec3 scale;
        float w, h, press;
    };

    void AddUiElement(const GameObject& g, const RectTransform& rt, int order) {
        const Vec2 size = rt.RectSize();
        const Vec3 s = g.lossyScale();
        const Vec2 centreLocal{(0.5f - rt.pivot.x) * size.x, (0.5f - rt.pivot.y) * size.y};
        const Vec2 sc = camera_.WorldToScreenPoint(g.LocalToWorld().Apply(centreLocal));
        float press = 1.f;
        // The factor is set rather than multiplied, so a pressed button inside another does not
        // shrink twice. Each element shrinks around its own centre: 100 pixels become 94.
        for (const GameObject* p = &g; p; p = p->parent())
            if (auto* b = p->GetComponent<Button>(); b && b->pressed) press = 0.94f;
        const float w = std::fabs(size.x * s.x) * ppu_ * press, h = std::fabs(size.y * s.y) * ppu_ * press;
        const UiBox box{sc, s, w, h, press};
        if (auto* img = g.GetComponent<Image>(); img && img->isActiveAndEnabled() && img->color.a > 0.f)
            AddUiImage(*img, g, box, order);
        // Image, mesh and text of one object are added in this order, and the rising `uiSeq_`
        // paints the text on top. Mesh vertices go through the object's transform, so neither the
        // rect size nor the press factor affects them.
        if (auto* mesh = g.GetComponent<UIMesh>();
            mesh && mesh->isActiveAndEnabled() && !mesh->vertices.empty())
            items_.push_back(
                {order, 1, ++uiSeq_,
                 MeshCmd(mesh->sprite, mesh->vertices, mesh->indices, g.LocalToWorld(), mesh->color)});
        if (auto* tx = g.GetComponent<Text>();
            tx && tx->isActiveAndEnabled() && !tx->text.empty() && tx->color.a > 0.f)
            AddUiText(*tx, box, order);
    }

    void AddUiImage(const Image& img, const GameObject& g, const UiBox& box, int order) {
        DrawCmd d;
        d.kind = img.sprite.empty() ? DrawCmd::Kind::FillRect : DrawCmd::Kind::Sprite;
        d.sprite = img.sprite;
        d.cx = box.centre.x;
        d.cy = box.centre.y;
        d.w = box.w;
        d.h = box.h;
        if (img.preserveAspect && !img.sprite.empty()) {
            const Vec2 ns = SpriteSize(img.sprite);
            if (ns.x > 0 && ns.y > 0) {
                // The smaller ratio makes the sprite fit both ways. A square sprite of 1x1 units
                // in a 200x100 box gets k = 100 and is drawn 100x100, centred because the centre
                // is unchanged.
                const float k = std::min(box.w / ns.x, box.h / ns.y);
                d.w = ns.x * k;
                d.h = ns.y * k;
            }
        }
        d.rotation = -g.rotation();
        d.flipX = box.scale.x < 0;
        d.flipY = box.scale.y < 0;
        d.color = img.color;
        d.fill = Clamp01(img.fillAmount);
        d.fillMethod = img.fillMethod;
        // An image with a zero or negative fill amount adds no command.
        if (d.fill > 0.f) items_.push_back({order, 1, ++uiSeq_, std::move(d)});
    }

    void AddUiText(Text& tx, const UiBox& box, int order) {
        const Vec3& s = box.scale;
        DrawCmd d;
        d.kind = DrawCmd::Kind::Text;
        d.cx = box.centre.x;
        d.cy = box.centre.y;
        d.w = box.w;
        d.h = box.h;
        d.text = tx.text;
        // This size and the raw text stand when there are no metrics; otherwise the fitted layout
        // below replaces both.
        d.fontPx = tx.fontSize * std::fabs(s.y) * ppu_ * box.press;
        if (metrics_) {
            // Fitted unpressed, so a pressed button's caption keeps its lines.
            const float k = std::fabs(s.y) * ppu_;
            // Dividing by the press factor restores the resting box, so 94 pixels count as 100
            // again. The resulting font size is then multiplied by the factor to shrink with the
            // button.
            const TextLayout& l = UpdateTextLayout(*metrics_, tx, tx.fontSize * k, tx.MinFontSize() * k,
                                                   box.w / box.press, box.h / box.press);
            d.text = l.joined;
            d.fontPx = static_cast<float>(l.px) * box.press;
            // Whole lines are handed over; a rounding pixel must not wrap them again.
            d.w = std::max(d.w, l.Width() * box.press + 2);
        }
        d.align = tx.alignment;
        d.bold = tx.bold;
        d.color = tx.color;
        items_.push_back({order, 1, ++uiSeq_, std::move(d)});
    }

    const Camera& camera_;
    const SpriteCatalog* sprites_;
    ITextMetrics* metrics_;
    const float ppu_;
    std::vector<Item> items_;
    // Runs on across canvases, so of two with the same order the one added later is painted above.
    uint64_t uiSeq_ = 0;
};

}  // namespace

DrawList World::BuildDrawList() {
    // Must come first, since the commands below take their positions and sizes from the transforms
    // and rects it updates.
    LayoutUi();
    DrawList list;
    list.width = camera.screenWidth;
    list.height = camera.screenHeight;
    list.clear = camera.background;
    DrawListBuilder builder(camera, cfg_.sprites.get(), cfg_.textMetrics.get());
    for (Component* c : components_)
        if (c && c->isActiveAndEnabled()) builder.AddSceneComponent(c);
    // UI: each root canvas in hierarchy order.
    for (Component* c : components_) {
        auto* cv = c ? detail::As<Canvas>(c) : nullptr;
        if (!cv || !cv->isActiveAndEnabled()) continue;
        // A nested canvas is already drawn within its root's tree, at the root's order; starting
        // here as well would draw it twice.
        if (cv->gameObject()->parent() && CanvasOf(cv->gameObject()->parent())) continue;
        builder.AddUiTree(cv->gameObject(), cv->sortingOrder);
    }
    builder.Finish(list);
    return list;
}

void World::Render() {
    // Without a renderer no list is built, so this call does not run LayoutUi either.
    if (!cfg_.renderer) return;
    cfg_.renderer->Render(BuildDrawList());
}

}  // namespace eng
