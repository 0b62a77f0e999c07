/*
 * Forwards each timeline call to the SequenceTween behind the handle and returns the handle for
 * chaining. On a dead sequence the calls do nothing, and a refusal by the core doesn't reach the
 * caller.
 */
#include "engine/tween/Sequence.h"

namespace engine {

// The cast holds because a non-empty handle is built from a SequenceTween.
std::shared_ptr<detail::SequenceTween> Sequence::Core() const {
    return std::static_pointer_cast<detail::SequenceTween>(Lock());
}

Sequence& Sequence::Append(const TweenRef& tween) {
    if (auto c = Core()) c->Append(tween.Lock());
    return *this;
}

Sequence& Sequence::Join(const TweenRef& tween) {
    if (auto c = Core()) c->Join(tween.Lock());
    return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenRef& tween) {
    if (auto c = Core()) c->Insert(atTime, tween.Lock());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto c = Core()) c->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto c = Core()) c->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // A tween appended next starts at this same time but comes after the callback in order.
    if (auto c = Core()) c->InsertCallback(c->Duration(), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (auto c = Core()) c->InsertCallback(atTime, std::move(callback));
    return *this;
}

}  // namespace engine
