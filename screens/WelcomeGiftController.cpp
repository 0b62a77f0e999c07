/*
 * Runs a one-time gift offer as a countdown whose remaining seconds live in SecurePrefs. At the
 * start the stored seconds go into the timer; a tick copies the timer's value into remainingTime
 * and passes it on through TimeTick, and Save writes it back. A stored 0 means the offer is over,
 * run out or claimed, so the key is set to 0 and not deleted: a missing key would be filled with
 * waitDuration again. Event hooks are made and removed only by the object that Instance() returns.
 */
#include "screens/WelcomeGiftController.h"

#include <algorithm>
#include <cstdio>

#include "app/DataUpLoading.h"
#include "app/UserData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/vemo/SecurePrefs.h"

namespace Sticker::UI {

using Vemo::SecurePrefs;

// Zero, negative and NaN input all count as 0. Fractions are cut: 3725.9 s becomes 3725 and reads
// "01 : 02 : 05" with hours.
std::string WelcomeGiftController::TimeLeftText(float seconds, bool withHours) {
    // Whole seconds, as a clock shows them; a stored value past any real offer cannot overflow.
    const long long total = seconds > 0 ? static_cast<long long>(std::min(seconds, 1e9f)) : 0;
    char text[32];
    if (withHours)
        std::snprintf(text, sizeof text, "%02lld : %02lld : %02lld", total / 3600 % 24, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld", total / 60 % 60, total % 60);
    return text;
}

float WelcomeGiftController::WaitDuration() {
    if (!SecurePrefs::HasKey(kWaitDurationKey)) SetWaitDuration(static_cast<float>(waitDuration));
    return SecurePrefs::GetFloat(kWaitDurationKey);
}

void WelcomeGiftController::SetWaitDuration(float seconds) { SecurePrefs::SetFloat(kWaitDurationKey, seconds); }

// Eligibility is tested first, so for a player without it this call does not seed the wait key.
bool WelcomeGiftController::CanClaim() { return UserData::IsWelcomeGiftEligible() && WaitDuration() > 0; }

void WelcomeGiftController::ReadFields(engine::FieldReader& fields) {
    fields.Read("waitDuration", waitDuration);
    fields.ReadRef("timer", timer);
    std::string path;
    fields.Read("reward", path);
    if (!path.empty()) reward = RewardSO::Load(path);
}

void WelcomeGiftController::OnCreated() {
    SceneSingleton::OnCreated();
    if (Instance() != this || !timer) return;
    timer->Stopped.Add([this] { OnTimerStopped(); }, this);
    timer->Ticked.Add(
        [this](float left) {
            // Stored before the event goes out, so a listener that calls Save writes the new
            // value.
            remainingTime = left;
            TimeTick.Invoke(remainingTime);
        },
        this);
}

void WelcomeGiftController::OnStarted() {
    if (Instance() != this) return;
    if (!CanClaim()) {
        if (timer) timer->gameObject().SetActive(false);
        return;
    }
    remainingTime = WaitDuration();
    counting_ = true;
    if (timer) {
        timer->Duration = remainingTime;
        timer->Initialize();
        timer->StartTick();
    }
    if (Kvt::KvtController* game = Kvt::KvtController::Instance()) game->onBeforeSaveProgress.Add([this] { Save(); }, this);
}

void WelcomeGiftController::Save() {
    // The stored wait is checked because remainingTime is not reset by a claim. Claimed with 900 s
    // left, the store holds 0, and writing 900 back would revive the wait.
    if (counting_ && WaitDuration() > 0) SetWaitDuration(remainingTime);
}

void WelcomeGiftController::OnTimerStopped() {
    SetWaitDuration(0);
    TimeStop.Invoke();
    if (timer) timer->gameObject().SetActive(false);
}

void WelcomeGiftController::Claim() {
    // Once only: a second claim would grant the gift again.
    if (!CanClaim()) {
        engine::Log::Warning("Welcome Gift: nothing to claim");
        return;
    }
    if (timer) timer->StopTick();
    else OnTimerStopped();
    // Both marks of a closed offer are set before the reward is granted, so a save or a second
    // claim during the grant already finds it closed.
    SetWaitDuration(0);
    UserData::SetIsWelcomeGiftEligible(false);
    DataUpLoading& flow = DataUpLoading::GetInstance();
    flow.SetEvent(DataUpLoading::ConsumeOutputSource::welcomegift_panel, DataUpLoading::ConsumeOutputAction::video_get,
                  DataUpLoading::ConsumeOutputEventType::output);
    if (reward) reward->Claim();
    flow.ClearEvent();
    engine::Log::Info(kClaimedLog);
}

void WelcomeGiftController::OnRemoved() {
    if (Instance() == this) {
        // Only a countdown that ran here knows the time left; one that never started keeps the stored wait.
        Save();
        if (timer) {
            timer->Stopped.RemoveAll(this);
            timer->Ticked.RemoveAll(this);
        }
        TimeTick.Clear();
        TimeStop.Clear();
        if (Kvt::KvtController* game = Kvt::KvtController::Instance()) game->onBeforeSaveProgress.RemoveAll(this);
    }
    SceneSingleton::OnRemoved();
}

}  // namespace Sticker::UI
