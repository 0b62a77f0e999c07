#pragma once
// Client of the business-intelligence event service: events are stamped and queued, and sent as
// one batch signed with the MD5 of the body and the application key — at 30 queued events, every
// 60 s of scaled frame time, on pause, on quit and when the host hides the app. Nothing starts it
// in this configuration; a build that uses it sets the service address, id and key in the SDK
// settings file and calls Init once at start-up.
//
// The queue lives in memory. A batch whose request fails goes back to the end of the queue; the
// stored install flag is set only once the batch holding the install event was accepted, so an
// install event that never reached the service is made again on the next run.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace TiravoSDK {

class VoskMirelBI {
public:
    using Json = nlohmann::ordered_json;
    using Props = std::map<std::string, std::string>;

    struct UpDataType {
        static inline const std::string install = "$install";
        static inline const std::string login = "$login";
        static inline const std::string damnit = "$damnit";
        static inline const std::string setProfile = "$setProfile";
        static inline const std::string setProfileOnce = "$$setProfileOnce";
        static inline const std::string incProfile = "$incProfile";
    };

    // Filled from the SDK settings file; each run's client starts with them.
    struct Settings {
        std::string apiUrl;
        std::string appId;
        std::string appKey;
    };
    static Settings& Defaults();

    static constexpr const char* kInstallKey = "VoskMirelBI";
    static constexpr int _maxDataCount = 30;
    static constexpr int _reportInterval = 60;

    // The run's client, made on first use.
    static VoskMirelBI& Instance();

    VoskMirelBI();
    VoskMirelBI(const VoskMirelBI&) = delete;
    VoskMirelBI& operator=(const VoskMirelBI&) = delete;
    ~VoskMirelBI();

    std::string APIURL;
    std::string APPID;
    std::string APPKey;

    void Init();
    void TrackInstall(std::int32_t level, std::int32_t episode);
    void TrackLogin(const std::string& systemLanguage, std::int32_t level, std::int32_t episode);
    void SendEvent(const std::string& action, const std::optional<Props>& props, std::int32_t level, std::int32_t episode);
    void Flash();

    std::size_t QueueSize() const { return _eventList.size(); }

    // "+08", "-05": the offset's sign and its whole hours, at least two digits.
    static std::string TimeZoneText(std::int64_t offsetSeconds);

private:
    void OnUpdate();
    void OnAppPause(bool pause);
    void OnAppQuit();
    Json Batch(const std::vector<Json>& events) const;

    std::vector<Json> _eventList;
    std::int64_t _seq = 1;
    float _curTime = 0;
    bool _started = false;
    // The install event is queued or on its way; a second TrackInstall meanwhile does nothing.
    bool _installPending = false;
};

}  // namespace TiravoSDK
