#pragma once
// The SDK's clock. It asks the maker's server for the time when it is made and again every 300 s
// of scaled frame time (whether or not the last request was answered; the last answer wins), and in
// between advances the last answer by the frame time that passed. So it stands still while the
// time scale is 0. Every failed request re-anchors it on the device's local time.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/framework/Utility.h"

namespace TiravoSDK {

class ServerTime {
public:
    using Local = TiravoFramework::Utility::DateTime::Local;

    // Reply of "tool/time": data is the server time in Unix milliseconds. A reply without it
    // carries no time and counts as a failure.
    struct TimeStampData {
        std::string msg;
        std::int32_t code = 0;
        std::optional<std::int64_t> data;
        template <class V> void Fields(V&& v) {
            v("msg", msg);
            v("code", code);
            v("data", data);
        }
    };

    static constexpr double kRequestPeriod = 300;  // seconds of scaled frame time

    // The clock of this run; its first use makes it, which starts the first request.
    static ServerTime& Instance();

    // Made by Instance() only (public for the engine's per-run store).
    ServerTime();
    ~ServerTime();
    ServerTime(const ServerTime&) = delete;
    ServerTime& operator=(const ServerTime&) = delete;

    void Init();
    void RequestTime();
    // The server's time (local) plus the whole seconds of frame time since it arrived; the
    // device's local now when SDKConfig::UseServerTime is off.
    Local Now() const;

private:
    void Step();
    void Answer(const std::string& reply);
    void Reanchor();

    Local _nowTime;
    double _getTimeTime = 0;  // frame time since the last request was started
    double _fixtime = 0;      // frame time since _nowTime was set
};

}  // namespace TiravoSDK
