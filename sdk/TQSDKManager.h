#pragma once
// The SDK's start-up and its gates. Init creates the framework's frame-event host and the server
// clock, the persistent host object "TiravoSDK" with the platform variant, and runs the start-up
// chain: online data -> privacy consent -> real-name check -> cloud archive -> init-end. Each step
// but the last may be switched off by the platform variant; init-end raises
// SDKEvent::InitComplete. On Android every step answers at once, so the whole chain, init-complete
// included, runs inside Init, except the cloud archive step when the archive store waits for the
// cloud copy of a save found unreadable: that download runs on every platform.
//
// The manager is also the gate for advertisements (banner, interstitial, rewarded), the removal
// of advertisements, the server-corrected clock, gallery saves and the current level.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "sdk/DataStruct.h"
#include "sdk/TQArchiveStore.h"
#include "sdk/TimeText.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

namespace TiravoSDK {

class TQSDKBase;
class TQFileBase;

class TQSDKManager {
public:
    using Local = TimeText::Local;
    using Action = std::function<void()>;
    using BoolCallback = std::function<void(bool)>;
    using TextCallback = std::function<void(const std::string&)>;

    static constexpr const char* kHostName = "TiravoSDK";
    static constexpr const char* kLoaderName = "GameLoader";

    // The manager of this run, made on first use.
    static TQSDKManager& Instance();

    // Made by Instance() only (public for the engine's per-run store).
    TQSDKManager();
    ~TQSDKManager();
    TQSDKManager(const TQSDKManager&) = delete;
    TQSDKManager& operator=(const TQSDKManager&) = delete;

    // The device's local time at construction and at the start of every rewarded advertisement.
    Local StartShowRewardAdTime;

    // Start-up; a second call does nothing (the host object exists).
    void Init();
    // Creates "GameLoader" with the framework's loader and starts the server clock, unless an
    // object of that name exists already.
    void InitGameLoder();
    bool IsLog();
    bool IsAbroad();
    // The shipped text resource "BuildParameter", cached once read; none while there is none.
    const DataStruct::BuildParameter* GetBuildParameter();
    // Adds the platform variant to the host object and starts it, then the archive store.
    void InitSDK(engine::GameObject& host);
    TQSDKBase* GetSDK() const { return _SDK.Get(); }
    // A platform variant made elsewhere in place of the one Init added: tests use it to answer
    // share, invite and the invite query when they choose.
    void SetSDK(TQSDKBase& sdk);
    // Made by the platform object on first use; null before the platform object exists.
    TQFileBase* GetFile();

    void ShowBanner(engine::Rect rect);
    void HideBanner();
    // The completion is not called when a gate refuses.
    void ShowInters(BoolCallback completion, const std::string& scene);
    void ShowIntersByPause(std::int32_t level, BoolCallback completion, const std::string& scene);
    void ShowIntersByFinish(std::int32_t level, BoolCallback completion, const std::string& scene);
    void ShowReward(Action success, Action failure);
    void ShowReward(const std::string& scene, Action success, Action failure);
    void RemoveAD();
    bool IsRemoveAd() const { return _removedAd; }
    // The server-corrected local time.
    Local Now();
    void SaveImageToAlbum(std::shared_ptr<engine::Texture> texture, Action success, TextCallback failure);
    void SetLevel(std::int32_t level, const std::string& mode);
    std::int32_t GetCurLevel();
    std::string GetLevelModel();

    void ShowPrivacy(BoolCallback result);
    void ShowPrivacyConfirm(BoolCallback result);
    void ShowRealName(Action success);

    // The steps of the chain.
    void InitOnlineData();
    void InitPrivacy();
    void InitRealName();
    void InitArchive();
    void InitEnd();

    // The cloud archive store attaches itself here when it is made (and detaches with null).
    void SetArchives(TQArchiveStore* store) { _archives = store; }
    TQArchiveStore* GetArchives() const { return _archives; }

private:
    engine::Ref<TQSDKBase> _SDK;
    std::unique_ptr<TQFileBase> _File;
    bool _removedAd = false;
    std::optional<DataStruct::BuildParameter> _buildParameter;
    TQArchiveStore* _archives = nullptr;  // not owned
};

}  // namespace TiravoSDK
