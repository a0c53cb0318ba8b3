// Scene object hierarchy, activation and transforms.
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/World.h"

namespace eng {

Affine Affine::Inverse() const {
    const float det = a * d - b * c;
    // A determinant this close to zero means the matrix flattens the plane, as a zero scale does,
    // so there is no inverse and the identity is returned instead of dividing by it.
    if (std::fabs(det) < 1e-12f) return {};
    const float id = 1.f / det;
    Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The translation is undone through the already inverted linear part. With scale 2 and tx 10,
    // r.a is 0.5 and r.tx is -5, so world x 14 maps back to 7 - 5 = 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// Scale applies first, then rotation, then translation: with 90 degrees and scale (2, 1), the
// point (1, 0) lands at t + (0, 2).
Affine Affine::TRS(Vec2 t, float rotDeg, Vec2 s) {
    const float r = rotDeg * kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

GameObject::GameObject(World& world, std::string n, uint64_t id)
    : name(std::move(n)), world_(&world), id_(id) {}

GameObject::~GameObject() = default;

// Reads the parent's cached flag, so the parent must be up to date first; the recursion goes top
// down for that reason.
void GameObject::RefreshActive() {
    const bool now = activeSelf_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // the subtree below already agrees
    activeInHierarchy_ = now;
    for (GameObject* ch : children_) ch->RefreshActive();
}

void GameObject::RemoveFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    if (!sib.empty() && sib.back() == this)
        sib.pop_back();  // the usual case when a whole subtree goes, newest child first
    else
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

// Expects RefreshActive to have run already and wasActive to hold the state from before the
// change.
void GameObject::PropagateActive(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now == wasActive) return;
    for (auto& c : components_) {
        if (now)
            world_->ActivateComponent(c.get());
        else
            world_->DeactivateComponent(c.get());
    }
    // A child with activeSelf_ off was hidden before and stays hidden, so its branch has nothing
    // to be told.
    for (auto* ch : children_) {
        if (ch->activeSelf_) ch->PropagateActive(wasActive);
    }
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || destroyed_) return;
    const bool was = activeInHierarchy();
    activeSelf_ = on;
    // Flags of the whole subtree settle before any component is notified, so a callback that asks
    // about another object here gets the final answer.
    RefreshActive();
    PropagateActive(was);
}

void GameObject::SetParent(GameObject* p, bool keepWorld) {
    if (p == parent_ || p == this) return;
    for (GameObject* g = p; g; g = g->parent_)
        if (g == this) return;  // would make a cycle
    const bool was = activeInHierarchy();
    // The world pose is computed through parent_, so it has to be taken before the link changes.
    const Vec3 wp = position();
    const float wr = rotation();
    world_->NoteReparent(this, parent_, p);
    RemoveFromParent();
    parent_ = p;
    if (p) p->children_.push_back(this);
    RefreshActive();
    // Only position and rotation are restored; localScale stays, so the world scale may change
    // with the new parent.
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
    }
    PropagateActive(was);
}

GameObject* GameObject::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)];
}

void GameObject::SetAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    sib.push_back(this);
}

void GameObject::SetAsFirstSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    sib.insert(sib.begin(), this);
}

// Searches a child's whole subtree before its next sibling, hidden objects included; the object
// itself is not tested.
GameObject* GameObject::Find(const std::string& childName) const {
    for (auto* ch : children_) {
        if (ch->name == childName) return ch;
        if (auto* f = ch->Find(childName)) return f;
    }
    return nullptr;
}

// Nothing is cached: each call walks up to the root, so the cost grows with depth.
Affine GameObject::LocalToWorld() const {
    Affine m = Affine::TRS(localPosition.xy(), localRotation, {localScale.x, localScale.y});
    return parent_ ? parent_->LocalToWorld() * m : m;
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition;
    const Vec2 p = parent_->LocalToWorld().Apply(localPosition.xy());
    // Depth simply adds up along the parents, untouched by their scale or rotation.
    return {p.x, p.y, localPosition.z + parent_->position().z};
}

void GameObject::SetPosition(Vec3 w) {
    if (!parent_) {
        localPosition = w;
        return;
    }
    const Vec2 p = parent_->LocalToWorld().Inverse().Apply(w.xy());
    localPosition = {p.x, p.y, w.z - parent_->position().z};
}

// Angles are summed without wrapping, so 350 under a parent at 20 gives 370.
float GameObject::rotation() const {
    return localRotation + (parent_ ? parent_->rotation() : 0.f);
}

void GameObject::SetRotation(float worldDeg) {
    localRotation = worldDeg - (parent_ ? parent_->rotation() : 0.f);
}

Vec3 GameObject::lossyScale() const {
    if (!parent_) return localScale;
    const Vec3 ps = parent_->lossyScale();
    return {localScale.x * ps.x, localScale.y * ps.y, localScale.z * ps.z};
}

// Takes ownership. The back pointer, type index and hooks are filled in before the world sees the
// component, and activation comes last, only when the object is shown.
void GameObject::AttachComponent(std::unique_ptr<Component> c, int typeIndex, uint8_t hooks) {
    Component* raw = c.get();
    raw->go_ = this;
    raw->typeIndex_ = typeIndex;
    raw->hooks_ = hooks;
    components_.push_back(std::move(c));
    world_->RegisterComponent(raw);
    if (activeInHierarchy()) world_->ActivateComponent(raw);
}

void GameObject::SendMessage(const std::string& handler) {
    for (auto& c : components_) c->CallHandler(handler);
}

}  // namespace eng
