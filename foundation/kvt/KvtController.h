#pragma once
// The game base controller: one object of the boot scene that lives for the whole run. When it is
// created it opens the save store, waits (once a frame) until the SDK is ready, loads the player's
// three blobs, writes the first-run defaults, registers the advertisement timers' remote
// variables, counts the session and raises onSecurePrefsInitialized; then it applies the mute
// settings, lifts its full-screen touch blocker and sets IsReady.
//
// SaveProgress writes the three blobs: the main and the level-state blob through the SDK's store
// (with the game-name prefix, so they reach the cloud archive), the level-progress blob straight
// into the stored settings (device only). It does nothing until the blobs are loaded, so empty
// stores never overwrite saved ones. It runs on pause; quitting the desktop window pauses first.
// onBeforeSaveProgress is the hook through which the level session, the free prize and the welcome
// gift write their pending state into the store just before the blobs are written.
//
// The SDK and app layers above are reached through KvtHost.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "foundation/kvt/AudiomobPlacement.h"
#include "foundation/kvt/FadeController.h"
#include "foundation/kvt/KvtPopups.h"
#include "foundation/vemo/SceneSingleton.h"
#include "foundation/vemo/Touchable.h"

namespace engine {
class Transform;
}

namespace Kvt {

class KvtController : public Vemo::SceneSingleton<KvtController> {
public:
    static constexpr const char* kTypeName = "Kvt.KvtController";

    // Keys of the main save store.
    static constexpr std::string_view PrefsMuteMusic = "mute";
    static constexpr std::string_view PrefsMuteSFX = "mute_sfx";
    static constexpr std::string_view PrefsVibration = "vibration";
    static constexpr std::string_view PrefsInterstitialStartTimer = "interstitial_start_timer";
    static constexpr std::string_view PrefsInterOpenLastShown = "inter_open_last_shown_utc";
    static constexpr std::string_view PrefsSessionCount = "session_count";

    using ButtonExClickedEvent = engine::Event<engine::Transform&>;
    using NotificationEvent = engine::Event<engine::Object*>;
    using OnShouldShowInterOpenPreloaderEvent = engine::Event<bool>;

    // The start-up routine has finished (this run).
    static bool IsReady();
    static void SetIsReady(bool ready);

    // Makes this type and the game base's components known to templates.
    static void RegisterTypes();

    void OnCreated() override;
    void OnAppPause(bool paused) override;
    void ReadFields(engine::FieldReader& fields) override;

    // Reads the three blobs, applies the defaults, registers the remote variables, counts the
    // session and raises onSecurePrefsInitialized.
    void InitializeSecurePrefsInternal();
    // The first-run sound and vibration settings, only when none are stored.
    void InitializeSecurePrefs();
    void SaveProgress();

    std::int64_t SessionCount() const;
    void SetSessionCount(std::int64_t count);

    // Hides (Enable) or shows (Disable) the full-screen touch blocker, the first Touchable among
    // the controller's shown children.
    void EnableInput();
    void DisableInput();

    void PlayClickSound();

    // ---- everyday services (KvtControllerControls.cpp)
    bool IsMuted() const;
    bool IsSFXMuted() const;
    bool IsVibrationEnabled() const;
    // Store the opposite flag, then mute or unmute the source to match it. Nothing is saved yet.
    void ToggleMuteMusic();
    void ToggleMuteSFX();
    void ToggleVibration();
    void TriggerTaptic(float power);
    void Vibrate();
    // Advertisements only (the build) or removed (the SDK).
    bool HasRemoveAds() const;
    bool IsRemoteConfigReady() const { return true; }
    void SetIsRemoteConfigReady(bool) {}
    // Always the platform's folder; never a copy kept in the stored settings.
    std::string PersistentDataPath() const;
    // A UTC date in ticks (100 ns), which reach back to the year 1 (the zero date).
    using DateTime = std::chrono::sys_time<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>;
    static DateTime DateFromTicks(std::int64_t ticks);
    // The zero date until the save store is open.
    DateTime LastShownInterOpenAd() const;
    static bool IsAdjustInitialized();
    static void SetIsAdjustInitialized(bool initialized);
    void FadeIn(std::function<void()> action, int delayInFrames);
    void FadeOut(std::function<void()> action, int delayInFrames);
    // Runs the action once after `delay` seconds of game time.
    void Invoke(std::function<void()> action, float delay);
    AudiomobPlacement PlayingPlacement() const { return audiomobPlacement; }
    // Popups under "UICanvas", one at a time: the reward and message creators do nothing while
    // theirs is open; the invite and welfare creators return the open one.
    void ShowRewardUIController(const RewardPack& pack);
    void ShowRewardUIController(const RewardList& rewards, PopupAction show, PopupAction hide);
    void ShowNoDataPop(const std::string& message, PopupAction show, PopupAction hide);
    InvitePopup* ShowInvitePop(PopupAction show, PopupAction hide);
    WelfarePopup* CreateWelfareUI();
    // Advertisements go through the SDK; these hooks do nothing and call back nothing.
    void ShowBanner(std::string_view) {}
    void HideBanner(std::string_view) {}
    void ShowInterstitialAd(int, std::string_view, std::function<void()>, std::function<void()>) {}
    void PauseAudioAd() {}
    void ResumeAudioAd() {}
    void TrackLevelStart(int, int, int) {}
    void TrackGameStart();
    void TrackLevelComplete(int level, int attempt, int score);
    void TrackLevelFail(int level, int attempt, int score);
    // Logs the selected level of the selected type, not `level`.
    void TrackLevelRetry(int level, int attempt, int score, std::string_view placement);
    // Resets the safe-area fitters' shared padding.
    void OnFrame() override;

    // "[KVT] " lines, written only while verboseLog is set.
    void VerboseLog(std::string_view message) const;
    void VerboseLogError(std::string_view message) const;

    bool IsSecurePrefsLoaded() const { return isSecurePrefsLoaded; }

    // Designer values (scene data); the constructor defaults apply when the scene sets none.
    engine::AudioClipPtr soundClick;
    engine::Ref<FadeController> fade;
    bool verboseLog = false;
    int interstitialStartLevel = 0;
    int interstitialStartTimer = 0;
    int interstitialTimer = 0;
    int rvInterstitialTimer = 0;
    int interOpenEnabled = 0;
    int interOpenColdStartLevel = 4;
    int interOpenColdStartInterval = 2;
    int interOpenPause = 90;
    int interOpenTimer = 90;
    int audiomobStart = 1;
    int audiomobInterval = 3;
    float interstitialStartTimerCounter = 0;
    AudiomobPlacement audiomobPlacement = AudiomobPlacement::None;

    engine::Event<> onSecurePrefsInitialized;
    ButtonExClickedEvent onButtonExClicked;
    NotificationEvent onPushNotificationReceived;
    NotificationEvent onPushNotificationOpened;
    engine::Event<> onRemoteVarsUpdated;
    engine::Event<> onBeforeSaveProgress;
    OnShouldShowInterOpenPreloaderEvent onShouldShowInterOpenPreloader;

private:
    engine::Routine InitData();
    void RegisterRemoteVars();
    void SetInputBlocked(bool blocked);
    void LogLauncherComplete(float progress) const;

    bool isSecurePrefsLoaded = false;
    engine::Ref<Vemo::Touchable> inputBlocker;
};

}  // namespace Kvt
