#pragma once
// Stepped routines as C++20 coroutines. A routine starts eagerly: the call runs it up to its
// first wait. A wait that already holds does not suspend. A routine owned by a behaviour stops
// when that object is deactivated or destroyed; one without an owner runs until it ends.
//
//   Routine Blink(Behaviour& self) {
//       co_await Wait::For(0.5f);   // scaled game time
//       co_await NextFrame();
//       co_await Until([&] { return ready; });
//       co_await OtherRoutine();     // waits for it to finish
//   }
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Behaviour;
struct RoutineState;

struct WaitCondition {
    enum class Kind { None, NextFrame, ScaledUntil, RealUntil, Predicate, Child, FixedStep, EndOfFrame };
    Kind kind = Kind::None;
    double until = 0;
    long long frame = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
};

struct RoutineState {
    std::coroutine_handle<> handle;
    bool done = false;
    bool stopped = false;
    bool running = false;
    bool hasOwner = false;
    Ref<Behaviour> owner;
    WaitCondition wait;
    std::weak_ptr<RoutineState> parent;  // a routine waiting for this one to end
    ~RoutineState() {
        if (handle) handle.destroy();
    }
};

struct Routine {
    struct promise_type {
        std::weak_ptr<RoutineState> state;
        Routine get_return_object();
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    std::shared_ptr<RoutineState> state;

    bool Done() const { return !state || state->done || state->stopped; }

    // Awaiting a routine waits until it has ended.
    bool await_ready() const { return Done(); }
    void await_suspend(Handle h) const;
    void await_resume() const {}
};

// A weak handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(s) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->done && !s->stopped;
    }
    std::shared_ptr<RoutineState> Lock() const { return state_.lock(); }
    explicit operator bool() const { return !state_.expired(); }

    bool await_ready() const { return !IsRunning(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
// Parks the suspended routine `h` with a wait condition.
void Park(Routine::Handle h, WaitCondition wait);
double ScaledNow();
double RealNow();
}  // namespace detail

struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct WaitForSeconds {
    float seconds;
    bool realTime = false;
    bool await_ready() const { return seconds <= 0; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// GCC 12 destroys the temporaries made inside a co_await operand twice (the awaiter itself is
// fine). A predicate lambda written in place must therefore capture nothing that owns memory;
// when it must, name the lambda first and pass the name. The same holds for arguments of a routine
// awaited in place: pass references and numbers, not temporary strings or pointers that own.
template <typename F>
constexpr bool kSafeInCoAwait = std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>;

struct Until {
    std::function<bool()> predicate;
    template <typename F>
    explicit Until(F&& p) : predicate(std::forward<F>(p)) {
        static_assert(kSafeInCoAwait<F>, "name this predicate before co_await: GCC 12 would destroy its captures twice");
    }
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    template <typename F>
    explicit WaitWhile(F&& p) : predicate(std::forward<F>(p)) {
        static_assert(kSafeInCoAwait<F>, "name this predicate before co_await: GCC 12 would destroy its captures twice");
    }
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Resumes after the next fixed step.
struct WaitForFixedStep {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Resumes at the end of the current frame, after rendering.
struct WaitForEndOfFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Owns every parked routine and resumes them when their waits end.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    void Park(std::shared_ptr<RoutineState> state);
    RoutineHandle Start(Routine routine, Behaviour* owner);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopOwnedBy(const Behaviour* owner);
    void StopAll();

    // The frame's routine pass, the pass after a fixed step, and the end-of-frame pass.
    void ResumeFrame(long long frame);
    void ResumeFixed();
    void ResumeEndOfFrame();
    std::size_t Count() const { return parked_.size(); }

private:
    void Resume(const std::shared_ptr<RoutineState>& s);
    bool Ready(const RoutineState& s, long long frame) const;
    template <typename Pred> void ResumeWhere(Pred pred);
    std::vector<std::shared_ptr<RoutineState>> parked_;
};

}  // namespace engine
