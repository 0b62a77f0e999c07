// The tabbed menu of "Scenes/TabbedMenu" with its placed cards of the sample levels, on the
// simulated clock: the start frame by frame, the way into a level (replay dialog, no energy, no
// preview flag), the scroll by the card's level data, and the Normal unlock pass.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BootScene.h"
#include "app/Events.h"
#include "app/GeneralManager.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/LevelMode.h"
#include "app/MetaFixture.h"
#include "app/Tuning.h"
#include "app/UserData.h"
#include "app/meta/DailyChallengesController.h"
#include "app/meta/HardModeController.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "foundation/kvt/KvtHost.h"
#include "foundation/kvt/Chapter.h"
#include "foundation/kvt/Level.h"
#include "menus/BookUI.h"
#include "menus/HomePageMenuUI.h"
#include "menus/MenuTypes.h"
#include "menus/ReplayUIController.h"
#include "menus/ui/MainMenuUIController.h"

namespace {

using Sticker::LevelMode;
using Sticker::UserData;
using Sticker::UI::MainMenuUIController;

// Runs its action when it starts.
struct OnStart final : engine::Behaviour {
    // Has to be assigned before the first frame after the component is added: OnStarted calls it
    // unchecked, and calling an empty std::function throws.
    std::function<void()> run;
    void OnStarted() override { run(); }
};

// Fixture for the tabbed menu. A test prepares progress, settings and controllers first, then
// calls Open and steps the simulated clock itself, so it decides what the menu finds when it
// starts and can look at the state between two frames.
class TabbedMenuTest : public meta_test::MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        Sticker::RegisterBootTypes();
        Sticker::RegisterMenuTypes();
    }
    // The scene made; nothing of it has run a frame yet.
    MainMenuUIController& Open() {
        const engine::GameObject* scene = engine::Resources::LoadTemplate("Scenes/TabbedMenu");
        // EXPECT and not ASSERT, here and in Card, because a fatal assertion compiles only in a
        // function that returns void, and these return references.
        EXPECT_NE(scene, nullptr);
        engine::Instantiate(*scene, nullptr, false);
        MainMenuUIController* menu = MainMenuUIController::Instance();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    // Content() gives read-only access, while the scroll cases move, nest and deactivate cards, so
    // the constness is cast away here once for all of them.
    static engine::Transform& List(const MainMenuUIController& menu) { return const_cast<engine::Transform&>(menu.Content()->transform()); }
    static Sticker::BookUI& Card(const MainMenuUIController& menu, const std::string& name) {
        engine::Transform* card = List(menu).Find(name);
        EXPECT_NE(card, nullptr) << name;
        return *card->gameObject().GetComponent<Sticker::BookUI>();
    }
    // A reference that is not set counts as off, so the callers need no null check of their own.
    static bool On(const engine::Ref<engine::GameObject>& dot) { return dot && dot->activeSelf(); }
    // Every sticker of the level placed.
    static void Complete(const LevelMode& mode, int level) {
        // One entry per sticker, filled with its own index: a level with 4 stickers is saved as
        // {0, 1, 2, 3}.
        std::vector<int> placed(static_cast<std::size_t>(mode.LoadMetadata(level)->stickerCount));
        for (std::size_t i = 0; i < placed.size(); ++i) placed[i] = static_cast<int>(i);
        UserData::SaveLevel(mode, level, placed, {0, 0, 0}, 5);
        // Progress is kept in two places, the placed stickers in UserData and the completion in
        // Kvt::Level, so a finished level is written to both.
        Kvt::Level::Complete(mode.id, level, 1, 1);
    }
    static std::size_t HubListeners() {
        using Sticker::Events;
        // One total over the listed events. Taken before and after the menu is made, it shows
        // whether the menu subscribed to any of them without naming which.
        return Events::OPENGM().Count() + Events::NEWDAY().Count() + Events::ENERGYREFLASH().Count() +
               Events::ENERGYUPDATE().Count() + Events::ENERGYTIMEGOBY().Count() + Events::GAMETIMEREFLASH().Count() +
               Events::GAMEOVER().Count() + Events::GAMETIPTIME().Count() + Events::OVERGAMETIPTIME().Count() +
               Events::ADDGAMETIME().Count() + Events::STARTGAMETIME().Count() + Events::BUYMONTHCARD().Count() +
               Events::REDFORSHOP().Count() + Events::SHOWRANK().Count() + Events::HIDERANK().Count() +
               Events::SWITCHRANK().Count() + Events::SHOWDATARANK().Count() + Events::HIDEDATARANK().Count() +
               Events::REFLASHINVITE().Count() + Events::REFLASHSHARE().Count() + Events::REFLASHSUBSCRIBE().Count() +
               Events::REFLASHGAMECIRCLE().Count() + Events::SHOWNORMAL().Count() + Events::SHOWHARD().Count() +
               Events::SHOWCOLLECTION().Count() + Events::GAMETIMEACTION().Count();
    }
};

TEST_F(TabbedMenuTest, TheStartSettlesFrameByFrameWithoutHubEvents) {
    // Levels 1 to 3 are enough to open the premium page, which asks for Normal 3, and too few for
    // the hard page, which asks for Normal 10; frame 0 checks both.
    for (int level = 1; level <= 3; ++level) Complete(LevelMode::Normal, level);
    UserData::SetHasPremiumUnlockedNotification(true);
    engine::GameObject::Create("Hard").AddComponent<Sticker::HardModeController>().SetSpanIndex(1);
    engine::GameObject::Create("DailyChallenges").AddComponent<Sticker::DailyChallengesController>();
    // Normal 5 opened by an advertisement while 4 is not played: its card starts locked.
    auto& unlocker = engine::GameObject::Create("Unlocker").AddComponent<Sticker::NormalLevelsUnlocker>();
    unlocker.normalLevelsUnlockableData.push_back({LevelMode::Normal.LoadMetadata(5)});
    unlocker.UnlockLevel(5);
    // Gives the controllers and the unlocker their first frame before the listeners are counted,
    // so whatever they subscribe at their start belongs to the baseline and is not blamed on the
    // menu.
    app.Frames(1);
    const std::size_t listeners = HubListeners();

    MainMenuUIController& menu = Open();
    // Checked before any frame has run: making the menu is enough to turn multi-touch off.
    // Destroying it turns it on again, as the end of the test shows.
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    EXPECT_EQ(HubListeners(), listeners) << "the menu listens to no hub event";
    Sticker::BookUI& five = Card(menu, "Normal_5");
    Sticker::BookUI& six = Card(menu, "Normal_6");
    // A position away from the expected 1, so that the check in frame 0 proves the menu scrolled
    // and did not just keep a starting value.
    menu.scrollRectNormalMode->SetVerticalNormalizedPosition(0.25f);

    // The state expected after each frame. The home page is selected and the premium and hard dots
    // appear in frame 1, the card of Normal 5 unlocks in frame 2, and the daily dot comes in frame
    // 3. Moving one of these steps to another frame fails the row concerned.
    struct Frame {
        bool homeSelected, dots, fiveLocked, dailyDot;
    };
    // Frame 0 is the one the menu starts in; its end scrolls the lists and chooses the sub-tab.
    const Frame frames[] = {{false, false, true, false}, {true, true, true, false}, {true, true, false, false}, {true, true, false, true}};
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        app.Frames(1);
        if (f == 0) {
            EXPECT_FALSE(menu.pagePremium->isLocked) << "Normal 3 is done";
            EXPECT_TRUE(menu.pageHardMode->isLocked) << "Normal 10 is not";
            // Positions run from 1 at the top of the list to 0 at its bottom.
            EXPECT_FLOAT_EQ(menu.scrollRectNormalMode->verticalNormalizedPosition(), 1) << "Normal 1 selected: the top";
            EXPECT_TRUE(menu.pageNormalMode->IsSelected());
        }
        EXPECT_EQ(menu.pageHome->IsSelected(), frames[f].homeSelected);
        EXPECT_EQ(On(menu.goNotificationPremium), frames[f].dots);
        EXPECT_EQ(On(menu.goNotificationHardMode), frames[f].dots);
        EXPECT_EQ(five.IsLocked, frames[f].fiveLocked);
        EXPECT_EQ(On(menu.goNotificationDaily), frames[f].dailyDot);
    }
    EXPECT_TRUE(six.IsLocked) << "only the listed level is unlocked";
    EXPECT_EQ(HubListeners(), listeners);
    // A list page raising its hub event scrolls nothing.
    menu.scrollRectNormalMode->SetVerticalNormalizedPosition(0.25f);
    Sticker::Events::SHOWNORMAL().Invoke();
    EXPECT_FLOAT_EQ(menu.scrollRectNormalMode->verticalNormalizedPosition(), 0.25f);

    // Destroy is followed by a frame before the checks, so the menu's clean-up has run by the time
    // multi-touch and the instance are read.
    engine::Destroy(menu.gameObject());
    app.Frames(1);
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
    EXPECT_EQ(MainMenuUIController::Instance(), nullptr);
}

TEST_F(TabbedMenuTest, ACompletedLevelOpensTheReplayDialogAndPlayingSpendsNoEnergy) {
    Complete(LevelMode::Normal, 1);
    Complete(LevelMode::Normal, 2);
    // With no energy left, a card that checked or spent energy could not behave as expected below;
    // the count is read again after each press.
    Sticker::Glimmerfold_UserProfile::GetInstance().SetNowEnergyNum(0);
    MainMenuUIController& menu = Open();
    app.Frames(3);
    Sticker::ReplayUIController* replay = Sticker::ReplayUIController::Instance();
    ASSERT_NE(replay, nullptr);
    struct Case {
        const char* card;
        bool replays;
        std::int64_t selected;  // the Normal level selected afterwards
    };
    // Normal 2 is completed, so its card opens the dialog and the selection stays at 1 while the
    // dialog waits. Normal 3 is not, so its card selects level 3 at once.
    for (Case c : {Case{"Normal_2", true, 1}, Case{"Normal_3", false, 3}}) {
        SCOPED_TRACE(c.card);
        Card(menu, c.card).ButtonSelect_OnClick();
        EXPECT_EQ(replay->IsOpen(), c.replays);
        EXPECT_EQ(Kvt::Level::GetSelected(LevelMode::Normal.id), c.selected);
        EXPECT_EQ(Sticker::HomePageMenuUI::LastOpenedLevelModeId(), "main");
        EXPECT_EQ(Sticker::Glimmerfold_UserProfile::GetInstance().NowEnergyNum(), 0) << "no energy spent, none asked for";
        // Called for both cards, also when no dialog opened. The 30 frames give a closing dialog
        // time to finish before the next card is pressed.
        replay->Hide();
        app.Frames(30);
    }
    // An opened premium card plays its level and remembers the premium list.
    UserData::UnlockPremiumLevel(2);
    menu.SelectPremium();
    // The premium page gets two frames after its selection before the card's lock is read.
    app.Frames(2);
    auto* premium = menu.contentPremium->transform().Find("Premium_2")->gameObject().GetComponent<Sticker::BookUI>();
    ASSERT_FALSE(premium->IsLocked);
    premium->ButtonSelect_OnClick();
    EXPECT_EQ(Kvt::Level::SelectedType(), LevelMode::Premium.id);
    EXPECT_EQ(Kvt::Level::GetSelected(LevelMode::Premium.id), 2);
    EXPECT_EQ(Sticker::NormalModePageMenuUI::LastOpenedLevelModeId(), "premium");
}

TEST_F(TabbedMenuTest, PreviewRemembersTheModeAndLeavesThePreviewFlagAlone) {
    MainMenuUIController& menu = Open();
    app.Frames(3);
    // Both values are tried, since a Preview that cleared the flag would pass with false alone,
    // and one that set it would pass with true alone.
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "flag set" : "flag clear");
        Sticker::Tuning::GetInstance().IsPreview = flag;
        menu.Preview(LevelMode::Vip, 1, false);
        EXPECT_EQ(Sticker::Tuning::GetInstance().IsPreview, flag);
        EXPECT_EQ(Kvt::Level::GetSelected(LevelMode::Vip.id), 1);
        EXPECT_EQ(Sticker::NormalModePageMenuUI::LastOpenedLevelModeId(), "vip");
    }
}

TEST_F(TabbedMenuTest, ListsScrollToTheCardHoldingTheSelectedLevelsData) {
    auto chapter = std::make_shared<Kvt::Chapter>();
    // Six levels make the chapter's end known: a selected level of 99 is brought back to 6, whose
    // row is the sixth of seven.
    chapter->levelCount = 6;
    LevelMode::Normal.AssignChapter(chapter);
    // The Normal list lays out Normal 1 to 6 and Vip 1 one row every 600 units, so row i of n
    // sits at p = i / (n - 1) and shows at 1 - p. The rows are placed by the first frame's layout.
    struct Case {
        const char* name;
        std::int64_t selected;
        // Changes the list after the menu has started and before the scroll at the end of that
        // frame.
        std::function<void(engine::Transform& list)> arrange;
        float position;
    };
    // With all seven rows, Normal 4 has index 3 and shows at 1 - 3/6 = 0.5. Normal 6 has index 5
    // and shows at 1 - 5/6, but at 1 - 1/6 once moved to index 1. A level without an active card
    // leaves the list at the top, 1.
    const Case cases[] = {
        {"the fourth row", 4, [](engine::Transform&) {}, 0.5f},
        {"past the chapter: its last level", 99, [](engine::Transform&) {}, 1 - 5 / 6.0f},
        // Normal 6 moved to the second place: its row is found, not the sixth.
        {"found by its data, not its place", 6, [](engine::Transform& list) { list.Find("Normal_6")->SetSiblingIndex(1); }, 1 - 1 / 6.0f},
        {"no active card: the top", 5, [](engine::Transform& list) { list.Find("Normal_5")->gameObject().SetActive(false); }, 1},
        // Normal 4 put inside the Normal 6 card as its third child: six rows are left, and the row
        // taken is the list's third, Normal 3.
        {"a nested card: the list's row at its own index",
         4,
         [](engine::Transform& list) {
             // The card is looked up while it is still a direct child of the list, and the
             // reference is kept for the calls after it changes parent.
             engine::Transform& four = *list.Find("Normal_4");
             four.SetParent(list.Find("Normal_6"), false);
             // Index 2 inside the Normal 6 card is then used as an index into the list, which now
             // holds Normal 1, 2, 3, 5, 6 and Vip 1. Index 2 there is Normal 3, at 1 - 2/5 = 0.6.
             four.SetSiblingIndex(2);
         },
         1 - 2 / 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selected before the menu is made, because the scroll in its first frame already goes by
        // the selection.
        Kvt::Level::Select(LevelMode::Normal.id, c.selected);
        MainMenuUIController& menu = Open();
        // None of the expected positions, so a list that was never scrolled fails every case.
        menu.scrollRectNormalMode->SetVerticalNormalizedPosition(0.123f);
        // Rearranged in the first frame after the menu has started: the scroll at the frame's end sees it.
        auto& late = engine::GameObject::Create("Rearrange").AddComponent<OnStart>();
        // Captures the loop's variables by reference, which holds because the action runs inside
        // the Frames call just below, in the same pass.
        late.run = [&] { c.arrange(List(menu)); };
        app.Frames(1);
        EXPECT_NEAR(menu.scrollRectNormalMode->verticalNormalizedPosition(), c.position, 1e-4);
        // Removed at once, so that the next case opens a fresh menu and Instance() cannot still
        // give this one.
        engine::DestroyImmediate(*engine::GameObject::Find("TabbedMenu"));
    }
}

// The stored-settings host of the fixture, with ads removed.
class AdsRemovedHost final : public Kvt::KvtHost {
public:
    bool IsOverSDK() const override { return true; }
    // The key "Sound" becomes "Glimmerfold_Sound". SetPrefixedString writes through this function,
    // so both agree on the stored name.
    std::string PrefixedKey(const std::string& key) const override { return "Glimmerfold_" + key; }
    void SetPrefixedString(const std::string& key, const std::string& value) override {
        engine::Prefs::Current().SetString(PrefixedKey(key), value);
    }
    void TransfromLocal() override { UserData::TransfromLocal(); }
    bool IsRemoveAd() const override { return true; }
};

TEST_F(TabbedMenuTest, TheNoAdsButtonAndTheDebugControlsShowOnlyWhereTheyApply) {
    auto& general = engine::GameObject::Create("GeneralManager").AddComponent<Sticker::GeneralManager>();
    app.Frames(1);
    struct Case {
        bool adsRemoved, debug;
    };
    // Each switch is turned on alone after a case with both off, so a button that followed the
    // wrong switch would show.
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.adsRemoved ? "ads removed" : "ads") + (c.debug ? ", debug" : ""));
        // The host and the debug flag are set before the menu is made, so they are in place when
        // it starts and decides which buttons to show.
        if (c.adsRemoved) Kvt::KvtHost::Install(std::make_shared<AdsRemovedHost>());
        else Kvt::KvtHost::Install(std::make_shared<meta_test::StoredSettingsHost>());
        general.Debug = c.debug;
        MainMenuUIController& menu = Open();
        app.Frames(1);
        EXPECT_EQ(menu.buttonNoAds->gameObject().activeSelf(), !c.adsRemoved);
        EXPECT_EQ(menu.buttonSpawnMode->gameObject().activeSelf(), c.debug);
        EXPECT_EQ(menu.buttonUnlockAllLevels->gameObject().activeSelf(), c.debug);
        if (c.debug) EXPECT_EQ(menu.textSpawnMode->text, "Normal spawn");
        engine::DestroyImmediate(*engine::GameObject::Find("TabbedMenu"));
    }
    // Leaves the plain host installed whichever case ran last, so the removed ads do not reach
    // past this test.
    Kvt::KvtHost::Install(std::make_shared<meta_test::StoredSettingsHost>());
}

}  // namespace
