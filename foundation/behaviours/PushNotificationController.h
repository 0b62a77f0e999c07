#pragma once
// Keeps the notification texts and the time of the last launch or close; it schedules nothing.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/vemo/SceneSingleton.h"

class PushNotificationController : public Vemo::SceneSingleton<PushNotificationController> {
public:
    static constexpr const char* kTypeName = "PushNotificationController";
    enum class ScheduleTiming { OnLaunch = 0, OnClose = 1 };

    std::chrono::system_clock::time_point launchTime;
    ScheduleTiming scheduleTiming = ScheduleTiming::OnClose;
    std::int32_t intervalInHours = 24;
    std::vector<std::string> regularNotifications;

    // One of the texts, picked uniformly; "" when there are none.
    std::string GetRandomNotification() const;

    void OnStarted() override;
    void OnAppPause(bool paused) override;
    void ReadFields(engine::FieldReader& fields) override;
};
