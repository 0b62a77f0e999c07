/*
 * Records the UTC time at start or on pause, depending on scheduleTiming, and picks random texts
 * on request.
 */
#include "foundation/behaviours/PushNotificationController.h"

#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "foundation/kvt/KvtController.h"

std::string PushNotificationController::GetRandomNotification() const {
    if (regularNotifications.empty()) return "";
    // Range's upper bound must be exclusive here: three texts need 0, 1 or 2.
    return regularNotifications[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(regularNotifications.size())))];
}

void PushNotificationController::OnStarted() {
    if (scheduleTiming == ScheduleTiming::OnLaunch) launchTime = engine::Clock::Current().UtcNow();
}

void PushNotificationController::OnAppPause(bool paused) {
    // Only entering the pause counts, not resuming, and only while a KvtController exists.
    if (paused && scheduleTiming == ScheduleTiming::OnClose && Kvt::KvtController::Instance())
        launchTime = engine::Clock::Current().UtcNow();
}

void PushNotificationController::ReadFields(engine::FieldReader& fields) {
    int timing = static_cast<int>(scheduleTiming);
    fields.Read("scheduleTiming", timing);
    // 0 means OnLaunch and any other number OnClose, so the enum holds no undefined value.
    scheduleTiming = timing == 0 ? ScheduleTiming::OnLaunch : ScheduleTiming::OnClose;
    fields.Read("intervalInHours", intervalInHours);
    fields.Read("regularNotifications", regularNotifications);
}
