#pragma once
// The SDK's event hub: start-up, advertisements and online data. The hubs belong to the run, so a
// new run (a test's engine) starts with no listeners.
#include <string>

#include "engine/Event.h"
#include "sdk/DataStruct.h"

namespace TiravoSDK {

class SDKEvent {
public:
    SDKEvent() = delete;

    static engine::Event<>& InitComplete();
    static engine::Event<>& IntersClose();
    static engine::Event<>& SpotVideoFinishCall();
    // Whether the rewarded advertisement earned its reward.
    static engine::Event<bool>& RewardClose();
    static engine::Event<const DataStruct::LoginData&>& GetOnlineDataSuc();
    // The failure message.
    static engine::Event<const std::string&>& GetOnlineDataFail();
    // Mini-game platform hooks; nothing raises them on this platform.
    static engine::Event<>& WeChatHide();
    static engine::Event<>& WeChatShow();
    static engine::Event<>& WeChatOnMemoryWarning();
    static engine::Event<>& WeChatShareCallBack();
};

}  // namespace TiravoSDK
