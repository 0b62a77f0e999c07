/*
 * Runs coroutines as game routines, a stretch at a time. Each wait object turns its co_await into
 * a WaitCondition and parks the routine's state in the scheduler's list; the frame, fixed-step and
 * end-of-frame passes test that list and resume what is ready. A routine that waits for a child is
 * not polled: the child's end hands control straight back to it. Stopping marks the state, and a
 * marked state is neither parked nor resumed again.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

Routine Routine::promise_type::get_return_object() {
    auto s = std::make_shared<RoutineState>();
    s->handle = Handle::from_promise(*this);
    state = s;
    return Routine{s};
}

// Returning the parent's handle resumes it without nesting another resume call. The parent's entry
// stays in parked_ meanwhile: if it waits again Park() finds it there, and if it ends
// ResumeWhere() sweeps it out.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto s = h.promise().state.lock();
    if (!s) return std::noop_coroutine();
    s->done = true;
    // A parent waiting for us goes on at once, in the same pass.
    if (auto parent = s->parent.lock(); parent && !parent->stopped && !parent->done &&
                                        parent->wait.kind == WaitCondition::Kind::Child && parent->wait.child == s) {
        parent->wait = {};
        parent->running = true;
        return parent->handle;
    }
    return std::noop_coroutine();
}

// The exception stops here: after logging, the routine still reaches its final suspend and counts
// as done, so a waiting parent carries on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed");
    }
}

namespace detail {
RoutineScheduler& Scheduler() { return Engine::Current().routines(); }

void Park(Routine::Handle h, WaitCondition wait) {
    auto s = h.promise().state.lock();
    if (!s) return;
    s->wait = std::move(wait);
    s->running = false;
    Scheduler().Park(s);
}
double ScaledNow() { return Engine::Current().time().time; }
double RealNow() { return Engine::Current().clock().MonotonicSeconds(); }
}  // namespace detail

namespace {
// The child takes over the waiter's owner unless it has one, so losing that owner ends both. It is
// parked as well and gets its turn from the scheduler, not from this call.
void ParkOnChild(Routine::Handle h, const std::shared_ptr<RoutineState>& child) {
    auto self = h.promise().state.lock();
    if (self && !child->hasOwner && self->hasOwner) {
        child->hasOwner = true;
        child->owner = self->owner;
    }
    child->parent = self;
    WaitCondition w;
    w.kind = WaitCondition::Kind::Child;
    w.child = child;
    detail::Park(h, std::move(w));
    detail::Scheduler().Park(child);
}
}  // namespace

void Routine::await_suspend(Handle h) const { ParkOnChild(h, state); }
// A started routine belongs to whoever started it, and any number may wait for it: the waiter
// neither takes it over nor stops it when the waiter stops.
void RoutineHandle::await_suspend(Routine::Handle h) const {
    WaitCondition w;
    w.kind = WaitCondition::Kind::Predicate;
    w.predicate = [other = *this] { return !other.IsRunning(); };
    detail::Park(h, std::move(w));
}

void NextFrame::await_suspend(Routine::Handle h) const {
    WaitCondition w;
    w.kind = WaitCondition::Kind::NextFrame;
    // The current frame is noted so that the same pass cannot wake the routine again: parked in
    // frame 10, it is ready from 11 on.
    w.frame = Engine::Current().time().frameCount;
    detail::Park(h, std::move(w));
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    WaitCondition w;
    w.kind = realTime ? WaitCondition::Kind::RealUntil : WaitCondition::Kind::ScaledUntil;
    w.until = (realTime ? detail::RealNow() : detail::ScaledNow()) + seconds;
    w.frame = Engine::Current().time().frameCount;
    detail::Park(h, std::move(w));
}

void Until::await_suspend(Routine::Handle h) const {
    WaitCondition w;
    w.kind = WaitCondition::Kind::Predicate;
    w.predicate = predicate;
    detail::Park(h, std::move(w));
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    WaitCondition w;
    w.kind = WaitCondition::Kind::Predicate;
    auto p = predicate;
    w.predicate = [p] { return !p(); };
    detail::Park(h, std::move(w));
}

void WaitForFixedStep::await_suspend(Routine::Handle h) const {
    WaitCondition w;
    w.kind = WaitCondition::Kind::FixedStep;
    detail::Park(h, std::move(w));
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    WaitCondition w;
    w.kind = WaitCondition::Kind::EndOfFrame;
    detail::Park(h, std::move(w));
}

// --- scheduler ---

RoutineScheduler::~RoutineScheduler() { StopAll(); }

void RoutineScheduler::Park(std::shared_ptr<RoutineState> state) {
    if (state->stopped || state->done) return;
    if (std::find(parked_.begin(), parked_.end(), state) == parked_.end()) parked_.push_back(std::move(state));
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner) {
    auto s = routine.state;
    if (!s) return {};
    if (owner && !s->hasOwner) {
        s->hasOwner = true;
        s->owner = Ref<Behaviour>(owner);
    }
    if (!s->done && !s->stopped) Park(s);
    return RoutineHandle(s);
}

// Follows the chain of awaited children, so a parent, its child and its grandchild end together. A
// routine that stops itself runs on to its next wait, where Park() turns it away.
void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->done) return;
    state->stopped = true;
    if (state->wait.child) Stop(state->wait.child);
    std::erase(parked_, state);
}

void RoutineScheduler::StopOwnedBy(const Behaviour* owner) {
    std::vector<std::shared_ptr<RoutineState>> victims;
    for (auto& s : parked_)
        if (s->hasOwner && (s->owner.Get() == owner || !s->owner)) victims.push_back(s);
    for (auto& s : victims) Stop(s);
}

void RoutineScheduler::StopAll() {
    // Taken out first: destructors of locals in the frames may call back into the scheduler, which
    // then sees an empty list.
    auto all = std::move(parked_);
    parked_.clear();
    for (auto& s : all) s->stopped = true;
    all.clear();  // frames are destroyed here, with their locals
}

bool RoutineScheduler::Ready(const RoutineState& s, long long frame) const {
    switch (s.wait.kind) {
        case WaitCondition::Kind::NextFrame: return frame > s.wait.frame;
        // The tolerance absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
        // still ends a wait until 1.0.
        case WaitCondition::Kind::ScaledUntil: return detail::ScaledNow() >= s.wait.until - 1e-9;
        case WaitCondition::Kind::RealUntil: return detail::RealNow() >= s.wait.until - 1e-9;
        case WaitCondition::Kind::Predicate: return s.wait.predicate && s.wait.predicate();
        default: return false;
    }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->stopped || s->done) return;
    // An inactive object ends its routines for good; they do not pause.
    if (s->hasOwner && (!s->owner || !s->owner->gameObject().activeInHierarchy())) {
        Stop(s);
        return;
    }
    // Removed before the body runs, since the body may park itself again and a later erase would
    // remove the new entry.
    std::erase(parked_, s);
    s->wait = {};
    s->running = true;
    s->handle.resume();
    s->running = false;
}

template <typename Pred> void RoutineScheduler::ResumeWhere(Pred pred) {
    // A copy, because resumed routines start, stop and park others. Entries added during the pass
    // wait for a later one, and those stopped by an earlier routine are passed over.
    auto snapshot = parked_;
    for (auto& s : snapshot) {
        if (s->stopped || s->done || std::find(parked_.begin(), parked_.end(), s) == parked_.end()) continue;
        bool ready = false;
        Engine::Guard("routine wait", [&] { ready = pred(*s); });
        if (ready) Resume(s);
    }
    std::erase_if(parked_, [](auto& s) { return s->done || s->stopped; });
}

void RoutineScheduler::ResumeFrame(long long frame) {
    ResumeWhere([&](const RoutineState& s) {
        if (s.hasOwner && !s.owner) return true;  // Resume drops it
        return Ready(s, frame);
    });
}
// Fixed-step waits are woken only here; Ready() is false for them, so a frame pass does not run
// them.
void RoutineScheduler::ResumeFixed() {
    ResumeWhere([](const RoutineState& s) { return s.wait.kind == WaitCondition::Kind::FixedStep; });
}
void RoutineScheduler::ResumeEndOfFrame() {
    ResumeWhere([](const RoutineState& s) { return s.wait.kind == WaitCondition::Kind::EndOfFrame; });
}

}  // namespace engine
