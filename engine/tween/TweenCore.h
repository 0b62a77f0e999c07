#pragma once
// The state every tween shares: its own clock, delay, loops, callbacks, target and liveness.
// Value tweens and sequences derive from it; game code holds weak handles (Tween, Sequence),
// never a TweenCore itself.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/tween/Easing.h"

namespace engine {

enum class LoopType {
    Restart,      // every loop plays from the start
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop continues from where the last one ended (value tweens)
};

namespace detail {

class TweenCore {
public:
    using Callback = std::shared_ptr<const std::function<void()>>;

    virtual ~TweenCore() = default;

    // Length of one loop.
    virtual double Duration() const = 0;
    // The whole run: delay plus every loop; infinite for endless loops.
    double Span() const;
    double Position() const { return position_; }
    bool TargetAlive() const { return !alive || alive(); }
    // A sequence has laid out its children's timing; changing it later is refused (logged).
    bool CanChangeTiming() const;

    // Moves this tween's clock (delay included) to t, rendering and calling back on the way.
    void MoveTo(double t);
    void Advance(double dt) { MoveTo(position_ + dt); }
    // Jumps to the end (of the current loop when endless) and runs the completion.
    void Complete();
    // With complete, runs Complete first. OnKill runs unless the target is gone.
    void Kill(bool complete);
    // Stops without a single callback: the target is gone, or the owner went away.
    void KillSilently();
    // Back to the start, delay included, and playing. OnStart does not run again.
    void Restart();
    // Back to the start without playing; a sequence does this to its children.
    void Rewind();
    // Whether any loop has been rendered since the start (or the last rewind).
    bool Rendered() const { return loop_ >= 0; }

    // Settings.
    float delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool autoKill = true;
    const void* target = nullptr;
    std::function<bool()> alive;
    std::string id;  // what the scheduler's by-id calls look for; empty: none
    Callback onStart, onUpdate, onComplete, onKill;

    // State.
    bool playing = true;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool nested = false;  // owned and driven by a sequence

protected:
    // Reads start values; runs once, when the tween is first reached.
    virtual void Startup() {}
    // Renders loop `loop` from a to b on the loop's own clock [0, Duration()] (b < a when a
    // parent plays it backwards). `reversed` says a yoyo loop runs backwards; for a tween of no
    // length it picks the start over the end. `includeStart` marks a loop just begun.
    virtual void RenderSpan(long long loop, double a, double b, bool reversed, bool includeStart) = 0;
    // Sequences render every loop they pass so that their callbacks run once per loop; a value
    // tween only needs the last.
    virtual bool RendersEveryLoop() const { return false; }
    // Puts the target back as it was at the start.
    virtual void RewindContent() {}
    virtual void KillChildren() {}

    void Fire(const Callback& callback);  // not once killed
    static void Call(const Callback& callback);
    bool Busy() const { return busy_ > 0; }

private:
    struct BusyScope;
    enum class Pending { None, Complete, CompleteAndKill, Restart };

    void RenderLoops(double from, double to);
    long long LoopAt(double t) const;
    void Render(double t);
    void Finish();
    void RunPending();

    double position_ = 0;
    long long loop_ = -1;  // loop rendered last, -1 before the first
    int busy_ = 0;
    bool stopAtLoopEnd_ = false;
    Pending pending_ = Pending::None;
};

// A tween with an ease: value, punch and shake tweens.
class EasedTween : public TweenCore {
public:
    Ease ease = Ease::OutQuad;
    std::optional<float> overshootOrAmplitude;
    float period = 0;
    EaseCurve curve;

    float Progress(float t) const { return curve ? curve(t) : Easing::Evaluate(ease, t, overshootOrAmplitude, period); }

    virtual void SetRelative(bool relative) = 0;
    // Swaps start and end: the end becomes the current value, the start is set at once.
    virtual void FromCurrent(bool relative) = 0;
};

}  // namespace detail
}  // namespace engine
