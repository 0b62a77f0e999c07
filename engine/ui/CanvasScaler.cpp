/*
 * Turns the screen size into a scale factor and hands it to the canvas, which asks for it when it
 * fits itself to the screen.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/Resources.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Zero sizes would divide by zero or take the log of 0, so they fall back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float wr = screen.x / referenceResolution.x, hr = screen.y / referenceResolution.y;
    // For a 1000 x 2000 reference on a 2000 x 2000 screen the ratios are 2 and 1: Expand gives 1,
    // Shrink 2, and a match of 0.5 gives 2^0.5, about 1.41.
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(wr, hr);
    case ScreenMatchMode::Shrink: return std::max(wr, hr);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Between the two ratios on a log scale, so that halving one and doubling the other meet at 1.
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::pow(2.0f, std::log2(wr) * (1 - m) + std::log2(hr) * m);
}

void CanvasScaler::Apply(Canvas& canvas) const {
    canvas.SetScaleFactor(ScaleFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}));
}

void CanvasScaler::ReadFields(FieldReader& f) {
    int mode = static_cast<int>(uiScaleMode), match = static_cast<int>(screenMatchMode);
    f.Read("uiScaleMode", mode);
    f.Read("screenMatchMode", match);
    uiScaleMode = static_cast<ScaleMode>(mode);
    screenMatchMode = static_cast<ScreenMatchMode>(match);
    f.Read("referenceResolution", referenceResolution);
    f.Read("matchWidthOrHeight", matchWidthOrHeight);
    f.Read("scaleFactor", scaleFactor);
}

}  // namespace engine
