#pragma once
// A small animation state machine. An animator controller is a JSON resource
// ("Animations/<name>.json"):
//   {"states": [{"name": "Idle"},
//               {"name": "Placed", "loop": false,
//                "keys": {"localScale": [[0, 1, 1, 1], [0.15, 1.2, 1.2, 1], [0.3, 1, 1, 1]],
//                         "localRotation": [[0, 0, 0, 0], [0.3, 0, 0, 10]],
//                         "localPosition": [[0, 0, 0, 0]], "color": [[0, 1, 1, 1, 0.5], [0.3, 1, 1, 1, 1]]},
//                "transitions": {"Play": "Placed"}}]}
// The first state is the one an animator starts in. A state's keys are [time, values...] rows per
// property (rotation as Euler degrees x, y, z; colour r, g, b, a of the object's sprite renderer or
// UI graphic), sampled linearly on the engine's scaled time; a state without keys leaves its
// object alone. A trigger moves the current state along its transition of that name, otherwise it
// waits (a trigger stays set until a state takes it). A clip that does not loop ends on its last
// key and then leaves the object alone.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class AnimatorController {
public:
    struct Key {
        float time = 0;
        float v[4] = {0, 0, 0, 0};
    };
    struct State {
        std::string name;
        bool loop = false;
        std::vector<Key> localPosition, localRotation, localScale, color;
        std::vector<std::pair<std::string, std::string>> transitions;  // trigger -> state
        float Length() const;
    };

    static constexpr const char* kFolder = "Animations/";

    // The controller of that name, read once per run; null (logged) when it is missing or
    // unreadable.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name);
    // Null (logged with `origin`) when the text is not a controller with at least one state.
    static std::shared_ptr<AnimatorController> FromJson(std::string_view text, std::string_view origin);
    // A controller of bare states (no keys), as older templates list them.
    static std::shared_ptr<AnimatorController> FromStateNames(const std::vector<std::string>& names);

    const std::string& name() const { return name_; }
    const std::vector<State>& states() const { return states_; }
    const State* Find(std::string_view state) const;

private:
    std::string name_;
    std::vector<State> states_;
};

class Animator : public Behaviour {
public:
    static constexpr const char* kTypeName = "Animator";

    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Starts over in the controller's first state; null leaves the animator without states.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Enters the state from its start (normalizedTime 0..1 of its length); a state the controller
    // lacks is logged and nothing changes.
    void Play(std::string_view state, float normalizedTime = 0);
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }
    bool HasState(std::string_view state) const;

    void OnFrame() override;
    void ReadFields(FieldReader& fields) override;

private:
    const AnimatorController::State* Current() const;
    void Enter(const AnimatorController::State& state, float time);
    void Sample();

    std::shared_ptr<const AnimatorController> controller_;
    std::string current_;
    float time_ = 0;
    std::vector<std::string> triggers_;
};

}  // namespace engine
