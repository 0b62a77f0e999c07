#pragma once
// A mini-game platform's subscription messages. That platform is not wired in: with no answerer
// set, both requests return at once and call neither callback, so the welfare screen's subscribe
// button does nothing. A platform (or a test) answers by setting the two answerers.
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

    using Answerer = std::function<void(Action success, TextCallback failure)>;

    void RequestVersionUpdate(Action success, TextCallback failure);
    void HasVersionUpdate(Action success, TextCallback failure);

    Answerer versionUpdateRequest, versionUpdateQuery;
};

}  // namespace TiravoSDK
