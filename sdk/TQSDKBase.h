#pragma once
// The platform layer of the SDK: one virtual operation for every service the game may ask of the
// host platform (advertisements, online configuration, consent switches, identity, vibration,
// sharing, gallery). The base gives each a harmless default, mostly a log line; a platform
// variant overrides what its platform provides. It lives on the persistent SDK host object.
//
// Rewarded advertisements: ShowReward opens a request; FinishReward gives it its one outcome and
// clears both callbacks. A result while no request is outstanding grants nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "foundation/framework/HttpManager.h"
#include "sdk/DataStruct.h"

namespace engine {
class Texture;
}

namespace TiravoSDK {

class TQFileBase;

class TQSDKBase : public engine::Behaviour {
public:
    using Action = std::function<void()>;
    using BoolCallback = std::function<void(bool)>;
    using TextCallback = std::function<void(const std::string&)>;
    using InviteCallback = std::function<void(const std::vector<DataStruct::InviteDataList>&)>;
    using UserInfoCallback = std::function<void(const DataStruct::UserInfo&)>;

    // Completion of the last interstitial request.
    BoolCallback InterstitialCallback;
    // Callbacks of the outstanding rewarded advertisement; cleared by its outcome.
    Action RewardAdSuc;
    Action RewardAdFail;
    // Outcome of the last rewarded advertisement.
    bool IsRewardSuc = false;

    void OnCreated() override;

    virtual void Init();
    virtual std::string GetUMID();
    virtual std::int32_t GetGameVersion();
    virtual std::string GetPlatformString();
    virtual std::string GetPlatform();
    virtual std::string GetUUID();
    virtual std::string GetOpenId();
    virtual bool IsUseOnlineData();
    virtual bool IsPrivacy();
    virtual bool IsRealName();
    virtual bool IsArchive();
    virtual bool IsEnterGameNoData();
    virtual void ShowBanner(engine::Rect rect);
    virtual void HideBanner();
    virtual void ShowInters(BoolCallback completion, const std::string& scene);
    virtual void ShowIntersByPause(std::int32_t level, BoolCallback completion, const std::string& scene);
    virtual void ShowIntersByFinish(std::int32_t level, BoolCallback completion, const std::string& scene);
    // The interstitial frequency rule of the online configuration ("pause", "finish" or another type).
    virtual bool CheckCanShowSpot(const std::string& type, std::int32_t level);
    // 0, 1 or 2 from the configuration's comma-separated spot kinds, one part per call in turn.
    virtual std::int32_t GetIntersType();
    virtual bool IsLoadInters();
    virtual void ShowReward(const std::string& scene, Action success, Action failure);
    virtual void ShowReward(const std::string& scene, Action success, Action failure, bool isInters);
    virtual void ReloadReward();
    virtual bool IsLoadReward();
    virtual void ShowCustomAd(std::int32_t sizeX, std::int32_t sizeY, std::int32_t posX, std::int32_t posY);
    virtual void HideCustomAd();
    virtual void GetOnLineDataSuc(Action success, TextCallback failure);
    virtual void StartRecord(Action success, TextCallback failure);
    virtual void StopRecord(Action success, TextCallback failure);
    virtual void ShareRecord(Action success, TextCallback failure, Action cancel);
    virtual void OpenCustomerServicePage(Action callback);
    // The age rating the age widget shows; 0 means none.
    virtual std::int32_t GetAge();
    virtual void QuitGame();
    // The online data: success (no argument) once it is kept, failure with a message.
    virtual void GetOnLineData(Action success, TextCallback failure);
    virtual std::string GetPayload();
    virtual std::string GetTopOnId();
    virtual std::string GetTopOnKey();
    virtual std::string GetTopOnBannerId();
    virtual std::string GetTopOnInterId();
    virtual std::string GetTopOnRewardId();
    // Level tracking is on when the configuration's trackNum is "100".
    virtual bool LevelTrack();
    virtual void VibrateShort();
    virtual void VibrateLong();
    virtual void Share(const std::string& location, BoolCallback callback);
    virtual void Invite(BoolCallback callback);
    virtual void QueryInviteData(InviteCallback callback);
    virtual void GetUserInfo(UserInfoCallback success, TextCallback failure);
    virtual std::unique_ptr<TQFileBase> GetFile();
    virtual void SaveImageToAlbum(std::shared_ptr<engine::Texture> texture, Action success, TextCallback failure);

    const std::optional<DataStruct::LoginData>& GetLoginData() const { return _loginData; }
    void SetLoginData(std::optional<DataStruct::LoginData> loginData) { _loginData = std::move(loginData); }
    // None without login data or configuration.
    const DataStruct::GameConfig* GetGameConfig() const;
    const DataStruct::ClassAscribeto* GetAscribeto() const;
    const DataStruct::ABTestData* GetAbTestData() const;
    bool IsOpenVibrate() const { return _isOpenVibrate; }
    // Stores "tq_SwitchVibrateKey": 0 on, 1 off.
    void SetIsOpenVibrate(bool on);
    // The common request header, made anew on every call.
    TiravoFramework::HttpManager::Dictionary GetHttpHeader();
    // The device id: the stored one, made first when there is none.
    void CreateUID();

    bool IsRewardPending() const { return _rewardPending; }
    // The outcome of the outstanding rewarded request: sets IsRewardSuc, clears both callbacks and
    // calls the one that fits. False, with nothing called, when no request is outstanding.
    bool FinishReward(bool success);

protected:
    // A rewarded request opens: both callbacks stored, the outcome not yet known.
    void OpenReward(Action success, Action failure);
    // The login reply text (the server's, or the host's on Android): code 200 keeps its data,
    // calls GetOnLineDataSuc and then raises the online-data event; other codes and unreadable
    // text go to failure.
    void HandleLoginReply(const std::string& text, Action success, TextCallback failure);

    std::string _uuid;
    std::optional<DataStruct::LoginData> _loginData;
    std::array<std::int32_t, 4> _ages{0, 8, 12, 16};
    bool _isOpenVibrate = false;
    std::int32_t _curLevel = 1;
    std::int64_t _lastSpotTime = 0;
    std::int32_t _pauseSpotCount = -1;
    std::int32_t _finishSpotCount = -1;
    std::int32_t _spotCount = 0;

private:
    bool _rewardPending = false;
};

}  // namespace TiravoSDK
