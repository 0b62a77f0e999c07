#pragma once
// Reports of what the player does, sent to the maker's server. Two are live: the level track (a
// level started, won or failed, with the play time in whole seconds) and the currency flow (a gain
// or spend, with the why its caller set), each switched on by the online game configuration. The
// custom, share, invitee, advertisement and queued events are complete but nothing calls them.
//
// Every report is one POST with one try; replies and failures only make log lines on the SDK
// channel, and a report a gate refuses is dropped with its line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/framework/HttpManager.h"

namespace TiravoSDK {

class TQSDKBase;

class DataAnalytics {
public:
    using Json = nlohmann::ordered_json;
    using Dictionary = TiravoFramework::HttpManager::Dictionary;

    enum class ConsumeOutputEventType { None = 0, output = 1, cost = 2, transform = 3 };

    struct ConsumeOutputContent {
        std::string goods;
        std::int32_t num = 0;      // the amount that changed
        std::int32_t balance = 0;  // the amount held afterwards
    };

    // One currency flow.
    struct ConsumeOutput {
        std::string action;
        std::optional<std::vector<ConsumeOutputContent>> content;
        std::string eventCode;
        ConsumeOutputEventType eventType = ConsumeOutputEventType::output;
        std::int32_t level = 0;
        std::int32_t rank = 0;
        std::string source;
        std::int32_t status = 0;
        std::int64_t timeConsume = 0;
        // Sent in the "device" header; the game puts the last level's mode id here.
        std::string pattern;
    };

    // Record form of a custom event; bundleId, bundleName and dataVersion are not sent.
    struct CustomData {
        std::string action;
        std::int32_t bundleId = 0;
        std::string bundleName;
        std::int32_t dataVersion = 0;
        std::string eventCode;
        std::string eventName;
        std::string type;
        std::string pattern;
    };

    struct UpLoadingBackResultInfo {
        std::string msg;
        std::int32_t code = 0;
        template <class V> void Fields(V&& v) {
            v("msg", msg);
            v("code", code);
        }
    };

    enum class ShareAction { request = 0, show = 1, click = 2 };
    enum class AdEventAction { request = 0, show = 1, onclick = 2, playEnd = 3 };
    enum class AdEventType {
        banner = 0, nativebanner, templatebanner, cross_banner, videospot, gamePortalAd, spot, nativespot,
        templatespot, cross_spot, reward, rewardsplash, splash, nativeSplash, cross_float, cross_exit, many,
        matrix, single
    };
    // Declared with the reporter; the game reports with its own lists.
    enum class AdInterType { spot_sys = 0, videospot = 1, matrixspot = 2 };
    enum class ConsumeOutputAction { video_get = 0, get, coin_get, share_get, purchase, cost };
    enum class ConsumeOutputAeestType { gold = 0, vit, revive };

    // Member names as the server receives them.
    static std::string_view Name(ConsumeOutputEventType type);
    static std::string_view Name(ShareAction action);
    static std::string_view Name(AdEventAction action);
    static std::string_view Name(AdEventType type);

    static constexpr const char* kLevelRecordPath = "mini/events/levelRecord";
    static constexpr const char* kConsumeOutputPath = "app/events/consumeOutputEvents";
    static constexpr const char* kCustomEventPath = "app/events/customEventsPro";
    static constexpr const char* kSharePath = "mini/events/shareEvents";
    static constexpr const char* kInviteePath = "mini/events/saveInviteeData";
    static constexpr const char* kAdRecordPath = "mini/events/adRecord";
    static constexpr const char* kBatchPath = "app/events/batchOutputConsumeRecord";

    // The reporter of this run; made on first use, which attaches its pause and quit handlers.
    static DataAnalytics& Instance();

    // Made by Instance() only (public for the engine's per-run store).
    DataAnalytics();
    DataAnalytics(const DataAnalytics&) = delete;
    DataAnalytics& operator=(const DataAnalytics&) = delete;

    // Start of the level being played, device clock, Unix milliseconds; 0 while none.
    std::int64_t gameStartTime = 0;

    // Stores the level as the SDK's current one, then reports the start.
    void GameStart(std::int32_t level, const std::string& mode);
    void GameWin(std::int32_t level, const std::string& mode);
    void GameFail(std::int32_t level, const std::string& mode);

    void ConsumeOutputEvent(ConsumeOutput consumeOutput, ConsumeOutputEventType eventType);
    // The online configuration exists and its report flag is 1.
    bool CanConsumeOutputEvent();

    void CustomEvent(const std::string& eventCode, const std::string& eventName, const std::string& type,
                     const std::string& action, const std::string& pattern);
    void CustomEvent(const CustomData& customData);
    void ShareEvent(const std::string& location, const std::string& type, ShareAction action,
                    const std::string& combineShareId);
    // The dictionary is the whole request header.
    void SaveInviteeData(Dictionary header);
    void SendAdEvent(AdEventAction action, AdEventType type, const std::string& advertId);

    // Queues one free-form event (a JSON object) and sends the queue once it holds enough. The
    // members the queue adds itself must not be in it already; such an event is refused.
    void SendEvent(const std::string& eventName, Json dic);
    void Flash();

private:
    void SetLevelTrack(std::int32_t level, const std::string& mode, std::int32_t action);
    void SendCustomEvent(Dictionary dic, const std::string& pattern);
    void Send();
    void OnAppPause(bool paused);
    void OnAppQuit();

    std::vector<Json> _dataDicList;
    std::size_t _sendCount = 1;
};

}  // namespace TiravoSDK
