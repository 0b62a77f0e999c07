#pragma once
// Takes the host app's answers: the message "ReceiverResult" with a JSON text, sent to the
// persistent object "androidReceiverObj". Code 2200 is a rewarded advertisement's result (flag 1:
// the reward was earned), 200 and 500 the asynchronous login's.
//
// A rewarded result counts only while the platform layer has a rewarded request outstanding, and
// each request takes one result: a duplicate or late one grants nothing.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "sdk/DataStruct.h"
#include "sdk/platform/HostChannel.h"

namespace TiravoSDK {

class TQSDKBase;

class AndroidReceiver : public engine::Behaviour, public HostMessageReceiver {
public:
    static constexpr const char* kTypeName = "TiravoSDK.AndroidReceiver";
    static constexpr const char* kObjectName = "androidReceiverObj";
    static constexpr const char* kMessage = "ReceiverResult";

    struct ReceiverData {
        std::int32_t code = -1;
        std::int32_t flag = -1;
        std::optional<DataStruct::LoginData> logindata;
        template <class V> void Fields(V&& v) {
            v("code", code);
            v("flag", flag);
            v("logindata", logindata);
        }
    };

    void OnCreated() override;
    bool OnHostMessage(const std::string& method, const std::string& payload) override;

    // The platform object whose rewarded request the results answer.
    void SetPlatform(TQSDKBase& platform);

    void ReceiverResult(const std::string& json);
    void OnRewardCallback(const ReceiverData& data);
    void OnLoginSuc(const ReceiverData& data);
    void OnLoginFail(const ReceiverData& data);

private:
    engine::Ref<TQSDKBase> platform_;
};

}  // namespace TiravoSDK
