/*
 * Collects events as JSON objects and posts them in signed batches. SendEvent stamps and queues an
 * event; Flash empties the whole queue into one request, and the frame timer, pause, quit, the
 * host's hide event and both Track methods lead to it. The reply decides what follows: success may
 * store the install flag, failure puts the events back for a later Flash. Init must run for the
 * automatic triggers to exist, while SendEvent and Flash work without it.
 */
#include "sdk/VoskMirelBI.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <ctime>
#include <utility>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/device/Device.h"
#include "engine/render/Screen.h"
#include "foundation/framework/FrameworkEvent.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/Utility.h"
#include "sdk/JsonRecord.h"
#include "sdk/SDKEvent.h"
#include "sdk/TQSDKBase.h"
#include "sdk/TQSDKManager.h"

namespace TiravoSDK {

using TiravoFramework::FrameworkEvent;
using TiravoFramework::HttpManager;
using TiravoFramework::Utility;

namespace {

// Can be null while no platform variant is set, so callers test it and send empty text instead.
TQSDKBase* Sdk() { return TQSDKManager::Instance().GetSDK(); }

std::string LanguageName(engine::SystemLanguage language) {
    switch (language) {
        case engine::SystemLanguage::English: return "English";
        case engine::SystemLanguage::Chinese: return "Chinese";
        case engine::SystemLanguage::ChineseSimplified: return "ChineseSimplified";
        case engine::SystemLanguage::ChineseTraditional: return "ChineseTraditional";
        case engine::SystemLanguage::Unknown: break;
    }
    return "Unknown";
}

struct Uname {
    std::string sysname, nodename, release, machine;
    Uname() {
        utsname u{};
        // On failure all four strings stay empty, and the events carry empty values.
        if (uname(&u) != 0) return;
        sysname = u.sysname;
        nodename = u.nodename;
        release = u.release;
        machine = u.machine;
    }
};

std::string MemoryMb() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    // sysconf reports failure as -1, which must be caught before the unsigned casts would turn it
    // into a huge number. Worked case: 1048576 pages of 4096 bytes give "4096".
    if (pages <= 0 || size <= 0) return "0";
    return std::to_string(static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size) / (1024u * 1024u));
}

std::int64_t LocalOffsetSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    // Seconds east of UTC, daylight saving included, so the value can change during the year.
    return local.tm_gmtoff;
}

}  // namespace

VoskMirelBI::Settings& VoskMirelBI::Defaults() {
    // One instance for the whole process. The constructor copies it, so a change made later
    // doesn't reach a client that already exists.
    static Settings settings;
    return settings;
}

VoskMirelBI& VoskMirelBI::Instance() { return engine::Engine::Current().RunLocal<VoskMirelBI>(); }

VoskMirelBI::VoskMirelBI() : APIURL(Defaults().apiUrl), APPID(Defaults().appId), APPKey(Defaults().appKey) {}

VoskMirelBI::~VoskMirelBI() {
    // The handlers hold a bare pointer to this client, so they must be gone before it is. Without
    // Init none were added.
    if (!_started) return;
    FrameworkEvent::MonoApplicationQuit().RemoveAll(this);
    FrameworkEvent::MonoApplicationPause().RemoveAll(this);
    FrameworkEvent::MonoUpdate().RemoveAll(this);
    SDKEvent::WeChatHide().RemoveAll(this);
}

void VoskMirelBI::Init() {
    // Guards against hooking the events twice; a repeated Init only reaches TrackInstall, which
    // has its own guard.
    if (!_started) {
        _started = true;
        FrameworkEvent::MonoApplicationQuit().Add([this] { OnAppQuit(); }, this);
        FrameworkEvent::MonoApplicationPause().Add([this](bool pause) { OnAppPause(pause); }, this);
        FrameworkEvent::MonoUpdate().Add([this] { OnUpdate(); }, this);
        SDKEvent::WeChatHide().Add([this] { Flash(); }, this);
    }
    TrackInstall(1, 1);
}

std::string VoskMirelBI::TimeZoneText(std::int64_t offsetSeconds) {
    // Example: -12600 seconds is -3 hours after truncation, magnitude 3, padded to "03", result
    // "-03". The half hour is lost.
    const std::int64_t hours = offsetSeconds / 3600;  // whole hours, toward zero
    const std::int64_t magnitude = hours < 0 ? -hours : hours;
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return (offsetSeconds < 0 ? "-" : "+") + digits;
}

void VoskMirelBI::SendEvent(const std::string& action, const std::optional<Props>& props, std::int32_t level,
                            std::int32_t episode) {
    Json event;
    event["$action"] = action;
    event["$time"] = Utility::DateTime::GetTimeStamp();
    // Wraps to 0 after 999999. The number is fixed when the event is queued, so an event sent
    // again after a failure keeps its number and its time.
    event["$seq"] = _seq % 1000000;
    ++_seq;
    event["$network_type"] = "";  // the desktop build has no reachability service
    event["$app_version"] = Sdk() ? std::to_string(Sdk()->GetGameVersion()) : std::string{};
    event["$conf_version"] = 0;
    if (props) {
        Json object = Json::object();
        for (const auto& [key, value] : *props) object[key] = value;
        event["$props"] = std::move(object);
    }
    // -1 means "not given" for level and episode, and the key is then left out.
    if (level != -1) event["level"] = level;
    if (episode != -1) event["episode"] = episode;
    _eventList.push_back(std::move(event));
    // Events returned by a failed request count too, so the queue can already be past the limit;
    // the next event then sends them all.
    if (_eventList.size() >= static_cast<std::size_t>(_maxDataCount)) Flash();
}

VoskMirelBI::Json VoskMirelBI::Batch(const std::vector<Json>& events) const {
    Json batch;
    batch["$uid"] = Sdk() ? Sdk()->GetOpenId() : std::string{};
    batch["$client"] = Uname().nodename;
    batch["$timezone"] = TimeZoneText(LocalOffsetSeconds());
    batch["$events"] = Json(events);
    return batch;
}

void VoskMirelBI::Flash() {
    if (_eventList.empty()) return;
    // The queue is taken over before the request starts, so events added while it is under way
    // belong to the next batch. The clear is needed because a moved-from vector has no guaranteed
    // content.
    std::vector<Json> copy = std::move(_eventList);
    _eventList.clear();
    bool holdsInstall = false;
    // Must be worked out here, since the events are moved into the failure callback below.
    for (const Json& event : copy) holdsInstall = holdsInstall || event.value("$action", "") == UpDataType::install;
    // The text is built once because the signature covers these exact bytes; serialising again for
    // the post could break the match.
    const std::string body = JsonText(Batch(copy));
    HttpManager::Dictionary header{{"Content-Type", "application/json"},
                                   {"sign", Utility::Ecryption::MD5HashString(body + APPKey)}};
    HttpManager::Instance().Post4(
        APIURL + "/v1/track/" + APPID, body,
        [this, holdsInstall](const std::string& reply) {
            Utility::Debug::Log("VoskMirelBI.Send.suc " + HttpManager::MaskIdentifiers(reply));
            if (!holdsInstall) return;
            _installPending = false;
            engine::Prefs::Current().SetInt(kInstallKey, 1);
        },
        [this, copy = std::move(copy)](const std::string&) mutable {
            // Returned events line up behind those queued meanwhile, so a batch need not be in
            // $seq order. Nothing is sent from here; the next trigger does it. The pending install
            // mark stays set, as the event is still queued.
            for (Json& event : copy) _eventList.push_back(std::move(event));
        },
        std::move(header), 5, 0);
}

void VoskMirelBI::TrackInstall(std::int32_t level, std::int32_t episode) {
    // The first test covers this run, the second covers earlier runs whose install event was
    // accepted.
    if (_installPending || engine::Prefs::Current().GetInt(kInstallKey, 0) == 1) return;
    _installPending = true;
    const Uname system;
    const Props props{{"$device_name", system.nodename},
                      {"$device_model", system.machine},
                      {"$cpu_type", system.machine},
                      {"$memory", MemoryMb()},
                      {"$gpu_name", ""},
                      {"$gpu_memory", "0"},
                      {"$gpu_type", ""},
                      {"$gpu_version", ""},
                      {"$screen_width", std::to_string(engine::Screen::width())},
                      {"$screen_height", std::to_string(engine::Screen::height())}};
    SendEvent(UpDataType::install, props, level, episode);
    // If the install event filled the queue, SendEvent has already sent it and this call finds
    // nothing to do.
    Flash();
}

void VoskMirelBI::TrackLogin(const std::string& systemLanguage, std::int32_t level, std::int32_t episode) {
    const Uname system;
    const Props props{{"$os", system.sysname},
                      {"$os_version", system.sysname + " " + system.release},
                      {"$language", systemLanguage},
                      {"$sys_language", LanguageName(engine::Device::systemLanguage())}};
    SendEvent(UpDataType::login, props, level, episode);
    Flash();
}

void VoskMirelBI::OnUpdate() {
    _curTime += engine::Time::deltaTime();
    // Only this timer resets the count, so a batch sent for another reason at 55 s doesn't delay
    // the one due at 60 s.
    if (_curTime < static_cast<float>(_reportInterval)) return;
    Flash();
    _curTime = 0;
}

void VoskMirelBI::OnAppPause(bool pause) {
    if (pause) Flash();
}

void VoskMirelBI::OnAppQuit() { Flash(); }

}  // namespace TiravoSDK
