#pragma once
// Frame time of the running engine: scaled and unscaled delta, time scale, the fixed step.
namespace engine {

class Time {
public:
    static float deltaTime();          // scaled; the fixed step inside fixed callbacks
    static float unscaledDeltaTime();
    static float time();               // scaled seconds since start
    static float unscaledTime();
    static double realtimeSinceStartup();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static long long frameCount();
    static float maximumDeltaTime();
};

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double startReal = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    long long frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
