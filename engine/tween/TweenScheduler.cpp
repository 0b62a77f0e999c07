/*
 * Keeps the list of tweens, advances them once per Update and finds them by target or id to kill,
 * complete, pause or play them. Callbacks may make or kill tweens while the list is being walked,
 * so each walk holds a Pass, goes by index and stops at the count it began with. Entries are
 * removed only by Sweep, which runs when the last Pass ends. Tweens marked nested belong to a
 * sequence; the walks skip them and Sweep drops them from the list.
 */
#include "engine/tween/TweenScheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <string>

#include "engine/Log.h"
#include "engine/tween/OffsetTween.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/ValueTween.h"

namespace engine {

// While one lives the tween list only grows; killed tweens leave it when the last one ends.
struct TweenScheduler::Pass {
    TweenScheduler& scheduler;
    explicit Pass(TweenScheduler& s) : scheduler(s) { ++scheduler.passes_; }
    ~Pass() {
        // Passes nest when a callback inside Update kills or completes tweens. Only the outermost
        // one sweeps; an inner sweep would shift the entries under the outer loop's index.
        if (--scheduler.passes_ == 0) scheduler.Sweep();
    }
};

// A fixed seed makes shakes repeat from run to run until SetRandomSeed is called.
TweenScheduler::TweenScheduler() : random_(0x7ee7u) {}

TweenScheduler::~TweenScheduler() {
    for (auto& t : tweens_) t->KillSilently();
}

template <typename T>
Tween TweenScheduler::MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    return AddEased(std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
}

Tween TweenScheduler::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return MakeValue(std::move(getter), std::move(setter), end, duration);
}
Tween TweenScheduler::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                         float duration) {
    return MakeValue(std::move(getter), std::move(setter), end, duration);
}
Tween TweenScheduler::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                         float duration) {
    return MakeValue(std::move(getter), std::move(setter), end, duration);
}
Tween TweenScheduler::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    return MakeValue(std::move(getter), std::move(setter), end, duration);
}

Tween TweenScheduler::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                            float duration, int vibrato, float elasticity) {
    // The count covers the whole duration and is rounded, halves away from zero: 10 a second over
    // 0.25 seconds is 2.5, so 3 swings.
    int swings = static_cast<int>(std::lround(static_cast<float>(vibrato) * duration));
    auto tween = std::make_shared<detail::OffsetTween>(std::move(getter), std::move(setter), duration,
                                                       detail::OffsetTween::Punch(punch, swings, elasticity));
    // Replaces the default ease that AddEased has just set, so SetDefaultEase does not reach
    // punches or shakes.
    return AddEased(tween).SetEase(Ease::Linear);
}

Tween TweenScheduler::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                            Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    int points = static_cast<int>(std::lround(static_cast<float>(vibrato) * duration));
    auto shape = detail::OffsetTween::Shake(strength, points, randomness, fadeOut, random_);
    auto tween = std::make_shared<detail::OffsetTween>(std::move(getter), std::move(setter), duration, std::move(shape));
    return AddEased(tween).SetEase(Ease::Linear);
}

Tween TweenScheduler::AddEased(const std::shared_ptr<detail::EasedTween>& tween) {
    // The ease is copied now; a later SetDefaultEase leaves this tween as it is.
    tween->ease = defaultEase_;
    tweens_.push_back(tween);
    return Tween(tween);
}

Sequence TweenScheduler::NewSequence() {
    auto sequence = std::make_shared<detail::SequenceTween>();
    tweens_.push_back(sequence);
    return Sequence(sequence);
}

void TweenScheduler::Update(float scaledDt, float unscaledDt) {
    // A nested Update would advance tweens a second time within the same frame.
    if (updating_) {
        Log::Error("TweenScheduler: Update was called from inside a tween callback and is ignored");
        return;
    }
    // Declared before `done`, so it is destroyed after it: the flag is already clear when Sweep
    // frees tweens. Both also run if an exception leaves the loop.
    Pass pass(*this);
    updating_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{updating_};
    // Tweens made during the pass are appended and wait for the next one.
    std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Refers to the tween, not to its slot, so it stays good when a callback appends and the
        // vector moves its storage. The Pass keeps the entry in the list meanwhile.
        detail::TweenCore& t = *tweens_[i];
        if (t.killed || t.nested) continue;
        // Comes before the playing test so that a paused tween of a destroyed object is dropped
        // too.
        if (!t.TargetAlive()) {
            t.KillSilently();
            continue;
        }
        if (!t.playing || t.completed) continue;
        try {
            t.Advance(t.unscaled ? unscaledDt : scaledDt);
        } catch (const std::exception& e) {
            // A throwing callback costs the other tweens nothing. The failed tween is not killed
            // here.
            Log::Error(std::string("TweenScheduler: a tween failed: ") + e.what());
        }
    }
}

int TweenScheduler::KillWhere(const std::function<bool(const detail::TweenCore&)>& match, bool complete) {
    Pass pass(*this);
    int killed = 0;
    std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::TweenCore> t = tweens_[i];
        // Tested at each turn, as an earlier kill's callbacks may have killed this one; it is then
        // not counted again.
        if (t->killed || t->nested || !match(*t)) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

// Walks like KillWhere but leaves the tween's fate to the action. It needs a Pass all the same,
// because completing a tween can run callbacks that change the list.
int TweenScheduler::ForEachLive(const std::function<bool(const detail::TweenCore&)>& match,
                                const std::function<void(detail::TweenCore&)>& action) {
    Pass pass(*this);
    int reached = 0;
    std::size_t count = tweens_.size();  // tweens made by the action's callbacks wait
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::TweenCore> t = tweens_[i];
        if (t->killed || t->nested || !match(*t)) continue;
        action(*t);
        ++reached;
    }
    return reached;
}

int TweenScheduler::CompleteAll(const void* target) {
    return ForEachLive([target](const detail::TweenCore& t) { return t.target == target && !t.completed; },
                       [](detail::TweenCore& t) { t.Complete(); });
}

int TweenScheduler::Kill(const std::string& id, bool complete) {
    // An empty id would match every tween whose id is empty, so it reaches none. Pause and Play do
    // the same.
    if (id.empty()) return 0;
    return KillWhere([&id](const detail::TweenCore& t) { return t.id == id; }, complete);
}

int TweenScheduler::Pause(const std::string& id) {
    if (id.empty()) return 0;
    // Testing `playing` here keeps tweens that are already paused out of the returned count.
    return ForEachLive([&id](const detail::TweenCore& t) { return t.id == id && t.playing; },
                       [](detail::TweenCore& t) { t.playing = false; });
}

int TweenScheduler::Play(const std::string& id) {
    if (id.empty()) return 0;
    return ForEachLive([&id](const detail::TweenCore& t) { return t.id == id && !t.playing; },
                       [](detail::TweenCore& t) { t.playing = true; });
}

int TweenScheduler::KillAll(const void* target, bool complete) {
    return KillWhere([target](const detail::TweenCore& t) { return t.target == target; }, complete);
}

int TweenScheduler::KillEverything(bool complete) {
    return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

// Paused tweens count, and so do completed ones that were kept. The liveness test is needed
// because a dead target's tween stays listed until the next Update; ActiveCount makes no such test
// and still includes it.
bool TweenScheduler::IsTweening(const void* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](auto& t) { return !t->killed && !t->nested && t->target == target && t->TargetAlive(); });
}

int TweenScheduler::ActiveCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->killed && !t->nested; }));
}

void TweenScheduler::Sweep() {
    // The stable form keeps the remaining tweens in the order they were made, which is the order
    // Update advances them in.
    auto keep = std::stable_partition(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->killed && !t->nested; });
    // Freed after the list is whole again: a callback's captures may make tweens as they go.
    std::vector<std::shared_ptr<detail::TweenCore>> gone(std::make_move_iterator(keep),
                                                         std::make_move_iterator(tweens_.end()));
    tweens_.erase(keep, tweens_.end());
}

}  // namespace engine
