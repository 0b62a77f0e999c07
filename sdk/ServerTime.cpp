/*
 * Keeps a clock as an anchor time plus the scaled frame time gathered since. Each frame Step feeds
 * two counters: one is the age of the anchor and goes back to zero with every new anchor, the
 * other paces the requests and ignores replies. Answer and Reanchor both replace the anchor, so
 * the clock can jump forwards or back when a request ends.
 */
#include "sdk/ServerTime.h"

#include <chrono>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "foundation/framework/FrameworkEvent.h"
#include "foundation/framework/HttpManager.h"
#include "sdk/DataStruct.h"
#include "sdk/JsonRecord.h"
#include "sdk/SDKConfig.h"
#include "sdk/TimeText.h"

namespace TiravoSDK {

using TiravoFramework::Utility;

ServerTime& ServerTime::Instance() { return engine::Engine::Current().RunLocal<ServerTime>(); }

// The device time is the first anchor, so Now() has a value to work from before the first reply.
ServerTime::ServerTime() : _nowTime(TimeText::LocalNow()) {
    TiravoFramework::FrameworkEvent::MonoUpdate().Add([this] { Step(); }, this);
    RequestTime();
}

ServerTime::~ServerTime() {
    if (engine::Engine::TryCurrent()) TiravoFramework::FrameworkEvent::MonoUpdate().RemoveAll(this);
}

// Only logs; the constructor has already started the first request.
void ServerTime::Init() { Utility::Debug::LogSDK("ServerTime.Init"); }

void ServerTime::RequestTime() {
    TiravoFramework::HttpManager::Instance().Get1(
        "tool/time", [this](const std::string& reply) { Answer(reply); }, [this](const std::string&) { Reanchor(); });
}

void ServerTime::Answer(const std::string& reply) {
    std::optional<TimeStampData> data;
    try {
        data = ParseRecord<TimeStampData>(reply);
    } catch (const RecordError& e) {
        Utility::Debug::LogSDK(std::string("RequestTime.error ") + e.what());
        Reanchor();
        return;
    }
    if (!data || data->code != DataStruct::kSuccessCode) {
        Reanchor();
        return;
    }
    if (!data->data) {
        Utility::Debug::LogSDK("RequestTime.error the reply has no time: " + reply);
        Reanchor();
        return;
    }
    _nowTime = Utility::DateTime::TimeStampToTime(*data->data);
    // Must go with the new anchor, or the time already passed would be added to it again.
    _fixtime = 0;
    Utility::Debug::LogFM("DataAnalytics.RequestTime.suc:" + reply + " Now:" + TimeText::DateTime(_nowTime));
}

void ServerTime::Reanchor() {
    _nowTime = TimeText::LocalNow();
    _fixtime = 0;
}

void ServerTime::Step() {
    const double d = engine::Time::deltaTime();
    _fixtime += d;
    _getTimeTime += d;
    if (_getTimeTime >= kRequestPeriod) {
        RequestTime();
        _getTimeTime = 0;
    }
}

ServerTime::Local ServerTime::Now() const {
    if (!SDKConfig::UseServerTime) return TimeText::LocalNow();
    // Drops the fraction: with an anchor of 12:00:00 and 42.7 s gathered, this gives 12:00:42.
    return _nowTime + std::chrono::seconds(static_cast<std::int64_t>(std::trunc(_fixtime)));
}

}  // namespace TiravoSDK
