// Routines on C++20 coroutines: waits in game time, real time, one frame, a condition or another routine.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Coro.h"

namespace eng {

class Component;
class World;
struct RoutineCore;

/// Wait this many seconds of game time (stops while the time scale is 0).
struct WaitForSeconds {
    double seconds;
};
/// Wait this many seconds of real time.
struct WaitForSecondsRealtime {
    double seconds;
};
/// Wait until the next frame.
struct NextFrame {};
/// Wait until the condition holds (checked once per frame).
/// GCC 12 destroys the captures of a lambda written inside `co_await WaitUntil{[p] {...}}` twice when
/// they own memory (a shared_ptr, a string): build the WaitUntil as a named local first, or capture
/// only pointers and numbers.
struct WaitUntil {
    std::function<bool()> condition;
};

/// Refers to a started routine without owning it.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineCore> c) : core_(std::move(c)) {}
    bool IsRunning() const;
    std::weak_ptr<RoutineCore> Core() const { return core_; }

  private:
    std::weak_ptr<RoutineCore> core_;
};
/// Wait until another routine has ended (or was stopped).
struct WaitForRoutine {
    RoutineHandle routine;
};

/// The return type of every routine. Write routines as member functions taking their
/// arguments by value: a lambda's captures would die before the routine does.
class Routine {
  public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    enum class WaitKind : uint8_t { None, Seconds, Realtime, Frame, Until, Other };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double remaining = 0;
        std::function<bool()> condition;
        std::weak_ptr<RoutineCore> other;
        RoutineCore* core = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitForSeconds w) {
            wait = WaitKind::Seconds;
            remaining = w.seconds;
            return {};
        }
        Suspend await_transform(WaitForSecondsRealtime w) {
            wait = WaitKind::Realtime;
            remaining = w.seconds;
            return {};
        }
        Suspend await_transform(NextFrame) {
            wait = WaitKind::Frame;
            return {};
        }
        Suspend await_transform(WaitUntil w) {
            wait = WaitKind::Until;
            condition = std::move(w.condition);
            return {};
        }
        Suspend await_transform(WaitForRoutine w) {
            wait = WaitKind::Other;
            other = w.routine.Core();
            return {};
        }
        /// `co_await SomeRoutine(...)`: starts it on the same component and waits for its end.
        Suspend await_transform(Routine&& child);
    };

    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    /// Hands the coroutine frame to the scheduler.
    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

  private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

/// Scheduler state of one started routine.
struct RoutineCore {
    Routine::Handle handle;
    Component* owner = nullptr;
    World* world = nullptr;
    int64_t waitFrame = -1;  ///< frame in which the current wait began (not counted)
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    ~RoutineCore();
};

}  // namespace eng
