/*
 * Boots the save data and writes it back. OnCreated starts InitData, which waits for the SDK, has
 * InitializeSecurePrefsInternal fill the stores, and only then touches anything that reads them:
 * mute settings, input, session tracking and the ready flag. SaveProgress is the reverse path,
 * gated by isSecurePrefsLoaded, which the load sets. Steps are guarded one by one, so a failure in
 * one leaves the others to run.
 */
#include "foundation/kvt/KvtController.h"

#include <cstdint>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "foundation/kvt/ButtonEx.h"
#include "foundation/kvt/FadeController.h"
#include "foundation/kvt/KvtHost.h"
#include "foundation/kvt/Tracker.h"
#include "foundation/kvt/Window.h"
#include "foundation/vemo/AudioManager.h"
#include "foundation/vemo/ParticleController.h"
#include "foundation/vemo/RemoteVars.h"
#include "foundation/vemo/SecurePrefs.h"
#include "foundation/vemo/SecurePrefsStorage.h"
#include "foundation/vemo/Touchable.h"
#include "foundation/vemo/UIOrder.h"
#include "foundation/vemo/UnscaledTimeParticleSystem.h"
#include "foundation/vemo/module/EzLauncher.h"

namespace Kvt {

using Vemo::SecurePrefs;
using Vemo::SecurePrefsStorage;
using Vemo::SecureStore;

namespace {
struct RunState {
    bool isReady = false;
};
// The flag is asked of the current engine rather than kept in a static, so it belongs to that
// engine's run.
RunState& Run() { return engine::Engine::Current().RunLocal<RunState>(); }

// One step of the boot that fails (a stored value of the wrong type, a listener that throws) is
// logged and the boot goes on, so the game still becomes playable.
void BootStep(const char* step, const std::function<void()>& fn) {
    engine::Engine::Guard((std::string("KvtController: ") + step).c_str(), fn);
}

// Throws instead of returning null. The boot calls it only after its wait has seen a host, and
// SaveProgress calls it inside a try block, where the exception costs just that one write.
KvtHost& Host() {
    KvtHost* host = KvtHost::Current();
    if (!host) throw std::logic_error("no KvtHost installed");
    return *host;
}
}  // namespace

bool KvtController::IsReady() { return Run().isReady; }
void KvtController::SetIsReady(bool ready) { Run().isReady = ready; }

void KvtController::RegisterTypes() {
    engine::TypeRegistry::Register<KvtController>(kTypeName);
    engine::TypeRegistry::Register<ButtonEx>(ButtonEx::kTypeName);
    engine::TypeRegistry::Register<FadeController>(FadeController::kTypeName);
    engine::TypeRegistry::Register<Vemo::Touchable>(Vemo::Touchable::kTypeName);
    engine::TypeRegistry::Register<Vemo::ParticleController>(Vemo::ParticleController::kTypeName);
    engine::TypeRegistry::Register<Vemo::UnscaledTimeParticleSystem>(Vemo::UnscaledTimeParticleSystem::kTypeName);
    engine::TypeRegistry::Register<Vemo::UIOrder>(Vemo::UIOrder::kTypeName);
    engine::TypeRegistry::Register<Window>(Window::kTypeName);
    engine::TypeRegistry::Register<WindowSingletonMarker>(WindowSingletonMarker::kTypeName);
}

void KvtController::ReadFields(engine::FieldReader& fields) {
    engine::ReadClip(fields, "soundClick", soundClick);
    fields.ReadRef("fade", fade);
    fields.Read("verboseLog", verboseLog);
    fields.Read("interstitialStartLevel", interstitialStartLevel);
    fields.Read("interstitialStartTimer", interstitialStartTimer);
    fields.Read("interstitialTimer", interstitialTimer);
    fields.Read("rvInterstitialTimer", rvInterstitialTimer);
    fields.Read("interOpenEnabled", interOpenEnabled);
    fields.Read("interOpenColdStartLevel", interOpenColdStartLevel);
    fields.Read("interOpenColdStartInterval", interOpenColdStartInterval);
    fields.Read("interOpenPause", interOpenPause);
    fields.Read("interOpenTimer", interOpenTimer);
    fields.Read("audiomobStart", audiomobStart);
    fields.Read("audiomobInterval", audiomobInterval);
}

void KvtController::OnCreated() {
    SceneSingleton::OnCreated();
    if (Instance() != this) return;  // a second copy stays inert
    engine::Engine::Current().targetFrameRate = 60;
    StartRoutine(InitData());
}

engine::Routine KvtController::InitData() {
    // Opens the store before the wait, so a pause during the wait can already get past the
    // IsInitialized test in OnAppPause; SaveProgress then stops at isSecurePrefsLoaded.
    SecurePrefs::Init();
    // The SDK may restore a newer cloud archive into the stored settings before it is ready, so
    // the blobs are read only after that.
    co_await engine::Until([] {
        // Fetched again at each poll because the host may be installed after this routine starts;
        // no host counts as not ready.
        KvtHost* host = KvtHost::Current();
        return host && host->IsOverSDK();
    });
    // Must precede the mute step, which reads flags that come out of the main blob or the
    // first-run defaults.
    InitializeSecurePrefsInternal();
    BootStep("mute settings", [] {
        if (SecurePrefs::GetBoolOrAbsent(PrefsMuteMusic, "KvtController")) Vemo::AudioManager::Instance().MuteMusic();
        if (SecurePrefs::GetBoolOrAbsent(PrefsMuteSFX, "KvtController")) Vemo::AudioManager::Instance().MuteSFX();
    });
    // Touches stay blocked until the stores are filled and the sound settings applied, so a player
    // cannot change a setting that the load would then replace.
    EnableInput();
    BootStep("session tracker", [] { Tracker::InitializeSession(); });
    // The callback holds this reference and tests it before use, since progress may be reported
    // after the controller is gone.
    engine::Ref<KvtController> self(this);
    Vemo::Module::EzLauncher::onProgress().Add(
        [self](float progress) {
            if (self) self->LogLauncherComplete(progress);
        },
        this);
    SetIsReady(true);
}

// The order matters: the main and level-state blobs come first because the level progress may be
// rebuilt from the latter, the defaults follow because they depend on what was loaded, and
// listeners hear of it last.
void KvtController::InitializeSecurePrefsInternal() {
    KvtHost& host = Host();
    engine::Prefs& prefs = engine::Prefs::Current();
    // An unreadable blob is kept under its key + "_corrupt" on the device before its store empties.
    const auto load = [&](const std::string& key, SecureStore store) {
        // An exception is turned into Corrupt, so the host gets the same report whether the blob
        // was found unreadable or the load threw, and the next blob is still read.
        try {
            return SecurePrefsStorage::LoadBlob(prefs, key, store);
        } catch (const std::exception& e) {
            VerboseLogError(std::string("Error parsing save file: ") + e.what());
            return Vemo::BlobLoad::Corrupt;
        }
    };
    // The cloud archive must not take an emptied store over its copy before offering that back.
    for (const auto& blob : {std::pair{host.PrefixedKey(host.UserMainServerDataName()), SecureStore::Main},
                             std::pair{host.PrefixedKey(host.UserSecondServerDataName()), SecureStore::LevelState}}) {
        const bool corrupt = load(blob.first, blob.second) == Vemo::BlobLoad::Corrupt;
        BootStep("the cloud copy", [&] { host.CloudBlobLoaded(blob.first, corrupt); });
    }

    // This key carries no game-name prefix, unlike the two above; SaveProgress must write under
    // the same plain key or the next start would not find the blob.
    const std::string localKey = host.UserLocalDataName();
    const std::string local = prefs.GetString(localKey, "");
    engine::Log::Info("KvtController.InitializeSecurePrefsInternal:" + local);
    if (local.empty()) {
        // Rebuilt from the level-state store and stored at once, so the next start reads it.
        BootStep("rebuilding the level progress", [&] {
            host.TransfromLocal();
            prefs.SetString(localKey, SecurePrefs::SerializeForLocal());
        });
    } else {
        // The result is ignored: this blob stays on the device, so there is no cloud copy to tell
        // the host about.
        load(localKey, SecureStore::LevelProgress);
    }

    // Has to follow the loads. Asked earlier, the store would lack the mute key even for a
    // returning player and the defaults would be applied to a store still to be loaded.
    InitializeSecurePrefs();
    // Set before the steps below, so a listener of onSecurePrefsInitialized that calls
    // SaveProgress really saves.
    isSecurePrefsLoaded = true;
    BootStep("remote variables", [this] { RegisterRemoteVars(); });
    BootStep("session count", [this] {
        // A stored 4 becomes 5; a count already at the largest value stays there instead of
        // overflowing. Listeners raised below see the new count.
        if (const std::int64_t count = SessionCount(); count < INT64_MAX) SetSessionCount(count + 1);
    });
    BootStep("onSecurePrefsInitialized", [this] { onSecurePrefsInitialized.Invoke(); });
    VerboseLog("Save Data has been loaded");
}

// Tests the mute key alone. The three defaults are written together, so that key stands for all of
// them, and a store that has it gets no default for the other two.
void KvtController::InitializeSecurePrefs() {
    if (SecurePrefs::HasKey(PrefsMuteMusic)) return;
    SecurePrefs::SetBool(PrefsMuteMusic, false);
    SecurePrefs::SetBool(PrefsMuteSFX, false);
    SecurePrefs::SetBool(PrefsVibration, true);
}

// Registers each timer under the name ReadFields uses, with the member's present value. The two
// experiment texts have no member and start empty.
void KvtController::RegisterRemoteVars() {
    using Vemo::RemoteVars;
    RemoteVars::Add("interstitialStartLevel", interstitialStartLevel, true);
    RemoteVars::Add("interstitialStartTimer", interstitialStartTimer, true);
    RemoteVars::Add("interstitialTimer", interstitialTimer, true);
    RemoteVars::Add("rvInterstitialTimer", rvInterstitialTimer, true);
    RemoteVars::Add("interOpenEnabled", interOpenEnabled, false);
    RemoteVars::Add("interOpenColdStartLevel", interOpenColdStartLevel, false);
    RemoteVars::Add("interOpenColdStartInterval", interOpenColdStartInterval, false);
    RemoteVars::Add("interOpenTimer", interOpenTimer, false);
    RemoteVars::Add("interOpenPause", interOpenPause, false);
    RemoteVars::Add("audiomobStart", audiomobStart, false);
    RemoteVars::Add("audiomobInterval", audiomobInterval, false);
    RemoteVars::Add<std::string>("experimentName", "", false);
    RemoteVars::Add<std::string>("experimentCohort", "", false);
}

// The hook runs first because the blobs are serialised from the stores: anything a listener wrote
// after that point would miss this save.
void KvtController::SaveProgress() {
    if (!isSecurePrefsLoaded) return;
    // Listeners write their pending state into the store; one that fails must not cost the save.
    engine::Engine::Guard("KvtController.SaveProgress: onBeforeSaveProgress", [this] { onBeforeSaveProgress.Invoke(); });

    // Updates the timer only where the key already exists, so saving never creates it. A negative
    // counter, say -2.5, is reset to 0 in the member as well as in the store.
    if (SecurePrefs::HasKey(PrefsInterstitialStartTimer)) {
        if (interstitialStartTimerCounter < 0) interstitialStartTimerCounter = 0;
        SecurePrefs::SetFloat(PrefsInterstitialStartTimer, interstitialStartTimerCounter);
    }

    // Wraps each blob on its own, so a failure with the main blob still lets the level state and
    // level progress be written. The error line appears only with verboseLog set.
    const auto write = [this](const std::function<void()>& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            VerboseLogError(std::string("Error while saving data: ") + e.what());
        }
    };
    write([] {
        const std::string text = SecurePrefs::SerializeForMainServer();
        // An empty text is skipped, here and for the other two blobs, so the previously stored
        // value stays.
        if (!text.empty()) Host().SetPrefixedString(Host().UserMainServerDataName(), text);
    });
    write([] {
        const std::string text = SecurePrefs::SerializeForSecondServer();
        if (!text.empty()) Host().SetPrefixedString(Host().UserSecondServerDataName(), text);
    });
    write([] {
        const std::string text = SecurePrefs::SerializeForLocal();
        if (text.empty()) return;
        engine::Log::Info("KvtContorller.SaveProgress:" + text);
        engine::Prefs::Current().SetString(Host().UserLocalDataName(), text);
    });
}

void KvtController::OnAppPause(bool paused) {
    if (paused && SecurePrefs::IsInitialized()) SaveProgress();
}

std::int64_t KvtController::SessionCount() const { return SecurePrefs::GetLongOrAbsent(PrefsSessionCount, "KvtController"); }
void KvtController::SetSessionCount(std::int64_t count) { SecurePrefs::SetLong(PrefsSessionCount, count); }

void KvtController::EnableInput() { SetInputBlocked(false); }
void KvtController::DisableInput() { SetInputBlocked(true); }

// The blocker is looked up once and remembered. After EnableInput has hidden it, the search could
// no longer find it, so DisableInput relies on this reference to show it again. Without a blocker
// the call does nothing.
void KvtController::SetInputBlocked(bool blocked) {
    // Hidden children are not searched: the scene shows the blocker at start.
    if (!inputBlocker) inputBlocker = gameObject().GetComponentInChildren<Vemo::Touchable>(false);
    if (inputBlocker) inputBlocker->gameObject().SetActive(blocked);
}

void KvtController::PlayClickSound() {
    if (soundClick) Vemo::AudioManager::Instance().Play(soundClick, true);
}

void KvtController::VerboseLog(std::string_view message) const {
    if (verboseLog) engine::Log::Info("[KVT] " + std::string(message));
}
void KvtController::VerboseLogError(std::string_view message) const {
    if (verboseLog) engine::Log::Error("[KVT] " + std::string(message));
}

void KvtController::LogLauncherComplete(float progress) const {
    // Compares exactly, so 0.99 logs nothing and just the final report of 1 gets a line.
    if (progress == 1.0f) VerboseLog("EzLauncher.onProgress");
}

}  // namespace Kvt
