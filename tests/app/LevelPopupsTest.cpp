// The countdown's popups, energy and the debug panel through the boot scene on the simulated clock,
// with the shipped "Game" scene's timer label and tips beside a stand-in level: tips and the blink,
// pause and resume, the home button's saved time, the fail popup's revive and give-up, the energy
// popup's purchases and video, the debug gesture, and the start-screen notices.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "LoadingTestFixture.h"
#include "app/AppController.h"
#include "app/Events.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/LevelMode.h"
#include "app/LevelScreens.h"
#include "app/InAppReviewController.h"
#include "app/UserData.h"
#include "app/debug/ClickCounter.h"
#include "app/debug/DebugUIController.h"
#include "app/energy/EnergyTime.h"
#include "app/leveltime/FailUIController.h"
#include "app/leveltime/GameTime.h"
#include "app/leveltime/GameTimeUIController.h"
#include "app/leveltime/PauseUIController.h"
#include "app/leveltime/PopupMotion.h"
#include "app/leveltime/TipShowUIController.h"
#include "app/startscreen/TiravoShow.h"
#include "app/storage/StorageMgr.h"
#include "engine/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/vemo/SecurePrefs.h"
#include "sdk/platform/DesktopHost.h"
#include "sdk/platform/HostBridge.h"
#include "support/DevServer.h"

namespace loading_test {
namespace {

using Sticker::Events;
using Sticker::GameTime;
using Sticker::LevelMode;
using Sticker::UserData;

// Takes the place of the key pack offer and notes the value of every request, so a test can check
// both that the offer was asked for and with what.
struct FakeOffer : Sticker::KeypacksOfferPopupUI {
    std::vector<int> asked;
    void Show(int price) override { asked.push_back(price); }
};

class LevelPopupsTest : public BootRun {
protected:
    void SetUp() override {
        BootRun::SetUp();
        // The scene choice has to be made before BootToGame loads "Boot", which moves on to "Game"
        // by itself.
        UseShippedGameScene();
    }
    // Starts the whole chain from the boot scene and steps six simulated seconds, after which the
    // game scene must be loaded with its countdown running. The other helpers rely on this state.
    void BootToGame() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
        loading = Sticker::LoadingController::Instance();
        run.Seconds(6);
        ASSERT_TRUE(Loaded("Game"));
        ASSERT_NE(GameTime::Instance(), nullptr);
        ASSERT_TRUE(GameTime::Instance()->IsRunning());
    }
    // Valid only while a GameTime exists, so not after the game scene has been left for the menu.
    GameTime& Time() { return *GameTime::Instance(); }
    // Sets the countdown to `seconds` and lets the next tick take it one lower.
    void TickTo(int seconds) {
        // The event takes a difference, which may be negative. With 200 on the clock, TickTo(10)
        // adds 11 - 200 = -189, leaving 11, and the tick that follows makes it 10. Going through a
        // real tick matters because the label and the blink react to ticks.
        Events::ADDGAMETIME().Invoke(seconds + 1 - Time().CurrentGameTime());
        run.Seconds(1.01);
    }
    // Looked up afresh on each call, so the result stays right after the scene has been loaded
    // again.
    engine::Text& Label() {
        auto* label = engine::GameObject::Find("UICanvas/GameTimeLabel");
        return *label->GetComponent<engine::Text>();
    }
    // Counts only tips that are active in the hierarchy; each true adds one to the sum.
    int LiveTips() {
        int n = 0;
        for (auto* item : engine::GameObject::FindObjectsOfType<Sticker::TipShowItem>()) n += item->gameObject().activeInHierarchy();
        return n;
    }
    // The two frames let the popup come up before its instance is read, so callers can click its
    // buttons straight away.
    Sticker::FailUIController& OpenFail() {
        Sticker::PopupMotion::OpenUnderCanvas(Sticker::FailUIController::kTemplate);
        run.Frames(2);
        return *Sticker::FailUIController::Instance();
    }
    // A cast to a reference throws std::bad_cast if the channel is another type, so a wrong host
    // stops the test instead of yielding null.
    TiravoSDK::DesktopHost& Host() { return dynamic_cast<TiravoSDK::DesktopHost&>(TiravoSDK::HostBridge::Instance().Channel()); }
    // Fires the button's event directly, without a pointer or a hit test. Buttons that are hidden
    // or covered respond as well, which the debug panel test makes use of.
    static void Click(const engine::Ref<engine::Button>& button) { button->onClick.Invoke(); }
};

TEST_F(LevelPopupsTest, ATipLivesFourAndAHalfSecondsAndTheLastTenSecondsBlink) {
    BootToGame();
    EXPECT_EQ(Label().text, Sticker::GameTimeUIController::TimeText(Time().CurrentGameTime()));
    // Leaves 301 on the clock so that the next tick lands on 300, the value at which the
    // five-minute tip is due.
    Events::ADDGAMETIME().Invoke(301 - Time().CurrentGameTime());
    // Steps single frames in order to stop on the frame where the tip appears; a longer step would
    // blur the start of its measured life. The limit of 120 ends the loop if no tip comes.
    for (int f = 0; f < 120 && LiveTips() == 0; ++f) run.Frames(1);
    EXPECT_EQ(Label().text, "05:00");
    EXPECT_TRUE(run.log().Contains("show Tip IconName:5tips"));
    ASSERT_EQ(LiveTips(), 1);
    const float shown = engine::Time::time();
    for (int f = 0; f < 600 && LiveTips() == 1; ++f) run.Frames(1);
    // The tolerance allows for the tip vanishing on a frame boundary and not at the exact moment.
    EXPECT_NEAR(engine::Time::time() - shown, Sticker::TipShowItem::kLifeSeconds, 0.05);
    EXPECT_TRUE(run.log().Contains("Show Over "));

    // Ten is the first value that blinks, so the timer must have started blinking by the time this
    // returns.
    TickTo(10);
    auto* timer = engine::GameObject::FindObjectOfType<Sticker::GameTimeUIController>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->IsStart);
    std::set<std::string> colours;
    for (int f = 0; f < 40; ++f) {
        run.Frames(1);
        // Red is full red without green, white is recognised by full green. A colour in between
        // would add "other" and make the set comparison fail.
        colours.insert(Label().color.r == 1 && Label().color.g == 0 ? "red" : Label().color.g == 1 ? "white" : "other");
    }
    EXPECT_EQ(colours, (std::set<std::string>{"red", "white"}));
    // An addition that takes the time above ten seconds stops the blink at the next tick.
    Events::ADDGAMETIME().Invoke(300);
    // The addition alone does not end the blink; that is decided at a tick, so one has to pass
    // first.
    run.Seconds(1.01);
    EXPECT_FALSE(timer->IsStart);
    for (int f = 0; f < 40; ++f) {
        run.Frames(1);
        // Green stays at 1 for white and drops to 0 for red, so this one channel is enough to
        // notice a leftover blink within the 40 frames.
        EXPECT_EQ(Label().color.g, 1);
    }
}

TEST_F(LevelPopupsTest, ThePausePopupStopsTheClockAsksForOneInterstitialAndHomeKeepsTheTimeForTheNextEntry) {
    BootToGame();
    // The count before opening is the baseline, because the boot may already have asked for an
    // interstitial.
    const int interstitials = run.log().Count("ShowInters.scene");
    auto* pause = Sticker::PauseUIController::Open();
    ASSERT_NE(pause, nullptr);
    // A second Open returns the popup that is already there, and the count below shows that it
    // asks for no further interstitial.
    EXPECT_EQ(Sticker::PauseUIController::Open(), pause);  // one at a time
    run.Frames(2);
    EXPECT_EQ(run.log().Count("ShowInters.scene"), interstitials + 1);
    const int paused = Time().CurrentGameTime();
    run.Seconds(3);
    EXPECT_EQ(Time().CurrentGameTime(), paused);
    Click(pause->buttonClose);
    // The popup closes over a short motion, so its instance is gone only after some time has
    // passed.
    run.Seconds(0.5);
    EXPECT_EQ(Sticker::PauseUIController::Instance(), nullptr);
    run.Seconds(2);
    // Running again (the part of a second gathered before the pause counts).
    EXPECT_LT(Time().CurrentGameTime(), paused - 1);
    // About 2.5 seconds run after the click, plus the part gathered before the pause, which makes
    // two or three ticks: from 290 the clock must be at 288 or 287.
    EXPECT_GE(Time().CurrentGameTime(), paused - 3);

    pause = Sticker::PauseUIController::Open();
    run.Frames(2);
    const int left = Time().CurrentGameTime();
    Click(pause->buttonHome);
    // Checked before any frame is stepped: the time is stored by the click itself, as text, and
    // does not depend on the scene being unloaded.
    EXPECT_EQ(Vemo::SecurePrefs::GetStringForLevelProgress("main", "world_info_1_time"), std::to_string(left));
    run.Seconds(6);
    ASSERT_TRUE(Loaded("Menu"));
    EXPECT_FALSE(Loaded("Game"));

    loading->SceneTransition("Menu", "Game", true, nullptr);
    run.Seconds(6);
    ASSERT_TRUE(Loaded("Game"));
    ASSERT_NE(GameTime::Instance(), nullptr);
    // The log is used because the clock has been counting again since the scene came up, so its
    // present value no longer equals the saved one.
    EXPECT_TRUE(run.log().Contains("GameTime setTime:" + std::to_string(left)));
}

TEST_F(LevelPopupsTest, AFailedReviveVideoLeavesTheClockAtZeroAndAWatchedOneAddsFiveMinutes) {
    BootToGame();
    TickTo(0);
    EXPECT_EQ(Label().text, "00:00");
    auto& fail = OpenFail();
    Click(fail.buttonVideo);
    EXPECT_TRUE(Host().ClipPlaying());
    run.Seconds(1);
    // Closing the clip after one second, before its end, is what makes the video count as failed.
    Host().CloseClip();
    int overs = 0;
    Events::GAMEOVER().Add([&](bool, bool) { ++overs; }, this);
    run.Seconds(4);
    EXPECT_TRUE(run.log().Contains("play video fail"));
    EXPECT_EQ(Time().CurrentGameTime(), 0);
    EXPECT_FALSE(Time().IsRunning());
    // A failed video is not a game over: the popup stays open and the player can try again, which
    // the second click on the same popup relies on.
    EXPECT_EQ(overs, 0);
    EXPECT_EQ(Label().text, "00:00");
    EXPECT_FALSE(level->isRevive);

    Click(fail.buttonVideo);
    run.Seconds(4);  // the clip plays to its end
    EXPECT_TRUE(level->isRevive);
    EXPECT_TRUE(run.log().Contains("DataUpLoading.ConsumeOutputEvent:prop_addtime  source:timeout_panel  type:output"));
    EXPECT_EQ(Sticker::FailUIController::Instance(), nullptr);
    EXPECT_TRUE(Time().IsRunning());
    const int after = Time().CurrentGameTime();
    // The clock restarts from 300 as soon as the reward arrives, and some of the four seconds are
    // already gone by now. A range is therefore checked, not one number.
    EXPECT_GT(after, 290);
    EXPECT_LE(after, 300);
    run.Seconds(2);
    EXPECT_EQ(Time().CurrentGameTime(), after - 2);
}

TEST_F(LevelPopupsTest, GivingUpOrLosingAfterAReviveForgetsTheLevelAndGoesToTheMenu) {
    // Both cases share one run. The first pass ends in the menu, and the second starts from there
    // through a scene transition instead of booting again.
    for (bool afterRevive : {false, true}) {
        SCOPED_TRACE(afterRevive ? "lost after a revive" : "given up");
        if (afterRevive) {
            loading->SceneTransition("Menu", "Game", true, nullptr);
            run.Seconds(6);
        } else {
            BootToGame();
        }
        ASSERT_TRUE(Loaded("Game"));
        // Stores a level state and a time of 77 first, so that there is something to forget in
        // both cases.
        UserData::SaveLevel(LevelMode::Normal, 1, {1, 2}, {0, 0, -10}, 9);
        UserData::SaveLevelTime(LevelMode::Normal, 1, 77);
        if (afterRevive) {
            // Sends the game over event itself, with the second flag set for a loss after a
            // revive. This path shows a message and opens no fail popup.
            Events::GAMEOVER().Invoke(false, true);
            EXPECT_TRUE(engine::GameObject::Find("UICanvas/TipShow/Mask") != nullptr);
            EXPECT_TRUE(run.log().Contains("show Tip IconName:lose"));
            run.Seconds(4);
            // Still present after four seconds and gone after five, so the level is forgotten only
            // when the message ends. Giving up, in the other branch, forgets it within the click.
            EXPECT_TRUE(UserData::HasLevelTime(LevelMode::Normal, 1));  // not before the message is over
            run.Seconds(1);
        } else {
            Click(OpenFail().buttonCancel);
        }
        // Saving has to be switched off along with the deletion, or a save on the way out could
        // bring the forgotten level back.
        EXPECT_FALSE(level->isAllowedToSave);
        EXPECT_FALSE(UserData::HasLevelTime(LevelMode::Normal, 1));
        EXPECT_FALSE(Vemo::SecurePrefs::HasKeyForLevelProgress("main", "world_info_1"));
        run.Seconds(6);
        EXPECT_TRUE(Loaded("Menu"));
        EXPECT_FALSE(Loaded("Game"));
    }
}

TEST_F(LevelPopupsTest, EnergyStartsLevelsAndIsBoughtForFifteenKeysOrAWatchedVideo) {
    BootToGame();
    auto& profile = Sticker::Glimmerfold_UserProfile::GetInstance();
    auto* offer = &engine::GameObject::Create("KeypacksOffer").AddComponent<FakeOffer>();
    profile.SetNowEnergyNum(1);
    // With one energy left the check succeeds, spends it and opens nothing. The next call finds
    // zero, returns false and brings up the popup.
    EXPECT_TRUE(Sticker::EnergyTime::CheckEnergyCost());
    EXPECT_EQ(profile.NowEnergyNum(), 0);
    EXPECT_EQ(Sticker::EnergyUIController::Instance(), nullptr);
    EXPECT_FALSE(Sticker::EnergyTime::CheckEnergyCost());
    EXPECT_TRUE(run.log().Contains("Enter Game Not Enough Energy"));
    run.Frames(2);
    auto* popup = Sticker::EnergyUIController::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_energyLabel->text, "0/5");
    EXPECT_EQ(popup->_energyKeyCostLabel->text, "15");
    EXPECT_EQ(popup->_energyKeyCostAddLabel->text, "+1");
    EXPECT_EQ(popup->_energyVideoAddLabel->text, "+1");

    // Fourteen keys are one short of the price of 15. The click must pass on to the offer, which
    // is asked with 1, and leave keys and energy untouched.
    UserData::AddKeys(14, true, false);
    Click(popup->buttonKeyCost);
    EXPECT_EQ(offer->asked, std::vector<int>{1});
    EXPECT_EQ(UserData::Keys(), 14);
    EXPECT_EQ(profile.NowEnergyNum(), 0);

    // The fifteenth key makes the purchase possible: 15 - 15 leaves 0 keys, and the energy rises
    // from 0 to 1.
    UserData::AddKeys(1, true, false);
    Click(popup->buttonKeyCost);
    EXPECT_EQ(UserData::Keys(), 0);
    EXPECT_EQ(profile.NowEnergyNum(), 1);
    EXPECT_EQ(popup->_energyLabel->text, "1/5");
    EXPECT_TRUE(run.log().Contains("DataUpLoading.ConsumeOutputEvent:prop_key  source:energy_panel  type:cost"));
    EXPECT_TRUE(run.log().Contains("DataUpLoading.ConsumeOutputEvent:prop_energy  source:energy_panel  type:output"));
    run.Seconds(1);
    EXPECT_EQ(Sticker::EnergyUIController::Instance(), nullptr);  // one gain closes it

    // A closed video gives nothing, a watched one one energy.
    Sticker::EnergyTime::ShowEnergyUIController();
    run.Frames(2);
    popup = Sticker::EnergyUIController::Instance();
    ASSERT_NE(popup, nullptr);
    // Closed after one second, the clip earns nothing and the same popup stays open, so the second
    // click below needs no reopening.
    Click(popup->buttonVideo);
    run.Seconds(1);
    Host().CloseClip();
    run.Seconds(4);
    EXPECT_EQ(profile.NowEnergyNum(), 1);
    ASSERT_EQ(Sticker::EnergyUIController::Instance(), popup);
    Click(popup->buttonVideo);
    run.Seconds(4);
    EXPECT_EQ(profile.NowEnergyNum(), 2);
    run.Seconds(1);
    EXPECT_EQ(Sticker::EnergyUIController::Instance(), nullptr);
}

// Draws the pause and the fail popup over the "Game" scene in a phone-shaped frame. With
// GLIMMER_SHOT_DIR set the pictures are written there as pause-popup.png and fail-popup.png.
TEST_F(LevelPopupsTest, ThePauseAndFailPopupsDrawOverTheGameScene) {
    engine::RenderDeviceSettings display;
    display.width = 621;
    display.height = 1104;
    display.headless = true;
    // The display is installed before the boot so that it is in place when the scenes are built
    // and a frame can be captured later.
    ASSERT_TRUE(engine::UiSystem::Install(display));
    BootToGame();
    // Judges a frame by the share of two colours and not against a stored picture, so small
    // changes in layout or text do not break the test.
    auto shoot = [&](const char* name) {
        engine::TexturePtr frame = engine::RenderSystem::Current()->CaptureFrame();
        ASSERT_NE(frame, nullptr);
        const engine::Color32 paper = engine::Color32::From({0.99f, 0.95f, 0.86f, 1});
        int window = 0, dark = 0, samples = 0;
        // Takes every third pixel in both directions: a frame of 621 x 1104 gives 207 x 368 =
        // 76176 samples, so each colour needs more than 15235 of them.
        for (int y = 0; y < frame->Height(); y += 3)
            for (int x = 0; x < frame->Width(); x += 3, ++samples) {
                const engine::Color32 c = frame->GetPixel(x, y);
                // Counts a sample as window when each channel is less than 12 away from the paper
                // colour, which leaves room for rounding and blending.
                window += std::abs(c.r - paper.r) < 12 && std::abs(c.g - paper.g) < 12 && std::abs(c.b - paper.b) < 12;
                dark += c.r < 60 && c.g < 60 && c.b < 60;
            }
        EXPECT_GT(window, samples / 5) << name;  // the window in the middle
        EXPECT_GT(dark, samples / 5) << name;    // the overlay over the scene around it
        // Without the variable nothing is written and the colour checks still run.
        if (const char* dir = std::getenv("GLIMMER_SHOT_DIR")) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(frame->SavePng(std::string(dir) + "/" + name));
        }
    };
    auto* pause = Sticker::PauseUIController::Open();
    ASSERT_NE(pause, nullptr);
    // Lets the opening motion finish, so the capture shows the window at its final size.
    run.Seconds(1);
    shoot("pause-popup.png");
    Click(pause->buttonClose);
    run.Seconds(1);
    // Works only after the pause popup has gone, because the tick to zero needs a running clock.
    TickTo(0);
    OpenFail();
    run.Seconds(1);
    shoot("fail-popup.png");
}

// Uses no fixture, as the three functions are static and depend on the number alone.
TEST(TimeLabels, EachScreenShowsMinutesAndSecondsItsOwnWay) {
    struct Case {
        int seconds;
        const char* popup;    // energy popup
        const char* counter;  // energy counter and level timer
    };
    // The popup leaves the minutes unpadded and the counters pad them to two digits: 125 is 2 x 60
    // + 5, so "2:05" and "02:05". From ten minutes on both agree, and a negative time is shown as
    // zero.
    const Case cases[] = {{0, "0:00", "00:00"},   {59, "0:59", "00:59"},   {125, "2:05", "02:05"},
                          {307, "5:07", "05:07"}, {600, "10:00", "10:00"}, {-1, "0:00", "00:00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Sticker::EnergyUIController::TimeText(c.seconds), c.popup) << c.seconds;
        EXPECT_EQ(Sticker::EnergyCurrencyUIController::TimeText(c.seconds), c.counter) << c.seconds;
        EXPECT_EQ(Sticker::GameTimeUIController::TimeText(c.seconds), c.counter) << c.seconds;
    }
}

TEST_F(LevelPopupsTest, TheDebugPanelOpensOnlyWithTheDebugFlag) {
    BootToGame();
    const engine::GameObject* menu = engine::Resources::LoadTemplate("Scenes/Menu");
    ASSERT_NE(menu, nullptr);
    // Only the first child of the menu template, its canvas, is copied into the running game
    // scene. That way the debug panel and a live countdown and level exist side by side, which the
    // buttons need.
    engine::GameObject& canvas = engine::Instantiate(menu->transform().GetChild(0).gameObject());
    auto* debug = canvas.transform().Find("Debug")->gameObject().GetComponent<Sticker::DebugUIController>();
    auto* counter = canvas.transform().Find("Debug/GMTap")->gameObject().GetComponent<Sticker::ClickCounter>();
    ASSERT_TRUE(debug && counter);
    run.Frames(2);
    int opened = 0;
    Events::OPENGM().Add([&] { ++opened; }, this);
    // Each tap gets a frame of its own, and the six seconds at the end separate one round of taps
    // from the next.
    auto taps = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Click(counter->targetButton);
            run.Frames(1);
        }
        run.Seconds(6);
    };
    auto& general = *Sticker::GeneralManager::Instance();
    ASSERT_FALSE(general.Debug);
    taps(30);
    EXPECT_EQ(opened, 0);
    // The panel's methods are also called directly, because the flag must hold for them and not
    // just for the tap gesture.
    debug->ShowGM();
    EXPECT_FALSE(debug->window->activeSelf());
    debug->Button_Show();
    EXPECT_FALSE(debug->debugPop->window->gameObject().activeSelf());
    // The popup's buttons are live in the scene whether it shows or not: each one asks the flag.
    {
        auto& profile = Sticker::Glimmerfold_UserProfile::GetInstance();
        // Held by reference, so the size read after the clicks is the current one. The pool must
        // not be empty at the start, or a button that clears it would go unnoticed.
        const auto& pool = Sticker::StorageMgr::Instance().Pool();
        ASSERT_FALSE(pool.empty());
        const std::size_t pooled = pool.size();
        const auto keys = UserData::Keys();
        const int energy = profile.NowEnergyNum();
        const int left = Time().CurrentGameTime();
        const std::vector<int> powerups{UserData::Powerup(Sticker::PowerupType::Hint), UserData::Powerup(Sticker::PowerupType::Compass),
                                        UserData::Powerup(Sticker::PowerupType::Clock)};
        // Logging is turned off first so that a button which turns it on would be seen. The result
        // is kept in a local and logging restored before the checks, so a failing check cannot
        // leave it off.
        engine::Log::SetEnabled(false);
        for (const auto& button : debug->debugPop->buttons()) Click(button);
        const bool logged = engine::Log::Enabled();
        engine::Log::SetEnabled(true);
        EXPECT_FALSE(logged);
        EXPECT_EQ(UserData::Keys(), keys);
        EXPECT_EQ((std::vector<int>{UserData::Powerup(Sticker::PowerupType::Hint), UserData::Powerup(Sticker::PowerupType::Compass),
                                    UserData::Powerup(Sticker::PowerupType::Clock)}),
                  powerups);
        EXPECT_EQ(profile.NowEnergyNum(), energy);
        EXPECT_EQ(Time().CurrentGameTime(), left);
        EXPECT_EQ(pool.size(), pooled);
        EXPECT_FALSE(Sticker::StorageMgr::Instance().Uploading());
        EXPECT_EQ(std::vector<int>(std::begin(level->cheats), std::end(level->cheats)), (std::vector<int>{0, 0, 0}));
    }

    // Switched on in the running game with the same panel objects, so the flag has to be read at
    // each use and not once at creation.
    general.Debug = true;
    // One tap too few: 29 open nothing, while the round of 30 opens the panel exactly once.
    taps(29);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(debug->window->activeSelf());
    taps(30);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(debug->window->activeSelf());
    debug->Button_Show();
    run.Seconds(0.5);
    EXPECT_TRUE(debug->debugPop->window->gameObject().activeSelf());
    const auto keys = UserData::Keys();
    // Buttons are addressed by their place in the popup's list, so a change of that order has to
    // be followed here: 1 adds 100 keys, 8 takes 300 seconds off the clock.
    Click(debug->debugPop->buttons()[1]);
    EXPECT_EQ(UserData::Keys(), keys + 100);
    const int left = Time().CurrentGameTime();
    Click(debug->debugPop->buttons()[8]);
    // No frame passes between reading the time and the click, so the difference is exactly 300.
    EXPECT_EQ(Time().CurrentGameTime(), left - 300);
    // Three, all and one reach the level.
    for (std::size_t k : {5, 6, 7}) Click(debug->debugPop->buttons()[k]);
    EXPECT_EQ(std::vector<int>(std::begin(level->cheats), std::end(level->cheats)), (std::vector<int>{1, 1, 1}));
    engine::Log::SetEnabled(false);
    // The counterpart of the check made with the flag off: the same button now does turn logging
    // on.
    Click(debug->debugPop->buttons()[11]);
    const bool logged = engine::Log::Enabled();
    engine::Log::SetEnabled(true);
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace loading_test

namespace loading_test {
namespace {

// Runs the boot scene only as far as the loading screen; the two publication tests differ in where
// the notice's text comes from.
class NoticeTest : public BootRun {
protected:
    // The notice of the loading screen after the start-up, and a copy made with both switches off.
    void Check(const std::string& publication) {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
        run.Frames(3);
        auto* loadingScreen = Sticker::LoadingController::Instance();
        ASSERT_NE(loadingScreen, nullptr);
        engine::GameObject& notice = *loadingScreen->tiravoShow;
        // Finds a named child of a given notice, so the same checks can be made on the original
        // and on the copy.
        auto part = [](engine::GameObject& n, const char* name) -> engine::GameObject& { return n.transform().Find(name)->gameObject(); };
        EXPECT_EQ(part(notice, "Isbn").GetComponent<engine::Text>()->text, publication);
        EXPECT_TRUE(part(notice, "Isbn").activeSelf());
        EXPECT_TRUE(part(notice, "Tips").activeSelf());

        auto& general = *Sticker::GeneralManager::Instance();
        // The switches are changed after the first notice has been checked, and only a fresh copy
        // is judged, as it meets them already off when it starts.
        general.IsShowPublish = false;
        general.IsShowHealth = false;
        engine::GameObject& copy = engine::Instantiate(notice, notice.transform().parent(), false);
        // The copy needs frames to start and hide its parts; right after Instantiate they could
        // still be active like those of the original.
        run.Frames(2);
        EXPECT_FALSE(part(copy, "Isbn").activeSelf());
        EXPECT_FALSE(part(copy, "Tips").activeSelf());
    }
};

// No server is set up here, so the text built into the notice has to remain.
TEST_F(NoticeTest, OfflineThePublicationNoticeKeepsItsBuiltInText) { Check(Sticker::TiravoShow::kPublication); }

TEST_F(NoticeTest, TheOnlineConfigurationsIsbnReplacesThePublicationNotice) {
    test::DevServer server;
    // The answer must be patched and the address set before Check loads "Boot", because the login
    // takes place during that start-up. The server object has to outlive the call for the same
    // reason.
    server.PatchLogin({{"gameConfig", {{"isbn", "Published by the server"}}}});
    TiravoFramework::FrameworkConfig::BaseUrl = server.BaseUrl();
    Check("Published by the server");
}

TEST_F(NoticeTest, AReviewRequestOnlyReadsItsFlag) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
    run.Seconds(1);
    auto& review = engine::GameObject::Create("InAppReviewController").AddComponent<Sticker::InAppReviewController>();
    // The full list of keys is compared before and after, so the request may not leave any new key
    // behind, whatever its name.
    const auto before = Vemo::SecurePrefs::Keys();
    review.Request();
    EXPECT_EQ(Vemo::SecurePrefs::Keys(), before);
    EXPECT_FALSE(Vemo::SecurePrefs::HasKey(Sticker::InAppReviewController::PrefsRequestReviewKey));
    // A flag that was never stored reads as false, so the request is not skipped until
    // SetHasShownRequest stores it.
    EXPECT_FALSE(review.IsSkipRequest());
    Sticker::InAppReviewController::SetHasShownRequest(true);
    EXPECT_TRUE(review.IsSkipRequest());
}

}  // namespace
}  // namespace loading_test
