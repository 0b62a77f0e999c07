#pragma once
// A player's tap on a button of a screen-space canvas: press and release where it is drawn, a
// frame apart. The UI system must be installed (engine::UiSystem::Install) for taps to arrive.
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "support/TestEngine.h"

namespace screens_test {

// Whether the button answered.
inline bool Tap(testing_support::TestEngine& app, const engine::Ref<engine::Button>& button) {
    const engine::Canvas* canvas = button->gameObject().GetComponentInParent<engine::Canvas>();
    if (!canvas) return false;
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; }, &clicks);
    const engine::Vector2 at = canvas->WorldToScreen(button->transform().position());
    engine::Input::InjectPress(at);
    app.Frames(1);
    engine::Input::InjectRelease(at);
    app.Frames(1);
    button->onClick.RemoveAll(&clicks);
    return clicks > 0;
}

}  // namespace screens_test
