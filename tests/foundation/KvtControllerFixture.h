#pragma once
// A boot scene for the game base controller: the controller with its shown touch blocker, a host
// standing in for the SDK and app layers (which the foundation cannot link), and the player's
// stored blobs written before the boot.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/RenderTestHelpers.h"  // tests/engine: canvases and images
#include "engine/input/Input.h"
#include "engine/Prefs.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/KvtHost.h"
#include "foundation/kvt/Tracker.h"
#include "foundation/vemo/AudioManager.h"
#include "foundation/vemo/RemoteVars.h"
#include "foundation/vemo/SecurePrefs.h"
#include "foundation/vemo/Touchable.h"
#include "support/TestEngine.h"

namespace kvt_test {

// The SDK's store with the game-name prefix; the player data's rebuild copies the level-state
// store into the level-progress store.
struct FakeHost : Kvt::KvtHost {
    bool overSDK = false;
    mutable int polls = 0;
    std::vector<std::pair<std::string, std::string>> prefixedWrites;  // (key, text) in order
    int rebuilds = 0;
    std::function<void(const std::string&)> failWrite;  // throws for a key to fail that write
    int shortVibrations = 0, longVibrations = 0;

    bool IsOverSDK() const override {
        ++polls;
        return overSDK;
    }
    std::string PrefixedKey(const std::string& key) const override { return "Glimmerfold_" + key; }
    void SetPrefixedString(const std::string& key, const std::string& value) override {
        if (failWrite) failWrite(key);
        prefixedWrites.emplace_back(key, value);
        engine::Prefs::Current().SetString(PrefixedKey(key), value);
    }
    void VibrateShort() override { ++shortVibrations; }
    void VibrateLong() override { ++longVibrations; }
    void TransfromLocal() override {
        ++rebuilds;
        for (auto& [mode, dict] : Vemo::SecurePrefs::GetDictForServerLevelState())
            for (auto& [key, value] : dict) Vemo::SecurePrefs::SetStringForLevelProgress(mode, key, value);
    }
};

struct KvtControllerTest : ::testing::Test {
    testing_support::TestEngine t;
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    Kvt::KvtController* kvt = nullptr;
    engine::GameObject* blocker = nullptr;

    KvtControllerTest() {
        Vemo::RemoteVars::ResetRun();
        Kvt::Tracker::ResetRun();
        Vemo::AudioManager::RegisterTypes();
        Kvt::KvtHost::Install(host);
    }

    engine::Prefs& Prefs() { return engine::Prefs::Current(); }
    void Store(const std::string& key, const std::string& text) { Prefs().SetString(key, text); }
    std::string Stored(const std::string& key) { return Prefs().GetString(key, "<none>"); }

    // The boot scene's controller with its shown blocker, created now: its start-up routine
    // starts at once. `setUp` sets designer values before the creation callback, as scene data.
    Kvt::KvtController& Create(const std::function<void(Kvt::KvtController&)>& setUp = {}) {
        auto& go = engine::GameObject::Create("KvtController");
        go.SetActive(false);
        blocker = &engine::GameObject::Create("InputBlocker", &go.transform());
        blocker->AddComponent<Vemo::Touchable>();
        kvt = &go.AddComponent<Kvt::KvtController>();
        if (setUp) setUp(*kvt);
        go.SetActive(true);
        return *kvt;
    }

    // A boot with the SDK already ready: it runs to the end inside the creation.
    Kvt::KvtController& Boot(const std::function<void(Kvt::KvtController&)>& setUp = {}) {
        host->overSDK = true;
        return Create(setUp);
    }
};

// --- UI on the same run: an overlay canvas of screen pixels, taps through the event system ---
inline void InstallUi(int width = 200, int height = 200) {
    engine::RenderDeviceSettings s;
    s.width = width;
    s.height = height;
    EXPECT_TRUE(engine::UiSystem::Install(s));
}

// Stretches a UI object over its parent.
inline void Stretch(engine::GameObject& go) {
    auto& rt = engine::RectTransform::Ensure(go);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
}

inline void Tap(testing_support::TestEngine& t, engine::Vector2 at) {
    engine::Input::InjectPress(at);
    engine::Input::InjectRelease(at);
    t.Frames(2);
}

}  // namespace kvt_test
