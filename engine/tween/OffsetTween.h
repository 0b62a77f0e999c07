#pragma once
// Punch and shake: the value moves around where it was when the tween started and ends there.
#include <functional>
#include <random>

#include "engine/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

class OffsetTween final : public EasedTween {
public:
    // The offset from the start value at progress t in [0, 1]; zero at both ends.
    using Shape = std::function<Vector3(float)>;

    OffsetTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration, Shape shape);

    // `swings` times towards and away from the punch, fading to nothing; elasticity (0..1) is
    // how far a swing back goes past the start, as a share of the swing out.
    static Shape Punch(Vector3 punch, int swings, float elasticity);
    // Jumps between `points` - 1 random offsets within strength; each turns about 180 degrees
    // from the last, give or take `randomness` degrees. With fadeOut they shrink to nothing.
    static Shape Shake(Vector3 strength, int points, float randomness, bool fadeOut, std::mt19937& random);

    double Duration() const override { return duration_; }
    void SetRelative(bool) override;
    void FromCurrent(bool) override;

protected:
    void Startup() override { start_ = getter_(); }
    void RenderSpan(long long loop, double a, double b, bool reversed, bool includeStart) override;
    void RewindContent() override { setter_(start_); }

private:
    std::function<Vector3()> getter_;
    std::function<void(Vector3)> setter_;
    double duration_;
    Shape shape_;
    Vector3 start_{};
};

}  // namespace engine::detail
