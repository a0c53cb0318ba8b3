// Scene objects: name, tag, shown/hidden, parent and children, local and world transform, components.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Math.h"

namespace eng {

class Component;
class World;

namespace detail {
/// Frame hooks a component class overrides (the world only calls what a class has).
enum : uint8_t { kHasStart = 1, kHasUpdate = 2, kHasLateUpdate = 4 };
template <class T>
constexpr uint8_t HooksOf() {
    using Plain = void (Component::*)();
    return static_cast<uint8_t>((std::is_same_v<decltype(&T::Start), Plain> ? 0 : kHasStart) |
                                (std::is_same_v<decltype(&T::Update), Plain> ? 0 : kHasUpdate) |
                                (std::is_same_v<decltype(&T::LateUpdate), Plain> ? 0 : kHasLateUpdate));
}
int NewTypeIndex();
/// A small number per component class, handed out on first use.
template <class T>
int TypeIndex() {
    static const int index = NewTypeIndex();
    return index;
}
/// Whether the component is a T, worked out once per most-derived class (defined in Component.h).
template <class T>
bool IsA(const Component* c);
/// The component as a T, or null: a number compare for the class itself, no cast in the common case.
template <class T>
T* As(Component* c);
}  // namespace detail

/// 2D affine transform (column-major a b / c d, translation tx ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine Inverse() const;
    static Affine TRS(Vec2 t, float rotDeg, Vec2 s);
};

class GameObject {
  public:
    GameObject(World& world, std::string name, uint64_t id);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;

    World& world() const { return *world_; }
    uint64_t Id() const { return id_; }

    // --- shown / hidden
    bool activeSelf() const { return activeSelf_; }
    /// Shown, and every parent too (kept up to date on SetActive, SetParent and destroy).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    // --- hierarchy
    GameObject* parent() const { return parent_; }
    /// Re-parents; keepWorld keeps the world position (like moving an object in an editor).
    void SetParent(GameObject* p, bool keepWorld = false);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int i) const;
    const std::vector<GameObject*>& children() const { return children_; }
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// First descendant (depth first) with this name, or null.
    GameObject* Find(const std::string& childName) const;

    // --- transform (z is kept for the game's bookkeeping; drawing is 2D)
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  ///< degrees about z, counter-clockwise
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;  ///< world rotation in degrees
    void SetRotation(float worldDeg);
    Vec3 lossyScale() const;
    Affine LocalToWorld() const;
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }

    // --- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), detail::TypeIndex<T>(), detail::HooksOf<T>());
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children_) {
            if (!includeInactive && !ch->activeSelf()) continue;
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : components_)
            if (auto* t = detail::As<T>(c.get())) out.push_back(t);
        for (auto* ch : children_)
            if (includeInactive || ch->activeSelf()) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls every component's handler registered under this name (animation events, messages).
    void SendMessage(const std::string& handler);

    bool dontDestroyOnLoad = false;
    bool IsDestroyed() const { return destroyed_; }

  private:
    friend class World;
    friend class Pool;
    void AttachComponent(std::unique_ptr<Component> c, int typeIndex, uint8_t hooks);
    void PropagateActive(bool wasActive);
    /// Brings the cached active-in-hierarchy flag of this subtree up to date, before anyone is told.
    void RefreshActive();
    void RemoveFromParent();

    World* world_;
    uint64_t id_;
    size_t slot_ = 0;             ///< index in the world's object table
    size_t poolSlot_ = SIZE_MAX;  ///< index in the pool's instance table; SIZE_MAX when not pooled
    uint64_t uiStamp_ = 0;        ///< layout pass that last reached this object (under a canvas)
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
