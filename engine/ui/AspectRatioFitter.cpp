/*
 * Sizes a rect to a width-to-height ratio, from one of its own sides or from its parent's size.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void AspectRatioFitter::Apply() {
    // Written as a negation so that a NaN ratio is refused along with zero and negative ones.
    if (!enabled() || !(aspectRatio > 0)) return;
    RectTransform& rt = RectTransform::Ensure(gameObject());
    const Vector2 own = rt.size();
    switch (aspectMode) {
        case AspectMode::None: return;
        case AspectMode::WidthControlsHeight:
            rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, own.x / aspectRatio);
            return;
        case AspectMode::HeightControlsWidth:
            rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, own.y * aspectRatio);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            RectTransform* parent = rt.parentRect();
            if (!parent) return;
            const Vector2 p = parent->size();
            // For a 200 by 100 parent and a ratio of 1, fitting goes by height and gives 100 by
            // 100; enveloping goes by width and gives 200 by 200.
            const bool byWidth = aspectMode == AspectMode::FitInParent ? p.x / aspectRatio <= p.y : p.x / aspectRatio >= p.y;
            const Vector2 s = byWidth ? Vector2{p.x, p.x / aspectRatio} : Vector2{p.y * aspectRatio, p.y};
            rt.SetAnchors({0, 0}, {1, 1});
            rt.SetAnchoredPosition({0, 0});
            // With the anchors at the parent's corners, the delta is the difference from the
            // parent's size.
            rt.SetSizeDelta({s.x - p.x, s.y - p.y});
            return;
        }
    }
}

void AspectRatioFitter::ReadFields(FieldReader& f) {
    int mode = static_cast<int>(aspectMode);
    f.Read("aspectMode", mode);
    // Numbers outside 0 to 4 are pulled to the nearest.
    aspectMode = static_cast<AspectMode>(std::clamp(mode, 0, 4));
    f.Read("aspectRatio", aspectRatio);
}

}  // namespace engine
