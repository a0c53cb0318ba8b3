// Base of every scene component: lifecycle hooks, routines, named timed calls, touch and message handlers.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace eng {

struct TimedCall;

class Component {
  public:
    virtual ~Component();
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return go_; }
    World& world() const { return go_->world(); }

    /// Whether this component takes part (updates, drawing); objects also need to be shown.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && go_ && go_->activeInHierarchy(); }

    // --- lifecycle, called by the world
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    /// After routines, timed calls and tweens: animators sample here.
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // --- touch on this object's collider (the mouse is the finger)
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}

    // --- routines: run at once until their first wait
    RoutineHandle StartCoroutine(Routine r);
    void StopCoroutine(const RoutineHandle& h);
    void StopAllCoroutines();

    // --- named timed calls on game time; several of one name may be pending
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    /// Named handlers for animation events and SendMessage.
    void RegisterHandler(const std::string& name, std::function<void()> fn) {
        handlers_[name] = std::move(fn);
    }
    bool CallHandler(const std::string& name);

  private:
    friend class GameObject;
    friend class World;
    template <class T>
    friend bool detail::IsA(const Component* c);
    template <class T>
    friend T* detail::As(Component* c);
    GameObject* go_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  ///< OnEnable has been called and OnDisable not yet
    // The world's bookkeeping: which frame hooks the class has, which lists the component is in.
    uint8_t hooks_ = 0;  ///< detail::kHasStart | kHasUpdate | kHasLateUpdate
    bool startQueued_ = false, inUpdates_ = false, inLateUpdates_ = false;
    int typeIndex_ = -1;                     ///< detail::TypeIndex of the most derived class
    uint64_t seq_ = 0;                       ///< creation order in the world
    size_t slot_ = 0;                        ///< index in the world's component table
    std::vector<RoutineCore*> ownRoutines_;  ///< started and not finished, in start order
    std::vector<TimedCall*> ownCalls_;       ///< pending and not cancelled
    std::map<std::string, std::function<void()>> handlers_;
};

namespace detail {
template <class T>
bool IsA(const Component* c) {
    static std::vector<int8_t> known;  // by type index: -1 not asked yet
    const auto i = static_cast<size_t>(c->typeIndex_);
    if (i >= known.size()) known.resize(i + 1, -1);
    if (known[i] < 0) known[i] = dynamic_cast<const T*>(c) != nullptr ? 1 : 0;
    return known[i] == 1;
}

template <class T>
T* As(Component* c) {
    if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);
    } else {
        if (c->typeIndex_ == TypeIndex<std::remove_cv_t<T>>()) return static_cast<T*>(c);
        if constexpr (std::is_final_v<T>)
            return nullptr;
        else
            return IsA<T>(c) ? static_cast<T*>(c) : nullptr;
    }
}
}  // namespace detail

}  // namespace eng
