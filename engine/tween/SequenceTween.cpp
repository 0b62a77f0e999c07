/*
 * Keeps child tweens and callbacks sorted by start time and plays them from one clock. Adding an
 * item stretches the duration to cover it, and is possible only before the clock first moves. Each
 * render then walks the items in the direction of play, moves the children to their own local time
 * and fires the callbacks it passes. A kill on the way ends the walk.
 */
#include "engine/tween/SequenceTween.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine::detail {

bool SequenceTween::Editable() const {
    if (killed) return false;
    // Position is checked as well because a sequence still waiting out its delay has moved but not
    // started.
    if (started || Position() > 0 || nested) {
        Log::Error("Sequence: a sequence can't change once it plays or sits in another sequence");
        return false;
    }
    return true;
}

void SequenceTween::Place(Item item) {
    // upper_bound finds the place after items of equal time, which keeps ties in the order they
    // were added.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.time,
                               [](double t, const Item& i) { return t < i.time; });
    lastStart_ = item.time;
    items_.insert(at, std::move(item));
}

bool SequenceTween::Insert(double at, const std::shared_ptr<TweenCore>& child) {
    if (!Editable()) return false;
    if (!child || child->killed) {
        Log::Error("Sequence: the tween to add is no longer active");
        return false;
    }
    if (child.get() == this || child->nested || child->started || child->Position() > 0) {
        Log::Error("Sequence: only a fresh tween that is in no other sequence can be added");
        return false;
    }
    if (child->loops < 0) {
        Log::Warning("Sequence: an endless tween plays once inside a sequence");
        // This must come before Span() is read: an endless child would make the duration infinite.
        child->loops = 1;
    }
    at = std::max(at, 0.0);
    // From here on the child refuses changes to its delay and loops, so the span added below stays
    // right. A child at 1.5 with a delay of 0.5 and one loop of 2 ends at 4.
    child->nested = true;
    duration_ = std::max(duration_, at + child->Span());
    Place({at, child, nullptr});
    return true;
}

bool SequenceTween::InsertCallback(double at, std::function<void()> callback) {
    if (!Editable()) return false;
    at = std::max(at, 0.0);
    duration_ = std::max(duration_, at);
    Place({at, nullptr, std::make_shared<const std::function<void()>>(std::move(callback))});
    return true;
}

bool SequenceTween::AppendInterval(double seconds) {
    if (!Editable()) return false;
    // A Join after this starts together with the interval, not after it.
    lastStart_ = duration_;
    duration_ += std::max(seconds, 0.0);
    return true;
}

bool SequenceTween::PrependInterval(double seconds) {
    if (!Editable()) return false;
    seconds = std::max(seconds, 0.0);
    // Every item shifts by the same amount, so the order by time still holds.
    for (auto& item : items_) item.time += seconds;
    duration_ += seconds;
    lastStart_ += seconds;
    return true;
}

bool SequenceTween::ChildAlive(const TweenCore& child) {
    // A child whose target is gone stops the whole sequence: what comes after it (callbacks
    // most of all) may well touch that target too.
    if (!child.TargetAlive()) KillSilently();
    return !killed;
}

void SequenceTween::MoveChild(TweenCore& child, double to) {
    // A child that has reached its end is not rendered again on later frames, so its OnUpdate
    // stays quiet. Rendered() is needed too: a fresh child at position 0 would otherwise miss its
    // first render.
    if (child.Rendered() && child.Position() == to) return;
    if (ChildAlive(child)) child.MoveTo(to);
}

void SequenceTween::RewindChild(TweenCore& child) {
    if (ChildAlive(child)) child.Rewind();
}

void SequenceTween::RenderSpan(long long, double a, double b, bool, bool includeStart) {
    if (b >= a) {
        for (std::size_t i = 0; i < items_.size() && !killed; ++i) {
            const Item& item = items_[i];
            if (item.time > b) break;
            if (item.callback) {
                // Callbacks fire in (a, b], so one at 1 fires in the span 0 to 1 and not again in
                // 1 to 2. A loop just begun has no span before it, so its start counts too.
                if (item.time > a || (includeStart && item.time == a)) Fire(item.callback);
            } else if (!item.child->killed) {
                MoveChild(*item.child, std::min(b - item.time, item.child->Span()));
            }
        }
        return;
    }
    // Backwards (a yoyo loop): latest first, so the earliest child's start value is what stays.
    for (std::size_t i = items_.size(); i-- > 0 && !killed;) {
        const Item& item = items_[i];
        if (item.time > a) continue;
        if (item.callback) {
            // Going backwards the range is [b, a): a callback exactly at the turning point is not
            // fired again.
            if (item.time >= b && item.time < a) Fire(item.callback);
        } else if (!item.child->killed && item.child->Rendered()) {
            // Once the clock is back at or before the child's start, the child is rewound, so it
            // counts as not rendered and can play afresh.
            if (b <= item.time) RewindChild(*item.child);
            else MoveChild(*item.child, std::min(b - item.time, item.child->Span()));
        }
    }
}

void SequenceTween::RewindContent() {
    // Latest first, so where children share a target the earliest one's start value is written
    // last.
    for (std::size_t i = items_.size(); i-- > 0 && !killed;)
        if (items_[i].child && !items_[i].child->killed) RewindChild(*items_[i].child);
}

void SequenceTween::KillChildren() {
    for (auto& item : items_)
        if (item.child) item.child->KillSilently();
}

}  // namespace engine::detail
