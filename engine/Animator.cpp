/*
 * Plays keyframed states on an object's transform and colour. A controller is immutable shared
 * data, loaded from JSON or built from bare names; the animator keeps its own state name, time and
 * pending triggers. Each frame either takes one transition or advances the time, and both ways end
 * in sampling the current state's keys. Sampling needs keys sorted by time, which the reader
 * ensures.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Controllers read in this run, by name (a missing one too, so it is logged once).
struct LoadedControllers {
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> byName;
};

// Rows of [time, values...]: times clamped at 0 and sorted, missing values 0.
std::vector<AnimatorController::Key> ReadKeys(const Json& rows, std::size_t width) {
    std::vector<AnimatorController::Key> keys;
    for (const Json& row : rows) {
        if (!row.is_array() || row.empty() || !row[0].is_number()) throw std::runtime_error("a key is not [time, values...]");
        AnimatorController::Key k;
        k.time = std::max(0.0f, row[0].get<float>());
        // Values beyond the width are ignored. A scale row [0.15, 1.2] therefore becomes 1.2, 0, 0
        // and flattens the object on y and z.
        for (std::size_t i = 0; i < width && i + 1 < row.size(); ++i) k.v[i] = row[i + 1].get<float>();
        // A number such as 1e300 is valid JSON but too large for a float, so it is caught here
        // before it can reach a transform.
        if (!std::all_of(std::begin(k.v), std::end(k.v), [](float v) { return std::isfinite(v); }) || !std::isfinite(k.time))
            throw std::runtime_error("a key is out of range");
        keys.push_back(k);
    }
    // The stable sort keeps rows of equal time in file order, so two of them make a step from the
    // first to the second.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return keys;
}

// The keys' values at t, linear between keys, held before the first and after the last.
void SampleKeys(const std::vector<AnimatorController::Key>& keys, float t, float out[4]) {
    // Callers must pass at least one key, since front() and back() are read below; Sample checks
    // this for each property.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const auto& k) { return v < k.time; });
    if (next == keys.begin() || next == keys.end()) {
        const auto& k = next == keys.begin() ? keys.front() : keys.back();
        std::copy(std::begin(k.v), std::end(k.v), out);
        return;
    }
    const auto& a = *(next - 1);
    const auto& b = *next;
    const float span = b.time - a.time;
    // Between 1.2 at 0.15 and 1 at 0.3, time 0.2 gives f = 1/3 and a value of about 1.133.
    const float f = span > 0 ? (t - a.time) / span : 1;
    for (int i = 0; i < 4; ++i) out[i] = a.v[i] + (b.v[i] - a.v[i]) * f;
}

}  // namespace

// ---- controller

float AnimatorController::State::Length() const {
    // The longest property sets the length: with scale ending at 0.3 and colour at 0.5 it is 0.5,
    // and scale holds its last key meanwhile. A state without keys has length 0.
    float length = 0;
    for (const auto* keys : {&localPosition, &localRotation, &localScale, &color})
        if (!keys->empty()) length = std::max(length, keys->back().time);
    return length;
}

const AnimatorController::State* AnimatorController::Find(std::string_view state) const {
    // When names repeat, the first state wins and the later ones cannot be reached by name.
    for (const State& s : states_)
        if (s.name == state) return &s;
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string_view origin) {
    try {
        Json json = Json::parse(text);
        auto controller = std::make_shared<AnimatorController>();
        controller->name_ = std::string(origin);
        for (const Json& s : json.at("states")) {
            State state;
            state.name = s.at("name").get<std::string>();
            state.loop = s.value("loop", false);
            if (const auto keys = s.find("keys"); keys != s.end()) {
                if (keys->contains("localPosition")) state.localPosition = ReadKeys(keys->at("localPosition"), 3);
                if (keys->contains("localRotation")) state.localRotation = ReadKeys(keys->at("localRotation"), 3);
                if (keys->contains("localScale")) state.localScale = ReadKeys(keys->at("localScale"), 3);
                if (keys->contains("color")) state.color = ReadKeys(keys->at("color"), 4);
            }
            // This JSON type keeps object members sorted by key, so transitions are stored in
            // alphabetical order of trigger, not file order. OnFrame tries them in that order when
            // several triggers are set.
            if (const auto to = s.find("transitions"); to != s.end())
                for (const auto& [trigger, target] : to->items()) state.transitions.emplace_back(trigger, target.get<std::string>());
            controller->states_.push_back(std::move(state));
        }
        if (controller->states_.empty()) throw std::runtime_error("no states");
        // Targets are checked only once all states are read, because a transition may name a state
        // further down.
        for (const State& s : controller->states_)
            for (const auto& [trigger, target] : s.transitions)
                if (!controller->Find(target)) throw std::runtime_error("state " + s.name + " goes to a state it lacks: " + target);
        return controller;
    } catch (const std::exception& e) {
        Log::Error("AnimatorController " + std::string(origin) + " is unreadable: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<AnimatorController> AnimatorController::FromStateNames(const std::vector<std::string>& names) {
    auto controller = std::make_shared<AnimatorController>();
    for (const std::string& n : names) {
        State state;
        state.name = n;
        controller->states_.push_back(std::move(state));
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name) {
    auto& loaded = Engine::Current().RunLocal<LoadedControllers>().byName;
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    const std::string path = kFolder + std::string(name);
    // The name becomes part of a resource path, so it is checked before anything is loaded.
    if (!Resources::IsSafeName(name)) {
        Log::Error("AnimatorController: refused name \"" + std::string(name) + "\"");
    } else if (auto text = Resources::LoadText(path)) {
        controller = FromJson(*text, name);
    } else {
        Log::Error("AnimatorController: no controller " + path);
    }
    // A null result is stored as well, so later requests for that name return at once without
    // another load or log line.
    loaded.emplace(std::string(name), controller);
    return controller;
}

// ---- animator

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    triggers_.clear();
    current_.clear();
    time_ = 0;
    // Only the name is set here; the first state's keys reach the object on the next OnFrame.
    if (controller_ && !controller_->states().empty()) current_ = controller_->states().front().name;
}

bool Animator::HasState(std::string_view state) const { return controller_ && controller_->Find(state); }

const AnimatorController::State* Animator::Current() const { return controller_ ? controller_->Find(current_) : nullptr; }

void Animator::Play(std::string_view state, float normalizedTime) {
    const AnimatorController::State* s = controller_ ? controller_->Find(state) : nullptr;
    if (!s) {
        Log::Warning("Animator on " + gameObject().name() + ": no state " + std::string(state));
        return;
    }
    // The fraction becomes seconds: 0.5 of a 0.3 second state starts at 0.15. A state of length 0
    // starts at 0.
    Enter(*s, std::clamp(normalizedTime, 0.0f, 1.0f) * s->Length());
}

void Animator::SetTrigger(std::string_view trigger) {
    // Each trigger is held at most once, so setting it twice before a frame causes one transition.
    if (std::find(triggers_.begin(), triggers_.end(), trigger) == triggers_.end()) triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) { std::erase(triggers_, std::string(trigger)); }

void Animator::Enter(const AnimatorController::State& state, float time) {
    current_ = state.name;
    time_ = time;
    // Sampling at once puts the object in the new pose without waiting for the next frame.
    Sample();
}

void Animator::OnFrame() {
    const AnimatorController::State* state = Current();
    if (!state) return;
    // A trigger the current state has a way out for is taken; the new state starts this frame.
    for (const auto& [trigger, target] : state->transitions) {
        auto set = std::find(triggers_.begin(), triggers_.end(), trigger);
        if (set == triggers_.end()) continue;
        // The trigger is used up before the new state is entered. At most one transition happens
        // per frame; other set triggers stay for later frames.
        triggers_.erase(set);
        if (const AnimatorController::State* next = controller_->Find(target)) Enter(*next, 0);
        return;
    }
    // A clip that has ended and holds its last key stops writing, so others may move the object.
    if (!state->loop && time_ > state->Length()) return;
    // The step that passes the end is still sampled, which lands the clip exactly on its last key.
    // With length 0.3, a time of 0.295 moves to about 0.312 and is held at the final values; the
    // next frame returns above.
    time_ += Time::deltaTime();
    Sample();
}

void Animator::Sample() {
    const AnimatorController::State* state = Current();
    if (!state) return;
    const float length = state->Length();
    float t = time_;
    // Only the sampling time wraps, while time_ keeps growing: at 0.7 a loop of 0.3 samples about
    // 0.1. The length check matters because fmod by 0 gives NaN.
    if (state->loop && length > 0) t = std::fmod(time_, length);
    float v[4];
    Transform& tr = transform();
    if (!state->localPosition.empty()) {
        SampleKeys(state->localPosition, t, v);
        tr.SetLocalPosition({v[0], v[1], v[2]});
    }
    if (!state->localRotation.empty()) {
        SampleKeys(state->localRotation, t, v);
        tr.SetLocalRotation(Quaternion::Euler(v[0], v[1], v[2]));
    }
    if (!state->localScale.empty()) {
        SampleKeys(state->localScale, t, v);
        tr.SetLocalScale({v[0], v[1], v[2]});
    }
    if (!state->color.empty()) {
        SampleKeys(state->color, t, v);
        const Color c{v[0], v[1], v[2], v[3]};
        // A sprite renderer takes precedence; the UI graphic is coloured only when there is none.
        if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) sprite->color = c;
        else if (auto* graphic = gameObject().GetComponent<Graphic>()) graphic->color = c;
    }
}

void Animator::ReadFields(FieldReader& f) {
    std::string controller = f.Get<std::string>("controller", "");
    if (!controller.empty()) {
        // A named controller wins over a list of states. If it fails to load, the animator is left
        // without states, and the list is not used as a fallback.
        SetController(AnimatorController::Load(controller));
        return;
    }
    std::vector<std::string> states;
    f.Read("states", states);
    if (!states.empty()) SetController(AnimatorController::FromStateNames(states));
}

}  // namespace engine
