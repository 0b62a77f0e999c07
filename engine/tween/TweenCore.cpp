/*
 * Runs a tween's clock. MoveTo renders from the old position to the new one: it waits out the
 * delay, starts the tween once, splits the stretch into loops for RenderSpan, then fires OnUpdate
 * and, at the end, the completion. Callbacks may kill the tween at almost any step, so `killed` is
 * checked after each. Complete, Restart and a completing Kill asked for during a render are stored
 * in `pending_` and run when the outermost render is over.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/Log.h"

namespace engine::detail {

// Counts nested renders of one tween; what a callback asks for while the tween is rendering
// (complete, restart) waits until the outermost render is over (RunPending).
struct TweenCore::BusyScope {
    TweenCore& core;
    explicit BusyScope(TweenCore& c) : core(c) { ++core.busy_; }
    ~BusyScope() { --core.busy_; }
};

double TweenCore::Span() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    // The delay counts once, not per loop: a delay of 0.5 and three loops of 2 give 6.5.
    return delay + Duration() * loops;
}

bool TweenCore::CanChangeTiming() const {
    if (!nested) return true;
    Log::Warning("Tween: delay and loops can't change once the tween is in a sequence");
    return false;
}

void TweenCore::Fire(const Callback& callback) {
    if (killed || !callback) return;
    Call(callback);
    // A callback may destroy the target at once; nothing of it is touched after that.
    if (!killed && !TargetAlive()) KillSilently();
}

void TweenCore::Call(const Callback& callback) {
    if (!callback) return;
    Callback keep = callback;  // the callback may replace itself
    // One failing callback must not leave its tween half done or stop the others.
    try {
        (*keep)();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween: a callback failed: ") + e.what());
    }
}

void TweenCore::MoveTo(double t) {
    {
        BusyScope scope(*this);
        Render(t);
    }
    // Must stay outside the scope above, since nothing pending runs while the tween counts as
    // busy.
    RunPending();
}

void TweenCore::Render(double t) {
    if (killed) return;
    double span = Span();
    t = std::clamp(t, 0.0, span);
    double from = position_;
    // Stored before the delay check, so the clock advances while the tween waits.
    position_ = t;
    if (!started) {
        if (t < delay) return;
        started = true;
        Startup();
        Fire(onStart);
        if (killed) return;
    }
    // Loops run on a clock without the delay: with a delay of 1, a move from 0.9 to 1.1 renders 0
    // to 0.1.
    RenderLoops(std::max(from - delay, 0.0), std::max(t - delay, 0.0));
    if (killed) return;
    Fire(onUpdate);
    if (killed) return;
    // Moving back from the end clears the flag, so the tween can complete again. An endless tween
    // has an infinite span and never finishes here.
    if (t < span) completed = false;
    else if (!completed) Finish();
}

long long TweenCore::LoopAt(double t) const {
    double d = Duration();
    auto k = static_cast<long long>(std::floor(t / d));
    // Completing an endless tween ends its current loop instead of starting the next.
    if (stopAtLoopEnd_ && k > 0 && k * d >= t) --k;
    // The very end belongs to the last loop: with three loops of 2, t = 6 gives 3, capped to 2.
    // Callers must make sure the duration is above 0.
    if (loops >= 0) k = std::min<long long>(k, loops - 1);
    return std::max(k, 0LL);
}

void TweenCore::RenderLoops(double from, double to) {
    auto reversed = [&](long long k) { return loopType == LoopType::Yoyo && k % 2 == 1; };
    auto restarts = [&](long long k) { return k > 0 && loopType != LoopType::Yoyo; };
    double d = Duration();
    if (d <= 0) {
        // No length: every call plays the loops not yet played (one a call when endless).
        if (to < from) {
            RenderSpan(0, 0, 0, true, false);
            loop_ = 0;
            return;
        }
        long long first = loop_ + 1;
        long long end = loops < 0 ? first + 1 : loops;
        // A tween that needs only its final state goes straight to the last loop.
        if (!RendersEveryLoop()) first = std::max(first, end - 1);
        for (long long k = first; k < end && !killed; ++k) {
            if (restarts(k)) RewindContent();
            if (killed) return;
            RenderSpan(k, 0, 0, reversed(k), k == 0 || !reversed(k));
            loop_ = k;
        }
        return;
    }
    long long last = LoopAt(to);
    if (to >= from) {
        long long k = std::max(loop_, 0LL);
        if (!RendersEveryLoop()) k = std::max(k, last);
        for (; k <= last && !killed; ++k) {
            bool fresh = k != loop_;
            if (fresh && restarts(k)) {
                RewindContent();
                if (killed) return;
            }
            // A loop already under way goes on from the old position. For a sequence with loops of
            // 2, a move from 1.5 to 4.5 renders 1.5 to 2, then 0 to 2, then 0 to 0.5.
            double lo = fresh ? 0 : from - k * d;
            double hi = k < last ? d : std::min(to - k * d, d);
            bool rev = reversed(k);
            loop_ = k;
            // A reversed loop begins where the one before it ended, so its start is not counted
            // again.
            RenderSpan(k, rev ? d - lo : lo, rev ? d - hi : hi, rev, fresh && (k == 0 || !rev));
        }
    } else {
        // A yoyo parent plays this one backwards.
        long long first = std::max(loop_, 0LL);
        for (long long k = first; k >= last && !killed; --k) {
            double hi = k == first ? std::min(from - k * d, d) : d;
            double lo = k == last ? std::max(to - k * d, 0.0) : 0;
            bool rev = reversed(k);
            loop_ = k;
            // Directions flip here. With yoyo loops of 2, going back from 3 to 1 renders loop 1
            // from 1 to 2, then loop 0 from 2 to 1.
            RenderSpan(k, rev ? d - hi : hi, rev ? d - lo : lo, !rev, false);
        }
    }
}

void TweenCore::Finish() {
    // Set before the callback, so a Complete() called from it does nothing.
    completed = true;
    Fire(onComplete);
    // A restart asked for by the completion callback keeps the tween alive.
    if (!killed && autoKill && !nested && pending_ != Pending::Restart) Kill(false);
}

void TweenCore::Complete() {
    if (killed || completed) return;
    if (!TargetAlive()) {
        KillSilently();
        return;
    }
    if (Busy()) {
        // A plain Complete must not weaken a kill that is already waiting.
        if (pending_ != Pending::CompleteAndKill) pending_ = Pending::Complete;
        return;
    }
    if (loops >= 0) {
        MoveTo(Span());
        return;
    }
    {
        BusyScope scope(*this);
        if (Duration() > 0) {
            stopAtLoopEnd_ = true;
            // Aims at the end of the current loop: with a delay of 1 and loops of 2, loop 3 ends
            // at 9. The flag keeps LoopAt from counting that moment as loop 4.
            Render(delay + (std::max(loop_, 0LL) + 1) * Duration());
            stopAtLoopEnd_ = false;
        } else if (!started) {
            Render(delay);
        }
        // Called directly because Render never reaches the end of an infinite span.
        if (!killed) Finish();
    }
    RunPending();
}

void TweenCore::Kill(bool complete) {
    if (killed) return;
    if (!TargetAlive()) {
        KillSilently();
        return;
    }
    if (complete) {
        if (Busy()) {
            pending_ = Pending::CompleteAndKill;
            return;
        }
        Complete();
        // With autoKill, completing has already killed the tween and run OnKill; going on would
        // run it twice.
        if (killed) return;
    }
    KillSilently();
    // Uses Call because Fire skips a killed tween. Handles are already inactive when OnKill runs.
    Call(onKill);
}

void TweenCore::KillSilently() {
    if (killed) return;
    killed = true;
    KillChildren();
}

void TweenCore::Rewind() {
    // A tween that never started has no start value to put back. `started` stays set, so Startup
    // and OnStart don't run again.
    if (started) RewindContent();
    position_ = 0;
    loop_ = -1;
    completed = false;
}

void TweenCore::Restart() {
    if (killed) return;
    if (!TargetAlive()) {
        KillSilently();
        return;
    }
    if (Busy()) {
        pending_ = Pending::Restart;
        return;
    }
    Rewind();
    playing = true;
}

void TweenCore::RunPending() {
    if (busy_ > 0 || pending_ == Pending::None) return;
    Pending p = pending_;
    // Cleared first, because the action below may render and leave a new request.
    pending_ = Pending::None;
    if (killed) return;
    switch (p) {
        case Pending::Complete: Complete(); break;
        case Pending::CompleteAndKill: Kill(true); break;
        case Pending::Restart: Restart(); break;
        case Pending::None: break;
    }
}

}  // namespace engine::detail
