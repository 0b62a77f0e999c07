#pragma once
// A handle to a sequence: child tweens and callbacks laid out on one timeline. Children are
// added before the sequence first plays; a child plays only as part of the sequence.
#include <functional>
#include <memory>

#include "engine/tween/SequenceTween.h"
#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public TweenSettings<Sequence> {
public:
    Sequence() = default;

    // At the current end.
    Sequence& Append(const TweenRef& tween);
    // At the start of what was added last.
    Sequence& Join(const TweenRef& tween);
    Sequence& Insert(float atTime, const TweenRef& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

private:
    explicit Sequence(const std::shared_ptr<detail::SequenceTween>& core) : TweenSettings(core) {}
    std::shared_ptr<detail::SequenceTween> Core() const;
    friend class TweenScheduler;
};

}  // namespace engine
