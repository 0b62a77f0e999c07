/*
 * Keeps the SDK's events together in one object held by the current engine run and hands out
 * references to them, so code that raises an event and code that listens to it meet at the same
 * instance.
 */
#include "sdk/SDKEvent.h"

#include "engine/Engine.h"

namespace TiravoSDK {
namespace {
struct Hubs {
    engine::Event<> initComplete, intersClose, spotVideoFinishCall;
    engine::Event<bool> rewardClose;
    // The online data events pass their argument by reference, so a listener that needs it after
    // the call must copy it.
    engine::Event<const DataStruct::LoginData&> onlineDataSuc;
    engine::Event<const std::string&> onlineDataFail;
    engine::Event<> weChatHide, weChatShow, weChatOnMemoryWarning, weChatShareCallBack;
};
// Looks the store up on each call, since a reference kept from an earlier run would not be the
// current run's event.
Hubs& RunHubs() { return engine::Engine::Current().RunLocal<Hubs>(); }
}  // namespace

engine::Event<>& SDKEvent::InitComplete() { return RunHubs().initComplete; }
engine::Event<>& SDKEvent::IntersClose() { return RunHubs().intersClose; }
engine::Event<>& SDKEvent::SpotVideoFinishCall() { return RunHubs().spotVideoFinishCall; }
engine::Event<bool>& SDKEvent::RewardClose() { return RunHubs().rewardClose; }
engine::Event<const DataStruct::LoginData&>& SDKEvent::GetOnlineDataSuc() { return RunHubs().onlineDataSuc; }
engine::Event<const std::string&>& SDKEvent::GetOnlineDataFail() { return RunHubs().onlineDataFail; }
engine::Event<>& SDKEvent::WeChatHide() { return RunHubs().weChatHide; }
engine::Event<>& SDKEvent::WeChatShow() { return RunHubs().weChatShow; }
engine::Event<>& SDKEvent::WeChatOnMemoryWarning() { return RunHubs().weChatOnMemoryWarning; }
engine::Event<>& SDKEvent::WeChatShareCallBack() { return RunHubs().weChatShareCallBack; }

}  // namespace TiravoSDK
