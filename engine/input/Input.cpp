/*
 * Collects pointer, key and text events from SDL, a timed script and the Inject calls in one
 * queue, and turns them once per frame into the state the getters read. Update drives this: it
 * drops lifted fingers and clears the last frame's edges, lets PollSdl and the due script steps
 * append to the queue, applies events from the front until one must wait, then rebuilds the touch
 * list. The right and middle mouse buttons skip the queue. Everything is kept in one InputState
 * reached through State(), and the button, key and touch getters change their answers only when
 * Update runs.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/InputScript.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

// One queue for three kinds of event keeps their order relative to each other. Apply tests isText
// first, then isKey; with neither set the entry is a pointer event.
struct Queued {
    bool isKey = false;
    PointerEvent pointer;
    KeyCode key = KeyCode::None;
    bool keyDown = false;
    bool isText = false;
    std::string text;  // typed text (isText)
};

Queued PointerQueued(PointerEvent e) {
    Queued q;
    q.pointer = e;
    return q;
}

// A lifted finger stays in the map as Ended or Canceled until the next Update, so its end can be
// read for one frame.
struct Finger {
    Vector2 position, lastPosition;
    TouchPhase phase = TouchPhase::Began;
    bool changedThisFrame = false;  // began or ended in this frame
};

struct InputState {
    bool multiTouch = true;
    std::deque<Queued> queue;
    std::map<int, Finger> fingers;     // by pointer id, in order of id
    // Must name the same ids as `fingers`: Update looks each one up with at(), which throws on a
    // missing id.
    std::vector<int> order;            // pointer ids in the order they went down
    std::set<int> ignored;             // fingers pressed while multi-touch was off
    std::vector<Touch> touches;
    std::vector<PointerEvent> frameEvents;
    Vector2 mouse;
    std::set<KeyCode> keys, keysDown, keysUp;
    std::string typed;  // this frame's text
    bool textInput = false;
    // Index 1 is the right button and 2 the middle one; 0 stays unused because the left button is
    // pointer 0.
    bool extraButtons[3] = {}, extraDown[3] = {}, extraUp[3] = {};
    std::map<SDL_FingerID, int> sdlFingers;  // SDL touch fingers to pointer ids
    std::optional<InputScript> script;
    std::size_t scriptNext = 0;
    double scriptStart = 0;
};

InputState& State() { return Engine::Current().RunLocal<InputState>(); }

KeyCode FromSdl(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_w: return KeyCode::W;
    default: return KeyCode::None;
    }
}

// Takes the lowest id from 1 up that neither map holds. sdlFingers covers a press still queued,
// `fingers` a finger that lifted but is not yet dropped: with 1 and 2 down, a finger landing just
// after 1 lifts gets 3, not 1.
int FreePointerId(const InputState& s) {
    int id = 1;  // 0 is the mouse's
    while (s.fingers.contains(id) || std::any_of(s.sdlFingers.begin(), s.sdlFingers.end(), [&](auto& e) { return e.second == id; })) ++id;
    return id;
}

void PollSdl(InputState& s) {
    RenderSystem* rs = RenderSystem::Current();
    // Without a window SDL's events are not read here; input then comes from scripts and
    // injection.
    if (!rs || rs->device().Headless()) return;
    RenderDevice& dev = rs->device();
    auto toScreen = [&](float wx, float wy) { return Screen::FromFrame(dev.WindowToFrame({wx, wy})); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: Engine::Current().RequestQuit("window closed"); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as mouse events; taking them would count one touch twice,
            // as pointer 0 and as its own finger.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                s.queue.push_back(PointerQueued({0, down ? PointerAction::Press : PointerAction::Release, toScreen(e.button.x, e.button.y)}));
            } else {
                int b = e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
                if (b < 0) break;
                // Set at once, not queued, so a click that starts and ends within one poll leaves
                // extraDown and extraUp both set and extraButtons false.
                s.extraButtons[b] = down;
                (down ? s.extraDown : s.extraUp)[b] = true;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            s.queue.push_back(PointerQueued({0, PointerAction::Move, toScreen(e.motion.x, e.motion.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(dev.Window(), &ww, &wh);
            // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide is
            // 400.
            Vector2 p = toScreen(e.tfinger.x * ww, e.tfinger.y * wh);
            if (e.type == SDL_FINGERDOWN) s.sdlFingers[e.tfinger.fingerId] = FreePointerId(s);
            auto it = s.sdlFingers.find(e.tfinger.fingerId);
            // A motion or lift without a known press has no pointer id and is dropped.
            if (it == s.sdlFingers.end()) break;
            PointerAction a = e.type == SDL_FINGERDOWN ? PointerAction::Press
                              : e.type == SDL_FINGERUP ? PointerAction::Release : PointerAction::Move;
            s.queue.push_back(PointerQueued({it->second, a, p}));
            if (e.type == SDL_FINGERUP) s.sdlFingers.erase(it);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            if (KeyCode k = FromSdl(e.key.keysym.sym); k != KeyCode::None) {
                Queued q;
                q.isKey = true;
                q.key = k;
                q.keyDown = e.type == SDL_KEYDOWN;
                s.queue.push_back(q);
            }
            break;
        case SDL_TEXTINPUT: {
            Queued q;
            q.isText = true;
            q.text = e.text.text;
            s.queue.push_back(q);
            break;
        }
        default: break;
        }
    }
}

// Applies one queued event; false when it must wait for the next frame.
bool Apply(InputState& s, const Queued& q) {
    if (q.isText) {
        s.typed += q.text;
        return true;
    }
    if (q.isKey) {
        if (q.keyDown) {
            // The key went up this frame; taking the new press now would report up and down
            // together.
            if (s.keysUp.contains(q.key)) return false;
            // A press of a key already held inserts nothing, so it gives no second GetKeyDown.
            if (s.keys.insert(q.key).second) s.keysDown.insert(q.key);
        } else if (s.keys.contains(q.key)) {
            // Pressed this frame: the release waits, so GetKey is true for at least one frame.
            if (s.keysDown.contains(q.key)) return false;
            s.keys.erase(q.key);
            s.keysUp.insert(q.key);
        }
        return true;
    }
    const PointerEvent& e = q.pointer;
    // Set by hover moves too, so mousePosition follows the mouse with no button held.
    if (e.pointerId == 0) s.mouse = e.position;
    auto it = s.fingers.find(e.pointerId);
    bool down = it != s.fingers.end() && it->second.phase != TouchPhase::Ended && it->second.phase != TouchPhase::Canceled;
    switch (e.action) {
    case PointerAction::Press: {
        // A second press of a finger that is down counts as a move, so it neither begins again nor
        // enters `order` twice.
        if (down) return Apply(s, PointerQueued({e.pointerId, PointerAction::Move, e.position}));
        if (it != s.fingers.end()) return false;  // it lifted this frame: press again next frame
        if (!s.multiTouch && !s.fingers.empty()) {
            // Consumed rather than held back, so the queue moves on; the mark lets the matching
            // release be swallowed below.
            s.ignored.insert(e.pointerId);
            return true;
        }
        // Equal positions make the first delta zero, and the final true makes a release in this
        // frame wait.
        s.fingers[e.pointerId] = {e.position, e.position, TouchPhase::Began, true};
        s.order.push_back(e.pointerId);
        break;
    }
    case PointerAction::Move:
        if (!down) return true;  // hovering
        it->second.position = e.position;
        // A finger that began this frame keeps Began even if it also moves, or GetMouseButtonDown
        // would miss the press.
        if (it->second.phase == TouchPhase::Stationary) it->second.phase = TouchPhase::Moved;
        break;
    case PointerAction::Release:
    case PointerAction::Cancel:
        if (s.ignored.erase(e.pointerId)) return true;
        if (!down) return true;
        if (it->second.changedThisFrame) return false;  // pressed this frame: lift next frame
        it->second.position = e.position;
        it->second.phase = e.action == PointerAction::Release ? TouchPhase::Ended : TouchPhase::Canceled;
        it->second.changedThisFrame = true;
        break;
    }
    if (s.ignored.contains(e.pointerId)) return true;
    // Reached only by events that took effect. One that must wait returned false earlier, so it is
    // recorded once, in the frame that applies it.
    s.frameEvents.push_back(e);
    return true;
}

}  // namespace

bool Input::multiTouchEnabled() { return State().multiTouch; }
// Turning it off lifts no finger that is already down; the flag is read only when a press is
// applied.
void Input::SetMultiTouchEnabled(bool on) { State().multiTouch = on; }

// The list is rebuilt in place by each Update; copy it to keep a frame's touches.
const std::vector<Touch>& Input::touches() { return State().touches; }
int Input::touchCount() { return static_cast<int>(State().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& t = State().touches;
    // The default Touch returned here has finger id 0 and phase Began, so it looks like a real
    // press; check touchCount first.
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range");
        return {};
    }
    return t[index];
}

namespace {
// The finger the mouse API reports: the first one down.
const Touch* FirstTouch() {
    // `touches` follows the order of pressing. When the first finger is gone the next one takes
    // its place, already Stationary or Moved, so no new GetMouseButtonDown is reported.
    auto& t = State().touches;
    return t.empty() ? nullptr : &t.front();
}
}  // namespace

bool Input::GetMouseButtonDown(int b) {
    if (b != 0) return b > 0 && b < 3 && State().extraDown[b];
    auto* t = FirstTouch();
    return t && t->phase == TouchPhase::Began;
}
// Button 0 still reads true in the frame its finger lifts, while 1 and 2 read false as soon as
// they are released.
bool Input::GetMouseButton(int b) {
    if (b != 0) return b > 0 && b < 3 && State().extraButtons[b];
    return FirstTouch() != nullptr;
}
bool Input::GetMouseButtonUp(int b) {
    if (b != 0) return b > 0 && b < 3 && State().extraUp[b];
    auto* t = FirstTouch();
    return t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
}
Vector3 Input::mousePosition() {
    auto* t = FirstTouch();
    Vector2 p = t ? t->position : State().mouse;
    return {p.x, p.y, 0};
}

bool Input::GetKeyDown(KeyCode k) { return State().keysDown.contains(k); }
bool Input::GetKey(KeyCode k) { return State().keys.contains(k); }
bool Input::GetKeyUp(KeyCode k) { return State().keysUp.contains(k); }

namespace {
Queued KeyEvent(KeyCode key, bool down) {
    Queued q;
    q.isKey = true;
    q.key = key;
    q.keyDown = down;
    return q;
}
Queued TextEvent(std::string text) {
    Queued q;
    q.isText = true;
    q.text = std::move(text);
    return q;
}
}  // namespace

void Input::Inject(const PointerEvent& e) { State().queue.push_back(PointerQueued(e)); }
void Input::InjectKey(KeyCode key, bool down) { State().queue.push_back(KeyEvent(key, down)); }
const std::string& Input::inputString() { return State().typed; }
void Input::InjectText(std::string text) { State().queue.push_back(TextEvent(std::move(text))); }

void Input::SetTextInputActive(bool on) {
    auto& s = State();
    if (s.textInput == on) return;
    s.textInput = on;
    RenderSystem* rs = RenderSystem::Current();
    // The flag is kept without a window as well; injected text does not depend on it.
    if (!rs || rs->device().Headless()) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

// Replaces a script still playing: its remaining steps are lost, but those already queued are
// still applied.
void Input::PlayScript(InputScript script) {
    auto& s = State();
    s.script = std::move(script);
    s.scriptNext = 0;
    s.scriptStart = Time::unscaledTime();
}

bool Input::PlayScriptFile(const std::string& path) {
    auto script = InputScript::Load(path);
    if (!script) return false;
    Log::Info("Input script " + path + ": " + std::to_string(script->steps().size()) + " steps");
    PlayScript(std::move(*script));
    return true;
}

bool Input::ScriptFinished() {
    auto& s = State();
    // Counts steps queued, not applied: a last release may still be waiting in the queue for the
    // next frame.
    return !s.script || s.scriptNext >= s.script->steps().size();
}

const std::vector<PointerEvent>& Input::FrameEvents() { return State().frameEvents; }

void Input::Update() {
    InputState& s = State();
    // Last frame's lifted fingers go; the others are stationary until they move.
    for (auto it = s.fingers.begin(); it != s.fingers.end();) {
        Finger& f = it->second;
        if (f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled) {
            // Removed from both containers together, to keep the at() lookup below valid.
            std::erase(s.order, it->first);
            it = s.fingers.erase(it);
            continue;
        }
        f.phase = TouchPhase::Stationary;
        f.changedThisFrame = false;
        // The delta thus spans the whole frame: from 10 by way of 14 to 20 gives 10.
        f.lastPosition = f.position;
        ++it;
    }
    // These must be cleared before the queue is applied: Apply reads keysUp and keysDown to decide
    // what waits, so stale entries would hold an event for ever.
    s.frameEvents.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    s.typed.clear();
    for (int b = 0; b < 3; ++b) s.extraDown[b] = s.extraUp[b] = false;

    // New events go behind those already queued, whether injected or held over from the last
    // frame.
    PollSdl(s);
    if (s.script) {
        double now = Time::unscaledTime() - s.scriptStart;
        auto& steps = s.script->steps();
        // Queues each step that is due, so a slow frame catches up. The small margin keeps
        // rounding from delaying a step by a frame.
        for (; s.scriptNext < steps.size() && steps[s.scriptNext].time <= now + 1e-9; ++s.scriptNext) {
            const auto& st = steps[s.scriptNext];
            if (st.isText) {
                s.queue.push_back(TextEvent(st.text));
            } else if (st.isKey) {
                s.queue.push_back(KeyEvent(st.key, st.keyDown));
            } else {
                PointerEvent e = st.pointer;
                // Script positions are in frame coordinates and are converted when due, by the
                // same call that SDL positions go through.
                e.position = Screen::FromFrame(e.position);
                s.queue.push_back(PointerQueued(e));
            }
        }
    }
    while (!s.queue.empty() && Apply(s, s.queue.front())) s.queue.pop_front();

    s.touches.clear();
    float dt = Time::unscaledDeltaTime();
    for (int id : s.order) {
        auto& f = s.fingers.at(id);
        s.touches.push_back({id, f.position, f.position - f.lastPosition, dt, 1, f.phase});
    }
}

}  // namespace engine
