#pragma once
// The shipped "Game" scene with its in-level display on the simulated clock, over the play tests'
// page fixture, beside a game base whose stores are loaded (so saves reach the stored settings),
// with stand-ins for the screens that come later (result, revive and retry popups, ad break).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/LevelScreens.h"
#include "app/MetaFixture.h"
#include "app/UserData.h"
#include "app/leveltime/FailUIController.h"
#include "app/leveltime/PauseUIController.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/KvtHost.h"
// The page fixture is the play tests' own.
#undef GLIMMER_TEST_FIXTURES
#define GLIMMER_TEST_FIXTURES GLIMMER_PLAY_FIXTURES
#include "play/PlayFixture.h"
#include "screens/InGameUIController.h"

namespace screens_test {

struct FakeResult : Sticker::ResultUIController {
    std::vector<double> shownAt;
    std::shared_ptr<const Sticker::RewardSO> reward;
    std::function<void()> onComplete;
    void Show(std::function<void()> done) override {
        shownAt.push_back(engine::Time::time());
        onComplete = std::move(done);
    }
    void SetReward(std::shared_ptr<const Sticker::RewardSO> r) override { reward = std::move(r); }
};

// The revive or the retry popup: counts its openings and closings, keeps the last buttons' callbacks.
template <typename Popup>
struct FakeEndPopup : Popup {
    int shown = 0, hidden = 0;
    std::function<void()> accept, decline;
    void Show(std::function<void()> a, std::function<void()> d) override {
        ++shown;
        accept = std::move(a);
        decline = std::move(d);
    }
    void Hide() override { ++hidden; }
};
using FakeRevive = FakeEndPopup<Sticker::ReviveUIController>;
using FakeRetry = FakeEndPopup<Sticker::RetryUIController>;
struct FakeAdBreak : Sticker::AdBreakUIController {
    bool showing = false;
    bool IsShowing() const override { return showing; }
};

class ScreensRun : public play_test::PlayRun {
protected:
    void SetUp() override {
        PlayRun::SetUp();
        RegisterPage("Items/Daily_1");
        Sticker::UI::InGameUIController::RegisterTypes();
        Sticker::FailUIController::RegisterTypes();
        Sticker::PauseUIController::RegisterTypes();
        Kvt::KvtController::RegisterTypes();
        Kvt::KvtHost::Install(std::make_shared<meta_test::StoredSettingsHost>());
        kvt = &engine::GameObject::Create("KvtController").AddComponent<Kvt::KvtController>();
        app.Frames(2);
        ASSERT_TRUE(kvt->IsSecurePrefsLoaded());
        Sticker::UserData::Initialize();
        // The loaded store replaced the play fixture's: this player has had the first-time lessons.
        for (const char* done : {"TutorialBook", "TutorialBuildSticker", "TutorialNestedBook"}) Vemo::SecurePrefs::SetBool(done, true);
    }
    // Loads the level and lets play start.
    Sticker::GameController& Play(const Sticker::LevelMode& mode, std::int64_t level) {
        Select(mode, level);
        Sticker::GameController& gc = LoadGame();
        app.Frames(3);
        EXPECT_TRUE(gc.HasSimulationStarted);
        return gc;
    }
    Sticker::UI::InGameUIController& Hud() {
        auto* hud = Sticker::UI::InGameUIController::Instance();
        EXPECT_NE(hud, nullptr);
        return *hud;
    }
    std::string Stored(const std::string& key) const { return engine::Prefs::Current().GetString(key); }
    // Runs frames until `done` holds (at most `seconds`); the simulated time it took.
    double SecondsUntil(const std::function<bool()>& done, double seconds) {
        const double start = engine::Time::time();
        for (int f = 0; f < seconds * 60 && !done(); ++f) app.Frames(1);
        return engine::Time::time() - start;
    }

    Kvt::KvtController* kvt = nullptr;
};

}  // namespace screens_test
