// Routine promise pieces that need the world: nested routines, errors, cleanup.
#include "engine/Routine.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace eng {

// A handle holds only a weak reference, so a routine whose core is gone counts as ended, and an
// awaited child runs as its own routine on the parent's component.
bool RoutineHandle::IsRunning() const {
    auto c = core_.lock();
    return c && !c->finished;
}

void Routine::promise_type::unhandled_exception() {
    Log::Error("a routine stopped with an exception");
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine&& child) {
    wait = WaitKind::Other;
    if (core && core->world && core->owner) {
        RoutineHandle h = core->world->StartRoutine(core->owner, std::move(child));
        other = h.Core();
    } else {
        other.reset();
    }
    return {};
}

RoutineCore::~RoutineCore() {
    // Destroying a coroutine that is not suspended is undefined behaviour.
    if (handle && !running) handle.destroy();
}

}  // namespace eng
