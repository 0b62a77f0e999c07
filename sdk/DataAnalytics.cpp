/*
 * Builds the game's reports and posts them through HttpManager, by two routes. Level records,
 * currency flow, custom events, shares and ad events are posted as they happen, while SendEvent
 * collects events in _dataDicList and sends them as one batch when the list is long enough, on
 * Flash, on pause or on quit. Currency and custom events also need the configuration's report
 * flag, and level records need LevelTrack(). A report that fails its checks is logged and dropped.
 * The state kept between calls is the queue and the start time of the running level.
 */
#include "sdk/DataAnalytics.h"

#include <array>
#include <chrono>
#include <limits>
#include <utility>

#include "engine/Engine.h"
#include "engine/NumberText.h"
#include "foundation/framework/FrameworkEvent.h"
#include "foundation/framework/Utility.h"
#include "sdk/JsonRecord.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQSDKBase.h"
#include "sdk/TQSDKManager.h"
#include "sdk/TimeText.h"

namespace TiravoSDK {

using TiravoFramework::HttpManager;
using TiravoFramework::Utility;
using engine::NumberText;

namespace {

void Log(const std::string& line) { Utility::Debug::LogSDK(line); }
// Used for text that comes back from the server, so that it passes through HttpManager::LogBody
// before it reaches the log.
std::string Masked(const std::string& text) { return HttpManager::LogBody(text); }

TQSDKBase* Sdk() { return TQSDKManager::Instance().GetSDK(); }

// The enum's number is the index into the table, so a table must follow its enum's order exactly.
// A value beyond the end gives an empty name; a negative one turns into a huge index and ends the
// same way.
template <std::size_t N, class E>
std::string_view NameIn(const std::array<std::string_view, N>& names, E value) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::string_view{};
}

// The common header, with "device" carrying the pattern when there is one.
DataAnalytics::Dictionary HeaderWithPattern(TQSDKBase& sdk, const std::string& pattern) {
    // A copy of the SDK's header, so replacing "device" here affects this one request only.
    DataAnalytics::Dictionary header = sdk.GetHttpHeader();
    if (pattern.empty()) return header;
    const std::string device = JsonText(json_record::Json{{"pattern", pattern}});
    for (auto& [name, value] : header)
        if (name == "device") {
            // An existing entry is overwritten in place, because appending would send "device"
            // twice. The pattern travels as JSON text, for example {"pattern":"a"}.
            value = device;
            return header;
        }
    header.emplace_back("device", device);
    return header;
}

bool Has(const DataAnalytics::Dictionary& dic, std::string_view name) {
    for (const auto& entry : dic)
        if (entry.first == name) return true;
    return false;
}

// Replies read as {msg, code}: "DataAnalytics.<what>.suc" for code 200, nothing for other codes.
HttpManager::Callback CodeReply(std::string what) {
    return [what = std::move(what)](const std::string& reply) {
        try {
            // Parsing stays inside the try because a reply of the wrong shape throws RecordError,
            // which would otherwise escape into the HTTP code that runs this callback.
            const auto info = ParseRecord<DataAnalytics::UpLoadingBackResultInfo>(reply);
            if (info && info->code == DataStruct::kSuccessCode) Log("DataAnalytics." + what + ".suc");
        } catch (const RecordError& e) {
            Log("DataAnalytics." + what + ".error " + e.what());
        }
    };
}

HttpManager::Callback LogLine(std::string prefix) {
    // The prefix is moved into the callback, which runs after the caller's strings are gone.
    return [prefix = std::move(prefix)](const std::string& text) { Log(prefix + Masked(text)); };
}

void Post(const std::string& path, DataAnalytics::Dictionary body, HttpManager::Callback success, HttpManager::Callback fail,
          DataAnalytics::Dictionary header) {
    HttpManager::Instance().Post1(path, std::move(body), std::move(success), std::move(fail), std::move(header), 1, 0);
}

}  // namespace

std::string_view DataAnalytics::Name(ConsumeOutputEventType type) {
    static constexpr std::array<std::string_view, 4> names{"None", "output", "cost", "transform"};
    return NameIn(names, type);
}

std::string_view DataAnalytics::Name(ShareAction action) {
    static constexpr std::array<std::string_view, 3> names{"request", "show", "click"};
    return NameIn(names, action);
}

std::string_view DataAnalytics::Name(AdEventAction action) {
    static constexpr std::array<std::string_view, 4> names{"request", "show", "onclick", "playEnd"};
    return NameIn(names, action);
}

std::string_view DataAnalytics::Name(AdEventType type) {
    // Position decides the name: index 0 is "banner", 10 is "reward" and 18 is "single". A new
    // type must be added at the same place in the enum and here, with the array size raised.
    static constexpr std::array<std::string_view, 19> names{
        "banner",     "nativebanner", "templatebanner", "cross_banner", "videospot",   "gamePortalAd", "spot",
        "nativespot", "templatespot", "cross_spot",     "reward",       "rewardsplash", "splash",      "nativeSplash",
        "cross_float", "cross_exit",  "many",           "matrix",       "single"};
    return NameIn(names, type);
}

DataAnalytics& DataAnalytics::Instance() { return engine::Engine::Current().RunLocal<DataAnalytics>(); }

DataAnalytics::DataAnalytics() {
    // The hooks are made with the object, so pause and quit flush the queue only once Instance()
    // has been called in this run.
    TiravoFramework::FrameworkEvent::MonoApplicationPause().Add([this](bool paused) { OnAppPause(paused); }, this);
    TiravoFramework::FrameworkEvent::MonoApplicationQuit().Add([this] { OnAppQuit(); }, this);
}

// ---- level track

void DataAnalytics::GameStart(std::int32_t level, const std::string& mode) {
    // The manager learns the level even when level tracking is off, because SetLevelTrack may
    // return without doing anything.
    TQSDKManager::Instance().SetLevel(level, mode);
    Log("DataAnalytis GameStart0");
    SetLevelTrack(level, mode, 0);
}

void DataAnalytics::GameWin(std::int32_t level, const std::string& mode) { SetLevelTrack(level, mode, 1); }

void DataAnalytics::GameFail(std::int32_t level, const std::string& mode) { SetLevelTrack(level, mode, 2); }

// One path for all three level reports: action 0 is a start, 1 a win and 2 a fail. A start stores
// the clock and reports time 0; a win or fail reports the seconds since then.
void DataAnalytics::SetLevelTrack(std::int32_t level, const std::string& mode, std::int32_t action) {
    TQSDKBase* sdk = Sdk();
    if (!sdk || !sdk->LevelTrack()) {
        Log("DataAnalytics.SetLevelTrack.fail LevelTrack = false");
        return;
    }
    std::int32_t time = 0;
    const std::int64_t now = Utility::DateTime::GetTimeStamp();
    if (action == 0) {
        gameStartTime = now;
    } else {
        // 0 means that no level is running. A win or fail without a start, or a second one after
        // the same start, is dropped here.
        if (gameStartTime == 0) {
            Log("game time error");
            return;
        }
        const std::int64_t seconds = (now - gameStartTime) / 1000;
        // Timestamps are in milliseconds: a start at 1000000 and a win at 1095500 give 95 s, cut
        // from 95.5. Less than a second, a clock that was set back, or a span too long for 32 bits
        // is reported as 0.
        time = seconds >= 1 && seconds < std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(seconds) : 0;
        // Closes the level, so its time cannot be reported twice.
        gameStartTime = 0;
    }
    Dictionary body{{"gameVersion", NumberText::FromInt(sdk->GetGameVersion())},
                    {"level", NumberText::FromInt(level)},
                    {"model", mode},
                    {"time", NumberText::FromInt(time)},
                    {"type", NumberText::FromInt(action)}};
    Log("DataAnalytis GameStart1");
    Post(kLevelRecordPath, std::move(body), LogLine("DataAnalytics.SetLevelTrack.suc = "),
         LogLine("DataAnalytics.SetLevelTrack.fail error = "), sdk->GetHttpHeader());
}

// ---- currency flow

bool DataAnalytics::CanConsumeOutputEvent() {
    // Without an SDK or a configuration the answer is false. Callers therefore use *Sdk() without
    // a null check once this has returned true.
    TQSDKBase* sdk = Sdk();
    const DataStruct::GameConfig* config = sdk ? sdk->GetGameConfig() : nullptr;
    return config && config->tiravo_reportFlag == 1;
}

// Takes the record by value, so setting eventType below leaves the caller's copy alone. The checks
// run from the cheap gate to the single fields, and each refusal logs its own reason.
void DataAnalytics::ConsumeOutputEvent(ConsumeOutput consumeOutput, ConsumeOutputEventType eventType) {
    if (!CanConsumeOutputEvent()) {
        Log("DataAnalytics.ConsumeOutputEvent.Can = false");
        return;
    }
    // Only missing content is refused; a list that is present but empty is sent as an empty array.
    if (!consumeOutput.content) {
        Log("DataAnalytics.ConsumeOutputEvent.content = null");
        return;
    }
    if (consumeOutput.action.empty() || consumeOutput.source.empty()) {
        Log("DataAnalytics.ConsumeOutputEvent.action = null or source = null");
        return;
    }
    if (eventType == ConsumeOutputEventType::None) {
        Log("DataAnalytics.ConsumeOutputEvent.eventType = None");
        return;
    }
    consumeOutput.eventType = eventType;
    TQSDKBase& sdk = *Sdk();
    const StoragerManager& store = StoragerManager::Instance();
    json_record::Json content = json_record::Json::array();
    // Each entry becomes an object with goods, num and balance. The whole array then goes into the
    // body as one text field, since the body holds only name and text pairs.
    for (const ConsumeOutputContent& c : *consumeOutput.content)
        content.push_back({{"goods", c.goods}, {"num", c.num}, {"balance", c.balance}});
    Dictionary body{{"gameVersion", NumberText::FromInt(sdk.GetGameVersion())},
                    {"startDayNumber", NumberText::FromInt(store.GetInt(StoragerManager::tq_login_days, 0, true))},
                    {"startNumber", NumberText::FromInt(store.GetInt(StoragerManager::tq_login_times, 0, true))},
                    {"action", consumeOutput.action},
                    {"content", JsonText(content)},
                    {"eventCode", consumeOutput.eventCode},
                    {"eventType", std::string(Name(consumeOutput.eventType))},
                    {"level", NumberText::FromInt(consumeOutput.level)},
                    {"rank", NumberText::FromInt(consumeOutput.rank)},
                    {"source", consumeOutput.source},
                    {"status", NumberText::FromInt(consumeOutput.status)},
                    {"timeConsume", NumberText::FromLong(consumeOutput.timeConsume)}};
    // The pattern is not a body field; it goes out inside the "device" header.
    Post(kConsumeOutputPath, std::move(body), CodeReply("ConsumeOutputEvent"), LogLine("DataAnalytics.ConsumeOutputEvent.error "),
         HeaderWithPattern(sdk, consumeOutput.pattern));
}

// ---- reports nothing in the game calls

void DataAnalytics::CustomEvent(const std::string& eventCode, const std::string& eventName, const std::string& type,
                                const std::string& action, const std::string& pattern) {
    if (!CanConsumeOutputEvent()) {
        Log("DataAnalytics.ConsumeOutputEvent.Can = false");
        return;
    }
    Dictionary dic{{"eventCode", eventCode}, {"eventName", eventName}};
    // This overload leaves out an empty type or action, while the CustomData overload sends all
    // four fields even when they are empty.
    if (!type.empty()) dic.emplace_back("type", type);
    if (!action.empty()) dic.emplace_back("action", action);
    SendCustomEvent(std::move(dic), pattern);
}

void DataAnalytics::CustomEvent(const CustomData& customData) {
    if (!CanConsumeOutputEvent()) {
        Log("DataAnalytics.ConsumeOutputEvent.Can = false");
        return;
    }
    SendCustomEvent({{"action", customData.action},
                     {"eventCode", customData.eventCode},
                     {"eventName", customData.eventName},
                     {"type", customData.type}},
                    customData.pattern);
}

void DataAnalytics::SendCustomEvent(Dictionary dic, const std::string& pattern) {
    TQSDKBase& sdk = *Sdk();  // the gate above saw the SDK's configuration
    // A version supplied by the caller is kept; the SDK's is added only when there is none, so the
    // name is not sent twice.
    if (!Has(dic, "gameVersion")) dic.emplace_back("gameVersion", NumberText::FromInt(sdk.GetGameVersion()));
    Post(kCustomEventPath, std::move(dic), CodeReply("SendCustomEvent"), {}, HeaderWithPattern(sdk, pattern));
}

void DataAnalytics::ShareEvent(const std::string& location, const std::string& type, ShareAction action,
                               const std::string& combineShareId) {
    TQSDKBase* sdk = Sdk();
    if (!sdk) {
        Log("DataAnalytics.ShareEvent.error :the SDK has not started");
        return;
    }
    // The details of a share travel as header fields and the body stays empty, so a new detail
    // belongs in this list.
    Dictionary header = sdk->GetHttpHeader();
    header.emplace_back("location", location);
    header.emplace_back("action", std::string(Name(action)));
    header.emplace_back("type", type);
    if (!combineShareId.empty()) header.emplace_back("combineShareId", combineShareId);
    HttpManager::Instance().Post3(kSharePath, "", [](const std::string&) { Log("DataAnalytics.ShareEvent.suc"); },
                                  LogLine("DataAnalytics.ShareEvent.error :"), std::move(header), 1, 0);
}

// The caller supplies the complete header. Nothing from the SDK is added, so this also works
// before the SDK has started.
void DataAnalytics::SaveInviteeData(Dictionary header) {
    HttpManager::Instance().Post3(kInviteePath, "", [](const std::string&) { Log("DataAnalytics.SaveInviteeData.suc"); },
                                  LogLine("DataAnalytics.SendInviteeData.error:"), std::move(header), 1, 0);
}

void DataAnalytics::SendAdEvent(AdEventAction action, AdEventType type, const std::string& advertId) {
    TQSDKBase* sdk = Sdk();
    if (!sdk) {
        Log("DataAnalytics.SendAdEvent.error = the SDK has not started");
        return;
    }
    Dictionary body{{"action", std::string(Name(action))},
                    {"clickLocation", ""},
                    {"location", ""},
                    {"advertId", advertId},
                    {"type", std::string(Name(type))},
                    {"clientTime", NumberText::FromLong(Utility::DateTime::GetTimeStamp())}};
    // Only the end of playback carries a duration, measured from StartShowRewardAdTime. That time
    // must be set when the ad opens, or the cost is counted from an older moment. A gap of 2.5 s
    // is sent as 2500 ms.
    if (action == AdEventAction::playEnd) {
        const auto since = TimeText::LocalNow() - TQSDKManager::Instance().StartShowRewardAdTime;
        const double milliseconds = std::chrono::duration<double, std::milli>(since).count();
        body.emplace_back("eventCostTime", NumberText::FromDouble(milliseconds));
    }
    Post(kAdRecordPath, std::move(body), LogLine("DataAnalytics.SendAdEvent.suc = "), LogLine("DataAnalytics.SendAdEvent.error = "),
         sdk->GetHttpHeader());
}

// ---- the event queue

void DataAnalytics::SendEvent(const std::string& eventName, Json dic) {
    // Queues one event and posts nothing until the list reaches _sendCount. dic is this call's own
    // copy, so the fields added below do not show up in the caller's object.
    TQSDKBase* sdk = Sdk();
    if (!sdk || !dic.is_object()) {
        Log("DataAnalytics.SendEvent.error " + eventName + (sdk ? ": the event is not an object" : ": the SDK has not started"));
        return;
    }
    // These names are written below and would overwrite the caller's values, so an event that
    // already holds one is refused as a whole before anything is changed. "eventName" is not in
    // the list: a caller may set it, and it then wins over the argument.
    for (const char* own : {"DataTime", "gameversion", "type", "mode", "originNum", "num"})
        if (dic.contains(own)) {
            Log("DataAnalytics.SendEvent.error " + eventName + ": the event already holds \"" + own + "\"");
            return;
        }
    if (!dic.contains("eventName")) dic["eventName"] = eventName;
    dic["DataTime"] = TimeText::DateTime(TimeText::LocalNow());
    dic["gameversion"] = sdk->GetGameVersion();
    dic["type"] = "1";
    dic["mode"] = "2";
    dic["originNum"] = "1";
    dic["num"] = "1";
    _dataDicList.push_back(std::move(dic));
    // Tested after the push, so the event that fills the list goes out with its own batch.
    if (_dataDicList.size() >= _sendCount) Send();
}

void DataAnalytics::Flash() { Send(); }

void DataAnalytics::Send() {
    TQSDKBase* sdk = Sdk();
    // With no SDK the queue is kept for a later Send; with an empty queue no request is made.
    if (_dataDicList.empty() || !sdk) return;
    Json batch = Json::array();
    // The exchange leaves an empty list behind before the post, so events added from then on start
    // a new batch and none is sent twice. The old list lives until the loop ends, which lets its
    // events be moved out.
    for (Json& event : std::exchange(_dataDicList, {})) batch.push_back(std::move(event));
    Dictionary header = sdk->GetHttpHeader();
    header.emplace_back("miniPlatform", sdk->GetPlatform());
    HttpManager::Instance().Post3(kBatchPath, JsonText(batch), CodeReply("UpLoading"), {}, std::move(header), 1, 0);
}

void DataAnalytics::OnAppPause(bool paused) {
    // Flushed on the way into the background, because the system may end a paused app without a
    // quit event. Coming back sends nothing.
    if (paused) Send();
}

void DataAnalytics::OnAppQuit() { Send(); }

}  // namespace TiravoSDK
