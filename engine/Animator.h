#pragma once
// A stand-in for an animation state machine: it knows its states by name and which one plays.
// Playing a state changes nothing else yet; code that starts named states ("AlertAnimationOut")
// and the tests that look for them use it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Animator : public Behaviour {
public:
    static constexpr const char* kTypeName = "Animator";

    std::vector<std::string> states;

    // A state the animator lacks is logged and nothing changes.
    void Play(std::string_view state);
    const std::string& currentState() const { return current_; }
    bool HasState(std::string_view state) const;

    void ReadFields(FieldReader& fields) override;

private:
    std::string current_;
};

}  // namespace engine
