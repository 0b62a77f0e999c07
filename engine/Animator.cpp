#include "engine/Animator.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

bool Animator::HasState(std::string_view state) const {
    return std::find(states.begin(), states.end(), state) != states.end();
}

void Animator::Play(std::string_view state) {
    if (!HasState(state)) {
        Log::Warning("Animator on " + gameObject().name() + ": no state " + std::string(state));
        return;
    }
    current_ = std::string(state);
}

void Animator::ReadFields(FieldReader& f) { f.Read("states", states); }

}  // namespace engine
