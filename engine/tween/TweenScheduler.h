#pragma once
// Owns and advances every tween of one engine run. Made tweens play from the next Update on;
// the frame loop calls Update once a frame, after the routines.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenScheduler {
public:
    TweenScheduler();
    ~TweenScheduler();
    TweenScheduler(const TweenScheduler&) = delete;
    TweenScheduler& operator=(const TweenScheduler&) = delete;

    // A value from where it is when the tween starts (after its delay) to `end`.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
    Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
    Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

    // vibrato: swings per second; elasticity (0..1): how far a swing back goes past the start.
    Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch, float duration,
                int vibrato = 10, float elasticity = 1);
    // vibrato: jumps per second; randomness (0..180): degrees each jump may turn off reverse.
    Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration, Vector3 strength,
                int vibrato = 10, float randomness = 90, bool fadeOut = true);

    Sequence NewSequence();

    // Every tween (not the ones inside sequences) with this target; returns how many.
    int KillAll(const void* target, bool complete = false);
    int KillEverything(bool complete = false);
    // Every tween of this target jumps to its end and runs its completion; one that does not
    // auto-kill stays, complete, and can be restarted. Returns how many.
    int CompleteAll(const void* target);
    // By the id a tween was given (SetId); each returns how many it reached. Like the calls by
    // target they reach top-level tweens, not children of sequences.
    int Kill(const std::string& id, bool complete = false);
    int Pause(const std::string& id);
    int Play(const std::string& id);
    bool IsTweening(const void* target) const;
    int ActiveCount() const;

    // Advances each playing tween by its own kind of time. Tweens made or killed by callbacks
    // during the pass take effect from the next pass.
    void Update(float scaledDt, float unscaledDt);

    // The ease of new tweens; out-quad unless set.
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
    Ease DefaultEase() const { return defaultEase_; }
    // Shakes draw their offsets from this generator.
    void SetRandomSeed(std::uint32_t seed) { random_.seed(seed); }

private:
    struct Pass;
    template <typename T>
    Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration);
    Tween AddEased(const std::shared_ptr<detail::EasedTween>& tween);
    int KillWhere(const std::function<bool(const detail::TweenCore&)>& match, bool complete);
    int ForEachLive(const std::function<bool(const detail::TweenCore&)>& match,
                    const std::function<void(detail::TweenCore&)>& action);
    void Sweep();

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    int passes_ = 0;  // Update and kills in progress; the list is swept when none is
    bool updating_ = false;
    Ease defaultEase_ = Ease::OutQuad;
    std::mt19937 random_;
};

}  // namespace engine
