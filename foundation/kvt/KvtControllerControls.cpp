// The game base controller's everyday services: sound and vibration settings, fades, a delayed
// call, the popups of the social and reward screens, and the advertisement and tracking hooks
// (empty or log-only in this game).
#include <string>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/device/Device.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/KvtHost.h"
#include "foundation/kvt/Level.h"
#include "foundation/vemo/AudioManager.h"
#include "foundation/vemo/SafeArea.h"
#include "foundation/vemo/SecurePrefs.h"
#include "foundation/vemo/Wait.h"

namespace Kvt {

using Vemo::SecurePrefs;

namespace {
constexpr const char* kUICanvas = "UICanvas";
// The largest date the stores can name: 9999-12-31 23:59:59.9999999 UTC.
constexpr std::int64_t kMaxTicks = 3155378975999999999LL;

struct ControlsRunState {
    bool isAdjustInitialized = false;
};
// Uses a struct of its own, so this flag is separate from the ready flag the boot code keeps in
// the same way.
ControlsRunState& Run() { return engine::Engine::Current().RunLocal<ControlsRunState>(); }

// The action is taken by value because the routine outlives the call that started it; a reference
// would dangle after the wait.
engine::Routine DelayedCall(std::function<void()> action, float delay) {
    co_await Vemo::Wait::For(delay);
    if (action) action();
}

// A copy of the popup's template under the scene's "UICanvas", and its controller.
template <typename Popup>
Popup* MakePopup(const char* logLine) {
    if (logLine) engine::Log::Info(logLine);
    engine::GameObject* canvas = engine::GameObject::Find(kUICanvas);
    const engine::GameObject* tmpl = engine::Resources::LoadTemplate(Popup::kTemplate);
    // Both are looked up before anything is created, so a failure leaves no half-made popup in the
    // scene. If both are missing, the log names the canvas.
    if (!canvas || !tmpl) {
        engine::Log::Error(std::string("KvtController: cannot open ") + Popup::kTemplate +
                           (canvas ? ": no such template" : ": no UICanvas in the loaded scenes"));
        return nullptr;
    }
    engine::GameObject& copy = engine::Instantiate(*tmpl, &canvas->transform(), false);
    // The controller must sit on the template's root object, as children are not searched here.
    // Otherwise the copy is destroyed at once and the caller gets null.
    Popup* popup = copy.GetComponent<Popup>();
    if (!popup) {
        engine::Log::Error(std::string("KvtController: the template ") + Popup::kTemplate + " has no popup controller");
        engine::DestroyImmediate(copy);  // nothing could ever close it
    }
    return popup;
}

// Level 12, attempt 2 and score 300 with "Level Failed: " give "Level Failed: 12, Attempt: 2,
// Score: 300". The level is 64 bits wide, so callers holding an int and the selected level can
// share it.
std::string LevelLine(const char* what, std::int64_t level, int attempt, int score) {
    return what + std::to_string(level) + ", Attempt: " + std::to_string(attempt) + ", Score: " + std::to_string(score);
}

// Picks one of two member functions and calls it on the audio manager: muted true with MuteMusic
// and UnmuteMusic calls MuteMusic. Callers must pass the pair in that order.
void ApplyMute(bool muted, void (Vemo::AudioManager::*mute)(), void (Vemo::AudioManager::*unmute)()) {
    Vemo::AudioManager& audio = Vemo::AudioManager::Instance();
    (audio.*(muted ? mute : unmute))();
}
}  // namespace

// ---- settings

bool KvtController::IsMuted() const { return SecurePrefs::GetBool(PrefsMuteMusic); }
bool KvtController::IsSFXMuted() const { return SecurePrefs::GetBool(PrefsMuteSFX); }
bool KvtController::IsVibrationEnabled() const { return SecurePrefs::GetBool(PrefsVibration); }

// Stored false becomes true and the music is muted; the next call reverses both. The store changes
// first because the second step reads it.
void KvtController::ToggleMuteMusic() {
    SecurePrefs::SetBool(PrefsMuteMusic, !SecurePrefs::GetBool(PrefsMuteMusic));
    // Read back, so the source always follows what is stored.
    ApplyMute(SecurePrefs::GetBool(PrefsMuteMusic), &Vemo::AudioManager::MuteMusic, &Vemo::AudioManager::UnmuteMusic);
}

void KvtController::ToggleMuteSFX() {
    SecurePrefs::SetBool(PrefsMuteSFX, !SecurePrefs::GetBool(PrefsMuteSFX));
    ApplyMute(SecurePrefs::GetBool(PrefsMuteSFX), &Vemo::AudioManager::MuteSFX, &Vemo::AudioManager::UnmuteSFX);
}

void KvtController::ToggleVibration() { SecurePrefs::SetBool(PrefsVibration, !SecurePrefs::GetBool(PrefsVibration)); }

// The game has no haptics of its own; both only read the setting.
void KvtController::TriggerTaptic(float) { (void)IsVibrationEnabled(); }
void KvtController::Vibrate() { (void)IsVibrationEnabled(); }

// ---- properties

bool KvtController::HasRemoveAds() const {
    // Without a host the answer is false, so advertisements count as not removed.
    KvtHost* host = KvtHost::Current();
    return host && (host->IsIAA() || host->IsRemoveAd());
}

std::string KvtController::PersistentDataPath() const { return engine::Device::persistentDataPath(); }

// Shifts the origin from the year 1 to 1970: kUnixEpochTicks itself gives 1970-01-01, 10,000,000
// ticks more give one second later, and 0 gives the zero date. The range is not checked here;
// LastShownInterOpenAd does that before it calls.
KvtController::DateTime KvtController::DateFromTicks(std::int64_t ticks) {
    return DateTime(DateTime::duration(ticks - engine::kUnixEpochTicks));
}

KvtController::DateTime KvtController::LastShownInterOpenAd() const {
    // A store that is not open yet is an ordinary case early in the boot, so it returns without
    // the error line that the failures below write.
    if (!SecurePrefs::IsInitialized()) return DateFromTicks(0);
    try {
        const std::int64_t ticks = SecurePrefs::GetLong(PrefsInterOpenLastShown);
        // A stored -1, or a value above kMaxTicks, is logged and read as the zero date. An
        // exception from the read ends the same way, so callers need no try block.
        if (ticks >= 0 && ticks <= kMaxTicks) return DateFromTicks(ticks);
        engine::Log::Error("KvtController.LastShownInterOpenAd: stored ticks out of range: " + std::to_string(ticks));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("KvtController.LastShownInterOpenAd: ") + e.what());
    }
    return DateFromTicks(0);
}

bool KvtController::IsAdjustInitialized() { return Run().isAdjustInitialized; }
void KvtController::SetIsAdjustInitialized(bool initialized) { Run().isAdjustInitialized = initialized; }

// ---- services

void KvtController::FadeIn(std::function<void()> action, int delayInFrames) {
    // With no fade set the action is not run, only the error is logged; a caller must not count on
    // the action to continue. FadeOut behaves alike.
    if (fade) fade->ShowFade(std::move(action), delayInFrames);
    else engine::Log::Error("KvtController.FadeIn: no fade is set");
}

void KvtController::FadeOut(std::function<void()> action, int delayInFrames) {
    if (fade) fade->HideFade(std::move(action), delayInFrames);
    else engine::Log::Error("KvtController.FadeOut: no fade is set");
}

// Each call starts its own routine, so several actions can be pending together. No handle is
// returned, so a caller cannot cancel one.
void KvtController::Invoke(std::function<void()> action, float delay) { StartRoutine(DelayedCall(std::move(action), delay)); }

// ---- popups

void KvtController::ShowRewardUIController(const RewardPack& pack) {
    // Tested before MakePopup, which would otherwise log and build a second copy. The pack is
    // dropped, not queued, while a popup is open.
    if (RewardPopup::Instance()) return;
    if (RewardPopup* popup = MakePopup<RewardPopup>("Show RewardPopupUIForSelf")) popup->Init(pack);
}

void KvtController::ShowRewardUIController(const RewardList& rewards, PopupAction show, PopupAction hide) {
    // Both overloads share the one RewardPopup, so a popup opened by either turns away the other,
    // and neither callback passed here is kept.
    if (RewardPopup::Instance()) return;
    if (RewardPopup* popup = MakePopup<RewardPopup>("Show RewardPopupUIForSelf"))
        popup->InitReward(rewards, std::move(show), std::move(hide));
}

void KvtController::ShowNoDataPop(const std::string& message, PopupAction show, PopupAction hide) {
    // While a message is open, a new text does not replace it; message and callbacks are dropped.
    if (MessagePopup::Instance()) return;
    if (MessagePopup* popup = MakePopup<MessagePopup>("Show MessageUIController"))
        popup->Init(message, std::move(show), std::move(hide));
}

InvitePopup* KvtController::ShowInvitePop(PopupAction show, PopupAction hide) {
    // The open popup keeps the callbacks it was given; the ones passed now are discarded.
    if (InvitePopup* open = InvitePopup::Instance()) return open;
    InvitePopup* popup = MakePopup<InvitePopup>(nullptr);
    if (popup) popup->Init(std::move(show), std::move(hide));
    // Null when the canvas, the template or its controller was not found, so callers must test the
    // result.
    return popup;
}

WelfarePopup* KvtController::CreateWelfareUI() {
    if (WelfarePopup* open = WelfarePopup::Instance()) return open;
    // Returned without an Init call, as there is nothing to pass on; this too can be null.
    return MakePopup<WelfarePopup>("Show WelfareUIController");
}

// ---- tracking

void KvtController::TrackGameStart() { VerboseLog("Game Start"); }

void KvtController::TrackLevelComplete(int level, int attempt, int score) {
    VerboseLog(LevelLine("Level Complete: ", level, attempt, score));
}

void KvtController::TrackLevelFail(int level, int attempt, int score) {
    VerboseLog(LevelLine("Level Failed: ", level, attempt, score));
}

// With level 12 selected, attempt 2, score 300 and the placement "menu" the line reads "Level
// Restart: 12, Attempt: 2, Score: 300, Placement: menu", whatever level the caller passed.
void KvtController::TrackLevelRetry(int, int attempt, int score, std::string_view placement) {
    // The selected level, not the one passed in.
    VerboseLog(LevelLine("Level Restart: ", Level::GetSelected(Level::SelectedType()), attempt, score) +
               ", Placement: " + std::string(placement));
}

// ---- per frame

void KvtController::OnFrame() { Vemo::SafeArea::SetGlobalSafeAreaPadding({0, 0, 0, 0}); }

}  // namespace Kvt
