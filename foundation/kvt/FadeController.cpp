/*
 * Fades a canvas group with two routines, one per direction, whose handles tell ShowFade and
 * HideFade what is running. Each public call first stops the opposite routine, then sets touch
 * blocking, and starts its own routine only if none is active.
 */
#include "foundation/kvt/FadeController.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace Kvt {

namespace {
constexpr float kAlphaPerSecond = 4;
}  // namespace

void FadeController::ReadFields(engine::FieldReader& fields) { fields.ReadRef("canvasGroup", canvasGroup); }

engine::CanvasGroup& FadeController::Group() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
    return *canvasGroup;
}

void FadeController::ShowFade(Action action, int delayInFrames) {
    if (hideRoutine.IsRunning()) StopRoutine(hideRoutine);
    hideRoutine = {};
    engine::CanvasGroup& group = Group();
    group.blocksRaycasts = true;
    // Only a hidden layer starts from 0. One caught halfway through a fade out carries on from its
    // current alpha, so from 0.5 it needs 0.125 s.
    if (!gameObject().activeSelf()) {
        group.alpha = 0;
        gameObject().SetActive(true);
    }
    if (!showRoutine.IsRunning()) showRoutine = StartRoutine(FadeIn(std::move(action), delayInFrames));
}

void FadeController::HideFade(Action action, int delayInFrames) {
    if (!gameObject().activeSelf()) return;
    if (showRoutine.IsRunning()) StopRoutine(showRoutine);
    showRoutine = {};
    engine::CanvasGroup& group = Group();
    group.alpha = 1;
    group.blocksRaycasts = false;
    if (!hideRoutine.IsRunning()) hideRoutine = StartRoutine(FadeOut(std::move(action), delayInFrames));
}

engine::Routine FadeController::FadeIn(Action action, int delayInFrames) {
    for (int i = 0; i < delayInFrames; ++i) co_await engine::NextFrame();
    // Steps can overshoot: at 30 frames per second each adds about 0.133, so the eighth reaches
    // about 1.067 and is then set to exactly 1.
    while (Group().alpha < 1) {
        co_await engine::NextFrame();
        Group().alpha += kAlphaPerSecond * engine::Time::unscaledDeltaTime();
    }
    Group().alpha = 1;
    // Cleared before the action runs, so an action that calls HideFade does not try to stop the
    // routine it is running in.
    showRoutine = {};
    if (action) action();
}

engine::Routine FadeController::FadeOut(Action action, int delayInFrames) {
    for (int i = 0; i < delayInFrames; ++i) co_await engine::NextFrame();
    while (Group().alpha > 0) {
        co_await engine::NextFrame();
        Group().alpha -= kAlphaPerSecond * engine::Time::unscaledDeltaTime();
    }
    Group().alpha = 0;
    hideRoutine = {};
    if (action) action();
    gameObject().SetActive(false);
}

}  // namespace Kvt
