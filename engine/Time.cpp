/*
 * Reads the running engine's TimeState; inside a fixed step, deltaTime() and time() switch to the
 * fixed values, while the unscaled ones do not. realtimeSinceStartup() asks the clock at each
 * call, so it moves on within a frame.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

namespace engine {
namespace {
TimeState& T() { return Engine::Current().time(); }
}
float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::realtimeSinceStartup() { return Engine::Current().clock().MonotonicSeconds() - T().startReal; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::timeScale() { return T().timeScale; }
// A negative scale becomes 0; there is no upper limit.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
long long Time::frameCount() { return T().frameCount; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
}  // namespace engine
