#pragma once
// A boot scene's loading screen (the shipped template) on the simulated clock, the real start-up
// object (whose SDK is ready when its creation returns; without a server it plays offline), and
// content scenes "Menu" and "Game" built by the test. The "Game" scene holds a stand-in for the
// level session, which sets itself up when the test says so.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/BootScene.h"
#include "app/GeneralManager.h"
#include "app/LevelSession.h"
#include "app/LoadingController.h"
#include "app/PageFlip.h"
#include "app/ScreenOrientationController.h"
#include "app/Tuning.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "foundation/kvt/Tracker.h"
#include "foundation/vemo/RemoteVars.h"
#include "foundation/framework/FrameworkConfig.h"
#include "sdk/SDKConfig.h"
#include "support/TestEngine.h"

namespace loading_test {

// One launch of the game on a data folder, as the desktop runs it: a run of its own from the boot
// scene on a simulated clock starting at `start`, `play` in between, ended by the quit.
inline void Launch(const std::string& dataDir, std::chrono::system_clock::time_point start,
                   const std::function<void(engine::Engine&)>& play) {
    engine::SimClock clock(start);
    engine::EngineOptions options;
    options.clock = &clock;
    options.dataDir = dataDir;
    engine::Engine engine(options);
    Vemo::RemoteVars::ResetRun();
    Kvt::Tracker::ResetRun();
    engine::RegisterUiTypes();
    engine::SceneManager::Register("Boot", Sticker::BuildBootScene);
    engine::SceneManager::LoadScene("Boot");
    play(engine);
    engine.SendAppQuit();
}

// The level session of the "Game" scene until the real one lands.
struct FakeLevel : Sticker::LevelSession {
    // The debug placements asked of the level: one, three, all.
    int cheats[3] = {};
    void DebugCheatSpawnOne() override { ++cheats[0]; }
    void DebugCheatSpawnThree() override { ++cheats[1]; }
    void DebugCheatSpawnAll() override { ++cheats[2]; }
};

class LoadingRun : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = {TiravoFramework::FrameworkConfig::BaseUrl, TiravoFramework::FrameworkConfig::ReferenceResolution,
                  TiravoFramework::FrameworkConfig::DialogSortingOrder, TiravoFramework::FrameworkConfig::AlertSortingOrder};
        TiravoFramework::FrameworkConfig::BaseUrl = "http://127.0.0.1:9/";  // offline
        engine::RegisterUiTypes();
        Sticker::LoadingController::RegisterTypes();
        engine::SceneManager::Register("Menu", [this](engine::Scene&) {
            engine::GameObject::Create("MenuRoot");
            Note("Menu built");
            if (onMenuBuilt) onMenuBuilt();
        });
        engine::SceneManager::Register("Game", [this](engine::Scene&) {
            level = &engine::GameObject::Create("GameController").AddComponent<FakeLevel>();
            Note("Game built");
            if (onGameBuilt) onGameBuilt();
        });
    }
    void TearDown() override {
        TiravoFramework::FrameworkConfig::BaseUrl = saved_.baseUrl;
        TiravoFramework::FrameworkConfig::ReferenceResolution = saved_.resolution;
        TiravoFramework::FrameworkConfig::DialogSortingOrder = saved_.dialogOrder;
        TiravoFramework::FrameworkConfig::AlertSortingOrder = saved_.alertOrder;
        TiravoSDK::SDKConfig::GameName = "";
        TiravoSDK::SDKConfig::IsLog = true;
        engine::Input::SetMultiTouchEnabled(true);
        engine::Log::SetEnabled(true);
    }

    Sticker::LoadingController& CreateLoading() {
        const engine::GameObject* tmpl = engine::Resources::LoadTemplate("UI/LoadingScreen");
        EXPECT_NE(tmpl, nullptr);
        loading = engine::Instantiate(*tmpl).GetComponent<Sticker::LoadingController>();
        EXPECT_NE(loading, nullptr);
        return *loading;
    }
    Sticker::GeneralManager& CreateGeneralManager() {
        auto& gm = engine::GameObject::Create("GeneralManager").AddComponent<Sticker::GeneralManager>();
        EXPECT_TRUE(gm.IsOverSDK());
        return gm;
    }
    // What happened, with the frame it happened in.
    void Note(const std::string& what) { journal.push_back(what + " @" + std::to_string(engine::Time::frameCount())); }
    long long FrameOf(const std::string& what) const {
        for (const std::string& line : journal)
            if (line.rfind(what + " @", 0) == 0) return std::stoll(line.substr(what.size() + 2));
        return -1;
    }

    float Turn() const { return loading->MainPageFlip()->turn(); }
    bool CanvasShown() const { return loading->IsLoading(); }
    bool Loaded(const char* scene) const { return engine::SceneManager::GetSceneByName(scene) != nullptr; }
    bool& InitGameOver() { return Sticker::Tuning::GetInstance().InitGameOver; }

    testing_support::TestEngine run;
    Sticker::LoadingController* loading = nullptr;
    FakeLevel* level = nullptr;
    std::vector<std::string> journal;
    std::function<void()> onMenuBuilt, onGameBuilt;

private:
    struct Saved {
        std::string baseUrl;
        engine::Vector2 resolution;
        int dialogOrder, alertOrder;
    } saved_;
};

// The boot scene's start-up, as the program runs it: the per-run registries cleared, "Boot" ready
// to load.
class BootRun : public LoadingRun {
protected:
    void SetUp() override {
        LoadingRun::SetUp();
        Vemo::RemoteVars::ResetRun();
        Kvt::Tracker::ResetRun();
        engine::SceneManager::Register("Boot", Sticker::BuildBootScene);
    }
    // The "Game" scene as it ships around the stand-in level, which reports itself set up.
    void UseShippedGameScene() {
        onGameBuilt = [this] {
            const engine::GameObject* game = engine::Resources::LoadTemplate("Scenes/Game");
            ASSERT_NE(game, nullptr);
            for (int i = 0; i < game->transform().childCount(); ++i) engine::Instantiate(game->transform().GetChild(i).gameObject());
            level->isInit = true;
            InitGameOver() = true;
        };
    }
};

}  // namespace loading_test
