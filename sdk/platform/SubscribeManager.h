#pragma once
// A mini-game platform's subscription messages. That platform is not wired in: both requests
// return at once and call neither callback, so the welfare screen's subscribe button does nothing.
#include <functional>
#include <string>

namespace TiravoSDK {

class SubscribeManager {
public:
    using Action = std::function<void()>;
    using TextCallback = std::function<void(const std::string&)>;

    static constexpr const char* kVersionUpdateTemplate = "SYS_MSG_TYPE_WHATS_NEW";

    // The run's manager, made on first use.
    static SubscribeManager& Instance();

    void RequestVersionUpdate(Action success, TextCallback failure);
    void HasVersionUpdate(Action success, TextCallback failure);
};

}  // namespace TiravoSDK
