#pragma once
// Handles to tweens. A handle is weak: once its tween is killed or done, every call on it does
// nothing and IsActive() is false, however long the handle is kept.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class TweenScheduler;
class Sequence;

// What every tween handle can do.
class TweenRef {
public:
    TweenRef() = default;

    bool IsActive() const { return Lock() != nullptr; }
    // Active, not paused and not complete (waiting out its delay counts as playing).
    bool IsPlaying() const;
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    // With complete, jumps to the end first and runs the completion.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    void Restart();
    void Complete();
    // Forgets the tween (the tween plays on).
    void Reset() { core_.reset(); }

    // Seconds of one loop (a sequence: its whole timeline).
    float Duration() const;

protected:
    explicit TweenRef(const std::shared_ptr<detail::TweenCore>& core) : core_(core) {}
    std::shared_ptr<detail::TweenCore> Lock() const;

    std::weak_ptr<detail::TweenCore> core_;
    friend class Sequence;
};

// The settings every tween has; each returns the handle for chaining.
template <typename Self>
class TweenSettings : public TweenRef {
public:
    using TweenRef::TweenRef;

    Self& SetDelay(float seconds) {
        if (auto c = Lock(); c && c->CanChangeTiming()) c->delay = seconds > 0 ? seconds : 0;
        return self();
    }
    // count -1: endless. Incremental applies to value tweens; a sequence restarts instead.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        if (auto c = Lock(); c && c->CanChangeTiming()) {
            c->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
            c->loopType = type;
        }
        return self();
    }
    // Unscaled time plays while the time scale is 0.
    Self& SetUpdate(bool unscaledTime) {
        if (auto c = Lock()) c->unscaled = unscaledTime;
        return self();
    }
    // Off: the tween stays (complete) after its end until killed, so it can be restarted.
    Self& SetAutoKill(bool autoKill) {
        if (auto c = Lock()) c->autoKill = autoKill;
        return self();
    }
    // The target is what KillAll and IsTweening look for; once alive answers false the tween
    // stops without calling back.
    Self& SetTarget(const void* target, std::function<bool()> alive = {}) {
        if (auto c = Lock()) {
            c->target = target;
            c->alive = std::move(alive);
        }
        return self();
    }
    // The name the scheduler's by-id calls (Pause, Play, Kill) look for.
    Self& SetId(std::string id) {
        if (auto c = Lock()) c->id = std::move(id);
        return self();
    }
    Self& OnStart(std::function<void()> fn) { return Set(&detail::TweenCore::onStart, std::move(fn)); }
    Self& OnUpdate(std::function<void()> fn) { return Set(&detail::TweenCore::onUpdate, std::move(fn)); }
    Self& OnComplete(std::function<void()> fn) { return Set(&detail::TweenCore::onComplete, std::move(fn)); }
    Self& OnKill(std::function<void()> fn) { return Set(&detail::TweenCore::onKill, std::move(fn)); }

private:
    Self& self() { return static_cast<Self&>(*this); }
    Self& Set(detail::TweenCore::Callback detail::TweenCore::*slot, std::function<void()> fn) {
        if (auto c = Lock()) {
            (*c).*slot = fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
        }
        return self();
    }
};

// A value, punch or shake tween.
class Tween : public TweenSettings<Tween> {
public:
    Tween() = default;

    // overshootOrAmplitude: back's overshoot (default 1.70158) or elastic's amplitude;
    // period: elastic's period (0: the curve's own).
    Tween& SetEase(Ease ease, std::optional<float> overshootOrAmplitude = {}, float period = 0);
    Tween& SetEase(EaseCurve curve);
    // The end value is added to the value the tween starts from.
    Tween& SetRelative(bool relative = true);
    // Plays from the end value to the current one; the target shows the start at once.
    Tween& From(bool relative = false);
    // Plays from `value` (set at once) to the end value. The type must be the tween's.
    Tween& From(float value);
    Tween& From(Vector2 value);
    Tween& From(Vector3 value);
    Tween& From(Color value);

private:
    explicit Tween(const std::shared_ptr<detail::EasedTween>& core) : TweenSettings(core) {}
    std::shared_ptr<detail::EasedTween> Eased() const;
    template <typename T> Tween& FromValue(T value);
    friend class TweenScheduler;
};

}  // namespace engine
