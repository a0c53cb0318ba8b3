// Base of every scene component: lifecycle hooks, routines, named timed calls, touch and message handlers.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace eng {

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
    void RegisterHandler(const std::string& name, std::function<void()> fn) { handlers_[name] = std::move(fn); }
    bool CallHandler(const std::string& name);

private:
    friend class GameObject;
    friend class World;
    GameObject* go_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  ///< OnEnable has been called and OnDisable not yet
    std::map<std::string, std::function<void()>> handlers_;
};

}  // namespace eng
