#pragma once
// What the SDK tests share: a test engine, the static settings put back after each test, a
// scripted host, the framework's per-frame event, and frames that wait for the network.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ScriptedHost.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/FrameworkEvent.h"
#include "sdk/SDKConfig.h"
#include "sdk/platform/AndroidConfig.h"
#include "sdk/platform/DesktopHost.h"
#include "sdk/platform/HostBridge.h"
#include "sdk/platform/TQEditorConfig.h"
#include "support/TestEngine.h"

namespace sdk_test {

// Raises the framework's per-frame event, as the game's loader does.
class FrameEvents : public engine::Behaviour {
public:
    void OnFrame() override { TiravoFramework::FrameworkEvent::MonoUpdate().Invoke(); }
};

// The static settings a test may change, as they were before it.
class SavedSettings {
public:
    SavedSettings()
        : base_(TiravoFramework::FrameworkConfig::BaseUrl),
          data_(TiravoFramework::FrameworkConfig::DataUrl),
          timeout_(TiravoFramework::FrameworkConfig::HttpTimeout),
          gameName_(TiravoSDK::SDKConfig::GameName),
          useServerTime_(TiravoSDK::SDKConfig::UseServerTime),
          androidUmid_(TiravoSDK::AndroidConfig::UMID),
          androidPrivacy_(TiravoSDK::AndroidConfig::IsPrivacy),
          androidRealName_(TiravoSDK::AndroidConfig::IsRealName),
          editorUmid_(TiravoSDK::TQEditorConfig::UMID),
          editorOpenId_(TiravoSDK::TQEditorConfig::OpenId),
          desktop_(TiravoSDK::DesktopHost::Defaults()) {}
    ~SavedSettings() {
        TiravoFramework::FrameworkConfig::BaseUrl = base_;
        TiravoFramework::FrameworkConfig::DataUrl = data_;
        TiravoFramework::FrameworkConfig::HttpTimeout = timeout_;
        TiravoSDK::SDKConfig::GameName = gameName_;
        TiravoSDK::SDKConfig::UseServerTime = useServerTime_;
        TiravoSDK::AndroidConfig::UMID = androidUmid_;
        TiravoSDK::AndroidConfig::IsPrivacy = androidPrivacy_;
        TiravoSDK::AndroidConfig::IsRealName = androidRealName_;
        TiravoSDK::TQEditorConfig::UMID = editorUmid_;
        TiravoSDK::TQEditorConfig::OpenId = editorOpenId_;
        TiravoSDK::DesktopHost::Defaults() = desktop_;
    }

private:
    std::string base_, data_;
    int timeout_;
    std::string gameName_;
    bool useServerTime_;
    std::string androidUmid_;
    bool androidPrivacy_, androidRealName_;
    std::string editorUmid_, editorOpenId_;
    TiravoSDK::DesktopHost::Settings desktop_;
};

class SdkTest : public ::testing::Test {
protected:
    SdkTest() { TiravoSDK::SDKConfig::GameName = "Glimmerfold_"; }

    // A scripted host for this run, in place of the desktop one.
    ScriptedHost& Host() {
        if (!host_) {
            auto host = std::make_unique<ScriptedHost>();
            host_ = host.get();
            TiravoSDK::HostBridge::Instance().SetChannel(std::move(host));
        }
        return *host_;
    }
    // A platform object on the SDK host object, as the start-up makes it.
    template <typename T> T& MakePlatform() { return engine::GameObject::Create("TiravoSDK").AddComponent<T>(); }
    void StartFrameEvents() { engine::GameObject::Create("GameLoader").AddComponent<FrameEvents>(); }

    // Frames (on the simulated clock) until the condition holds or `seconds` of real time passed.
    bool Pump(const std::function<bool()>& done, double seconds = 15, float dt = 1.0f / 60.0f) {
        return app.StepUntil(done, seconds, dt);
    }

    SavedSettings saved;
    testing_support::TestEngine app;

private:
    ScriptedHost* host_ = nullptr;
};

}  // namespace sdk_test
