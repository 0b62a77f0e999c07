/*
 * Turns JSON settings text into values in the static configuration of the framework, the platform
 * layers and the desktop host. Load fetches the text and passes it to Apply, where one Reader
 * copies the values it finds and remembers whether one was refused. Absent keys leave their
 * targets as they were, so the values already there serve as defaults. Addresses from the file and
 * from UseServer pass the same check; UseServer has to come after Load, because addresses in the
 * file would overwrite its own.
 */
#include "sdk/SDKSettings.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/content/DownloadableContent.h"
#include "engine/Resources.h"
#include "foundation/framework/FrameworkConfig.h"
#include "sdk/VoskMirelBI.h"
#include "sdk/platform/AndroidConfig.h"
#include "sdk/platform/DesktopHost.h"
#include "sdk/platform/TQEditorConfig.h"
#include "sdk/platform/TQiOSConfig.h"
#include "sdk/platform/TouTiaoConfig.h"
#include "sdk/platform/WeChatConfig.h"

namespace TiravoSDK {
namespace {

using Json = nlohmann::json;

// An http(s) address ending in "/", or "" when the text is not one.
std::string ServerAddress(std::string url) {
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    const std::size_t host = url.find("://") + 3;
    if (!web || url.size() <= host || url.find_first_of(" \t\r\n") != std::string::npos) return {};
    if (!url.ends_with("/")) url += '/';
    return url;
}

// Refers to the parsed JSON and the origin text without copying them, so both must outlive it. One
// bad value turns ok() false for good, while reading goes on.
class Reader {
public:
    Reader(const Json& root, std::string_view origin) : root_(root), origin_(origin) {}

    // A null section means the top level. find gives end() for a JSON value that is not an object,
    // so such a section reads as one without keys.
    template <class T> void Read(const char* section, const char* key, T& target) {
        const Json* at = &root_;
        if (section) {
            auto it = root_.find(section);
            if (it == root_.end()) return;
            at = &*it;
        }
        auto it = at->find(key);
        if (it == at->end()) return;
        try {
            // get throws before the assignment, so a value of the wrong type leaves target as it
            // was.
            target = it->template get<T>();
        } catch (const Json::exception&) {
            Bad(section, key, "has the wrong type");
        }
    }

    void ReadServer(const char* key, std::string& target) {
        std::string text;
        // A value of the wrong type is reported here and leaves text empty, so the return below
        // avoids a second report; an empty string in the file keeps the target without an error.
        Read(nullptr, key, text);
        if (text.empty()) return;
        std::string address = ServerAddress(text);
        if (address.empty()) return Bad(nullptr, key, "is not an http or https address");
        target = std::move(address);
    }

    void Bad(const char* section, const char* key, const char* why) {
        ok_ = false;
        engine::Log::Error(std::string("SDK settings ") + std::string(origin_) + ": " + (section ? std::string(section) + "." : "") + key +
                           " " + why + "; the value is skipped");
    }
    bool ok() const { return ok_; }

private:
    const Json& root_;
    std::string_view origin_;
    bool ok_ = true;
};

}  // namespace

bool SDKSettings::Load() {
    const std::optional<std::string> text = engine::Resources::LoadText(kResource);
    if (!text) {
        engine::Log::Error(std::string("SDK settings: ") + kResource + " is missing; the SDK runs without its keys and servers");
        return false;
    }
    return Apply(*text, kResource);
}

bool SDKSettings::Apply(std::string_view json, std::string_view origin) {
    // The false argument makes a syntax error give a discarded value instead of an exception; that
    // is not an object, so the check below covers bad syntax too.
    const Json root = Json::parse(json, nullptr, false);
    if (!root.is_object()) {
        engine::Log::Error("SDK settings " + std::string(origin) + " are not a JSON object; nothing is changed");
        return false;
    }
    Reader read(root, origin);
    read.ReadServer("baseUrl", TiravoFramework::FrameworkConfig::BaseUrl);
    read.ReadServer("dataUrl", TiravoFramework::FrameworkConfig::DataUrl);
    read.Read(nullptr, "dataResourceFolder", TiravoFramework::FrameworkConfig::DataResourceFolder);
    read.Read("android", "umid", AndroidConfig::UMID);
    read.Read("android", "gameUmid", AndroidGameUmid);
    read.Read("editor", "umid", TQEditorConfig::UMID);
    // The mini-game platforms share the editor's analytics key.
    TouTiaoConfig::UMID = WeChatConfig::UMID = TQEditorConfig::UMID;
    read.Read("editor", "openId", TQEditorConfig::OpenId);
    read.Read("editor", "avatarUrl", TQEditorConfig::AvatarUrl);
    read.Read("editor", "useVariant", UseEditorVariant);
    read.Read("ios", "umid", TQiOSConfig::UMID);
    read.Read("mirelBI", "apiUrl", VoskMirelBI::Defaults().apiUrl);
    read.Read("mirelBI", "appId", VoskMirelBI::Defaults().appId);
    read.Read("mirelBI", "appKey", VoskMirelBI::Defaults().appKey);
    DesktopHost::Settings& desktop = DesktopHost::Defaults();
    read.Read("desktopHost", "channel", desktop.channel);
    read.Read("desktopHost", "gameVersion", desktop.gameVersion);
    read.Read("desktopHost", "rewardedClipSeconds", desktop.rewardedClipSeconds);
    read.Read("desktopHost", "closeRewardedClips", desktop.closeRewardedClips);
    read.Read("desktopHost", "screenWidth", desktop.screenWidth);
    read.Read("desktopHost", "screenHeight", desktop.screenHeight);
    read.Read("desktopHost", "cameraFolder", desktop.cameraFolder);
    // False does not undo anything: the values that read well are already in place.
    return read.ok();
}

bool SDKSettings::UseServer(const std::string& url) {
    const std::string address = ServerAddress(url);
    if (address.empty()) {
        engine::Log::Error("--server " + url + " is not an http or https address; the servers stay " +
                           TiravoFramework::FrameworkConfig::BaseUrl);
        return false;
    }
    TiravoFramework::FrameworkConfig::BaseUrl = address;
    TiravoFramework::FrameworkConfig::DataUrl = address;
    // The development server publishes the downloadable content too.
    if (engine::Engine::TryCurrent()) {
        // Starts from the current settings so that only the address changes. With no engine
        // running, just the two framework addresses are set.
        engine::ContentSettings content = engine::DownloadableContent::Instance().Settings();
        content.url = address;
        engine::DownloadableContent::Instance().Configure(content);
    }
    return true;
}

}  // namespace TiravoSDK
