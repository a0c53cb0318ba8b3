// Component helpers: enabling, routines and named timed calls forward to the world.
#include "engine/Component.h"

#include "engine/World.h"

namespace eng {

// Passes routines and timed calls to the world with this component as their owner, which is also
// how they are cancelled in bulk. SetEnabled changes the flag at once but goes on to activation or
// OnDisable only while the object is active in its hierarchy. CallHandler runs a callback
// registered by name and reports whether one existed.
Component::~Component() = default;

int detail::NewTypeIndex() {
    static int next = 0;
    return next++;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!go_ || !go_->activeInHierarchy()) return;
    if (on) {
        world().ActivateComponent(this);
        return;
    }
    world().Track(this);
    if (enableNotified_) {
        // Cleared before the callback, so code run from OnDisable already sees it as false.
        enableNotified_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(Routine r) {
    return world().StartRoutine(this, std::move(r));
}

void Component::StopCoroutine(const RoutineHandle& h) {
    if (auto c = h.Core().lock()) world().StopRoutine(c.get());
}

void Component::StopAllCoroutines() {
    world().StopRoutinesOf(this);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    world().AddTimedCall(this, name, delay, -1.f, std::move(fn));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
    // Negative rates become 0, because Invoke passes -1 to mark a call that does not repeat.
    world().AddTimedCall(this, name, delay, rate < 0 ? 0.f : rate, std::move(fn));
}

void Component::CancelInvoke(const std::string& name) {
    world().CancelTimedCalls(this, &name);
}

void Component::CancelInvoke() {
    world().CancelTimedCalls(this, nullptr);
}

bool Component::IsInvoking(const std::string& name) const {
    return world().HasTimedCall(this, name);
}

bool Component::CallHandler(const std::string& name) {
    auto it = handlers_.find(name);
    if (it == handlers_.end()) return false;
    auto fn = it->second;  // the handler may re-register itself
    fn();
    return true;
}

}  // namespace eng
