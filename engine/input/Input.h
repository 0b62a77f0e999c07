#pragma once
// Pointer, touch and key input of a frame. The mouse is the first finger (its left button
// presses it); touches from SDL are further fingers. Tests and --script inject the same events.
// Positions are screen pixels from the bottom-left corner.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class InputScript;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the last frame
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerAction { Press, Move, Release, Cancel };

struct PointerEvent {
    int pointerId = 0;
    PointerAction action = PointerAction::Press;
    Vector2 position;
};

enum class KeyCode { None, Escape, Return, Space, Backspace, Tab, UpArrow, DownArrow, LeftArrow, RightArrow, W };

class Input {
public:
    // With multi-touch off only the first finger down counts; others are ignored until it lifts.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool on);

    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Button 0 is the first finger; 1 and 2 are the mouse's right and middle buttons.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Queued for the next frame's input phase, in order. A press and a release of one pointer
    // never land in the same frame: the release waits a frame, so every press is seen.
    static void Inject(const PointerEvent& event);
    static void InjectPress(Vector2 screen, int pointerId = 0) { Inject({pointerId, PointerAction::Press, screen}); }
    static void InjectMove(Vector2 screen, int pointerId = 0) { Inject({pointerId, PointerAction::Move, screen}); }
    static void InjectRelease(Vector2 screen, int pointerId = 0) { Inject({pointerId, PointerAction::Release, screen}); }
    static void InjectKey(KeyCode key, bool down);
    // Text typed this frame (UTF-8), from SDL's text input or injected; "" when none.
    static const std::string& inputString();
    // Queued for the next frame, as if typed.
    static void InjectText(std::string text);
    // SDL sends typed text only while text input is on (a text field has focus).
    static void SetTextInputActive(bool on);

    // Plays timed input: its times count from now, in unscaled game time.
    static void PlayScript(InputScript script);
    // Reads and plays a script file; false (logged) when it cannot be read.
    static bool PlayScriptFile(const std::string& path);
    static bool ScriptFinished();

    // The pointer events this frame took, in order (what the UI event system dispatches).
    static const std::vector<PointerEvent>& FrameEvents();

    // The input phase of a frame: SDL's events when a window is open, due script events, then
    // the injected queue. Called from the engine's Input phase.
    static void Update();
};

}  // namespace engine
