/*
 * Keeps the screen's size, density and safe area as run-local state. Getters read a copy of it, or
 * the defaults when no engine is current, while setters need a current run.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <optional>

#include "engine/Engine.h"

namespace engine {

namespace {

struct ScreenState {
    int width = 1242;
    int height = 2208;
    float dpi = 326;
    std::optional<Rect> safeArea;
};

// Outside a run (tools) the screen reads as the defaults.
ScreenState State() {
    Engine* e = Engine::TryCurrent();
    return e ? e->RunLocal<ScreenState>() : ScreenState{};
}
ScreenState& Mutable() { return Engine::Current().RunLocal<ScreenState>(); }

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }

Rect Screen::safeArea() {
    auto s = State();
    Rect whole{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    if (!s.safeArea) return whole;
    // Never outside the screen, whatever the device reported.
    float x0 = std::clamp(s.safeArea->x, 0.0f, whole.width), y0 = std::clamp(s.safeArea->y, 0.0f, whole.height);
    // The far edge is clamped from the near one, so the size is never negative: on a 1242-wide
    // screen an area at x 2000, 100 wide, gives x 1242 and width 0.
    float x1 = std::clamp(s.safeArea->xMax(), x0, whole.width), y1 = std::clamp(s.safeArea->yMax(), y0, whole.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Screen::SetSize(int width, int height) {
    // At least one pixel, so code that divides by the size does not meet zero.
    Mutable().width = std::max(1, width);
    Mutable().height = std::max(1, height);
}
void Screen::SetDpi(float dpi) { Mutable().dpi = dpi > 0 ? dpi : 326; }
void Screen::SetSafeArea(Rect area) { Mutable().safeArea = area; }
void Screen::ResetSafeArea() { Mutable().safeArea.reset(); }

}  // namespace engine
