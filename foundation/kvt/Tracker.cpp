#include "foundation/kvt/Tracker.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Saturating.h"
#include "foundation/vemo/SecurePrefs.h"

// The version text of the build; the build may define it.
#ifndef GLIMMER_APP_VERSION
#define GLIMMER_APP_VERSION "1.0.0"
#endif

namespace Kvt {
namespace {
std::int64_t Now() { return engine::Clock::Current().UtcTicks(); }
}  // namespace

void Tracker::InitializeSession() {
    if (lastTrackTime) return;
    lastTrackTime = Now();
    isFirstSession = !Vemo::SecurePrefs::HasKey(PrefsFirstSessionTime);
    if (isFirstSession) {
        Vemo::SecurePrefs::SetLong(PrefsFirstSessionTime, Now());
        Vemo::SecurePrefs::SetString(PrefsFirstSessionBuildVersion, GLIMMER_APP_VERSION);
    }
}

bool Tracker::IsReady() { return Vemo::SecurePrefs::IsInitialized(); }

std::int64_t Tracker::CurrentPlayTimeActive() {
    const std::int64_t now = Now();
    if (!instantiateTime) instantiateTime = now;
    return now - *instantiateTime;
}

std::int64_t Tracker::PlayTimeActive() {
    // Before the session started there is no point to count from (counting from the year 1 would
    // add two thousand years to the stored total).
    if (!lastTrackTime) return 0;
    const std::int64_t now = Now();
    const std::int64_t total = Vemo::SecurePrefs::AddLong(PrefsActiveTime, now - *lastTrackTime);
    lastTrackTime = now;
    return total;
}

std::int64_t Tracker::PlayTimeTotal() {
    // The stored start may be anything a tampered save holds.
    const std::int64_t span = engine::SaturatingSub(Now(), Vemo::SecurePrefs::GetLong(PrefsFirstSessionTime));
    if (span < PlayTimeActive()) return PlayTimeActive();
    return span;
}

void Tracker::ForceResetInstantiateTime() {
    instantiateTime = Now();
    lastTrackTime = instantiateTime;
}

void Tracker::ResetRun() {
    instantiateTime.reset();
    lastTrackTime.reset();
    lastUserUpdate = 0;
    isFirstSession = false;
}

}  // namespace Kvt
