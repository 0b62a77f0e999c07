#pragma once
// Two easing curves for code that eases a value by hand; t is clamped to 0..1.

class EasingUtils {
public:
    EasingUtils() = delete;

    static float EaseInQuad(float start, float end, float t);
    static float EaseInOutSine(float start, float end, float t);
};
