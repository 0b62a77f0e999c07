#pragma once
// The screen of this run: its size in pixels (the frame buffer's), density and the device's safe
// area. Screen positions are pixels from the bottom-left corner, y up, as game code expects;
// only the render device works top-down.
#include "engine/Math.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // The part of the screen that no notch or rounded corner covers; the whole screen unless
    // the device services set one.
    static Rect safeArea();

    // The render system sets the size of its frame buffer; headless tests may set any.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(Rect area);
    static void ResetSafeArea();

    // Screen pixels (bottom-left origin) to frame pixels (top-left origin), and back.
    static Vector2 ToFrame(Vector2 screen) { return {screen.x, height() - screen.y}; }
    static Vector2 FromFrame(Vector2 frame) { return {frame.x, height() - frame.y}; }
};

}  // namespace engine
