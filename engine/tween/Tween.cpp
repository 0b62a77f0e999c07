/*
 * Implements the handles game code holds. Each call first locks the weak pointer, does nothing if
 * the tween is gone or killed, and otherwise passes the request on or sets a field of the core.
 * The shared pointer from Lock keeps the core in memory until the call returns, even if a callback
 * kills the tween.
 */
#include "engine/tween/Tween.h"

#include "engine/Log.h"
#include "engine/tween/ValueTween.h"

namespace engine {

std::shared_ptr<detail::TweenCore> TweenRef::Lock() const {
    auto core = core_.lock();
    // A killed core may still be held elsewhere, so the flag is checked as well as the pointer.
    return core && !core->killed ? core : nullptr;
}

bool TweenRef::IsPlaying() const {
    auto c = Lock();
    return c && c->playing && !c->completed;
}

bool TweenRef::IsComplete() const {
    auto c = Lock();
    return c && c->completed;
}

void TweenRef::Kill(bool complete) {
    if (auto c = Lock()) c->Kill(complete);
}

void TweenRef::Pause() {
    if (auto c = Lock()) c->playing = false;
}

void TweenRef::Play() {
    if (auto c = Lock()) c->playing = true;
}

void TweenRef::Restart() {
    if (auto c = Lock()) c->Restart();
}

void TweenRef::Complete() {
    if (auto c = Lock()) c->Complete();
}

float TweenRef::Duration() const {
    auto c = Lock();
    // A dead handle gives 0, as does a live tween of no length; IsActive tells them apart.
    return c ? static_cast<float>(c->Duration()) : 0.0f;
}

std::shared_ptr<detail::EasedTween> Tween::Eased() const {
    // Valid because a non-empty Tween is built only from an EasedTween.
    return std::static_pointer_cast<detail::EasedTween>(Lock());
}

Tween& Tween::SetEase(Ease ease, std::optional<float> overshootOrAmplitude, float period) {
    if (auto c = Eased()) {
        c->ease = ease;
        c->overshootOrAmplitude = overshootOrAmplitude;
        c->period = period;
        // Progress prefers a curve when one is set, so an old curve would hide the ease chosen
        // here.
        c->curve = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(EaseCurve curve) {
    if (auto c = Eased()) c->curve = std::move(curve);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto c = Eased()) c->SetRelative(relative);
    return *this;
}

Tween& Tween::From(bool relative) {
    if (auto c = Eased()) c->FromCurrent(relative);
    return *this;
}

template <typename T>
Tween& Tween::FromValue(T value) {
    auto c = Eased();
    if (!c) return *this;
    // The cast gives null for a punch or shake as well as for a value tween of another type; the
    // tween is then left as it was.
    if (auto* v = dynamic_cast<detail::ValueTween<T>*>(c.get())) v->FromValue(value);
    else Log::Error("Tween: From() was given a value of another type than the tween's");
    return *this;
}

// These overloads are what instantiates the template, so another value type needs its own here.
Tween& Tween::From(float value) { return FromValue(value); }
Tween& Tween::From(Vector2 value) { return FromValue(value); }
Tween& Tween::From(Vector3 value) { return FromValue(value); }
Tween& Tween::From(Color value) { return FromValue(value); }

}  // namespace engine
