#pragma once
// A timeline of child tweens and callbacks, played as one tween.
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

class SequenceTween final : public TweenCore {
public:
    double Duration() const override { return duration_; }

    // Each returns false (and logs why) when the sequence or the child can no longer be changed.
    bool Insert(double at, const std::shared_ptr<TweenCore>& child);
    bool Append(const std::shared_ptr<TweenCore>& child) { return Insert(duration_, child); }
    bool Join(const std::shared_ptr<TweenCore>& child) { return Insert(lastStart_, child); }
    bool InsertCallback(double at, std::function<void()> callback);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);

protected:
    void RenderSpan(long long loop, double a, double b, bool reversed, bool includeStart) override;
    bool RendersEveryLoop() const override { return true; }
    void RewindContent() override;
    void KillChildren() override;

private:
    struct Item {
        double time;
        std::shared_ptr<TweenCore> child;  // or
        Callback callback;
    };
    bool Editable() const;
    void Place(Item item);
    bool ChildAlive(const TweenCore& child);
    void MoveChild(TweenCore& child, double to);
    void RewindChild(TweenCore& child);

    std::vector<Item> items_;  // by time; ties in the order they were added
    double duration_ = 0;
    double lastStart_ = 0;
};

}  // namespace engine::detail
