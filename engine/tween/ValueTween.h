/*
 * Tweens one value from start_ to end_, writing it through the setter at each render. The start
 * comes from the getter in Startup, unless a From call fixed it earlier, and a relative end is
 * resolved there too.
 */
#pragma once
// A tween of one value (float, Vector2, Vector3, Color) read and written through functions.
#include <functional>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

// The arithmetic a tween needs; Color has no operators of its own.
template <typename T> T Add(T a, T b) { return a + b; }
template <typename T> T Sub(T a, T b) { return a - b; }
template <typename T> T Scale(T a, float s) { return a * s; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color Scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
// Unclamped so that an ease can overshoot: from 10 to 20, t = 1.1 gives 21.
template <typename T> T LerpUnclamped(T a, T b, float t) { return Add(a, Scale(Sub(b, a), t)); }

template <typename T>
class ValueTween final : public EasedTween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), duration_(duration > 0 ? duration : 0) {}

    double Duration() const override { return duration_; }

    void SetRelative(bool relative) override { relative_ = relative; }

    void FromCurrent(bool relative) override {
        if (!CanSetFrom()) return;
        T current = getter_();
        // The present value becomes the end. With a value of 5 and an end of 2, a relative call
        // runs from 7 to 5, otherwise from 2 to 5.
        start_ = relative ? Add(current, end_) : end_;
        end_ = current;
        relative_ = false;
        hasStart_ = true;
        setter_(start_);
    }

    void FromValue(T value) {
        if (!CanSetFrom()) return;
        start_ = value;
        hasStart_ = true;
        setter_(start_);
    }

protected:
    void Startup() override {
        if (!hasStart_) start_ = getter_();
        if (relative_) end_ = Add(start_, end_);
        // Cleared once end_ is absolute, or another Startup would add the start again.
        relative_ = false;
    }

    void RenderSpan(long long loop, double, double b, bool reversed, bool) override {
        // A zero duration cannot be divided by; it lands on the end, or on the start when
        // reversed.
        float t = duration_ > 0 ? static_cast<float>(b / duration_) : (reversed ? 0.0f : 1.0f);
        T value = LerpUnclamped(start_, end_, Progress(t));
        // Each loop sets off where the last ended: from 0 to 10, loop 2 covers 20 to 30.
        if (loopType == LoopType::Incremental) value = Add(value, Scale(Sub(end_, start_), static_cast<float>(loop)));
        setter_(value);
    }

    void RewindContent() override { setter_(start_); }

private:
    bool CanSetFrom() const {
        if (started || nested) {
            Log::Error("Tween: From() must come before the tween starts");
            return false;
        }
        return true;
    }

    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
    double duration_;
    bool relative_ = false;
    bool hasStart_ = false;
};

}  // namespace engine::detail
