// The shipped menu scene on the simulated clock: locks on the first frame, the dots one, two and
// three frames later, the start page by the last selected level mode, and each list scrolled once
// to its current level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/BootScene.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/LevelMode.h"
#include "app/MetaDataConfig.h"
#include "app/MetaFixture.h"
#include "app/Tuning.h"
#include "app/UserData.h"
#include "app/meta/CollectionController.h"
#include "app/meta/DailyChallengesController.h"
#include "app/meta/HardModeController.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "engine/input/Input.h"
#include "foundation/kvt/Chapter.h"
#include "foundation/kvt/Level.h"
#include "menus/HomePageMenuUI.h"
#include "menus/MainMenuUIControllerForTableView.h"
#include "menus/SettingsUIController.h"
#include "menus/MenuTypes.h"
#include "menus/MenuUI.h"
#include "menus/TableViewNode.h"

namespace {

using Sticker::LevelMode;
using Sticker::MainMenuUIControllerForTableView;

// Prepares what the menu scene needs before it is loaded: the component types must be registered
// before the template is read, and the level lists must be filled before the pages ask for them.
class MainMenuTest : public meta_test::MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        Sticker::RegisterBootTypes();
        Sticker::RegisterMenuTypes();
        Sticker::MetaDataConfig::GetInstance().Init();
    }
    // Makes a new menu from the scene template and returns it through its static instance, so an
    // earlier menu has to be gone first. No frame runs here; callers advance the clock themselves.
    // The checks are EXPECT because gtest's ASSERT macros work only in functions that return void.
    MainMenuUIControllerForTableView& Open() {
        const engine::GameObject* scene = engine::Resources::LoadTemplate("Scenes/Menu");
        EXPECT_NE(scene, nullptr);
        engine::Instantiate(*scene, nullptr, false);
        MainMenuUIControllerForTableView* menu = MainMenuUIControllerForTableView::Instance();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    // An empty ref counts as a dot that is off, and is not dereferenced.
    static bool On(const engine::Ref<engine::GameObject>& dot) { return dot && dot->activeSelf(); }
};

TEST_F(MainMenuTest, TheStartSettlesLocksThenDotsFrameByFrame) {
    // A completed collection not yet seen: levels 1 to 5 hold the first four collectibles.
    auto& collections = engine::GameObject::Create("Collections").AddComponent<Sticker::CollectionController>();
    std::vector<std::shared_ptr<const Sticker::LevelMetadata>> normals;
    for (int level = 1; level <= 5; ++level) {
        Kvt::Level::Complete("main", level, 1, 1);
        normals.push_back(LevelMode::Normal.LoadMetadata(level));
    }
    collections.SetupCollections(normals);
    // The conditions for the premium, Hard, daily and shop dots are all set before the menu opens,
    // so the order in which the dots appear comes from the menu's own frames and not from late
    // data.
    Sticker::UserData::SetHasPremiumUnlockedNotification(true);
    engine::GameObject::Create("Hard").AddComponent<Sticker::HardModeController>().SetSpanIndex(1);
    engine::GameObject::Create("DailyChallenges").AddComponent<Sticker::DailyChallengesController>();
    Sticker::Glimmerfold_UserProfile::GetInstance().SetShopDailyKeyCanGet(true);
    // Set to true only so that the check after Open() can see the menu turn it off.
    Sticker::Tuning::GetInstance().IsPreview = true;
    app.Frames(1);

    MainMenuUIControllerForTableView& menu = Open();
    EXPECT_FALSE(Sticker::Tuning::GetInstance().IsPreview);
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    struct Frame {
        bool premiumOrHard, shop, daily;  // the collection, Hard and premium dots settle together
    };
    // Frame 0 is the one the menu starts in.
    const Frame frames[] = {{false, false, false}, {true, false, false}, {true, true, false}, {true, true, true}};
    // Each pass runs one frame and then compares all five dots. With f = 2, for example, the shop
    // dot joins the first three while the daily dot is still off.
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        app.Frames(1);
        // Levels 1 to 5 are completed, so the condition on Normal 3 is met and the one on Normal
        // 10 is not. The Hard page is locked here, yet its dot is still expected from the next
        // frame on.
        if (f == 0) {
            EXPECT_FALSE(menu.pagePremium->isLocked) << "Normal 3 is done";
            EXPECT_TRUE(menu.pageHardMode->isLocked) << "Normal 10 is not";
        }
        EXPECT_EQ(On(menu.goNotificationPremium), frames[f].premiumOrHard);
        EXPECT_EQ(On(menu.goNotificationCollection), frames[f].premiumOrHard);
        EXPECT_EQ(On(menu.goNotificationHardMode), frames[f].premiumOrHard);
        EXPECT_EQ(On(menu.goNotificationShop), frames[f].shop);
        EXPECT_EQ(On(menu.goNotificationDaily), frames[f].daily);
    }
    // The shop dot follows the profile while the menu lives.
    Sticker::Glimmerfold_UserProfile::GetInstance().SetShopDailyKeyCanGet(false);
    // No frame runs between the profile's change and this check, so the dot has to change within
    // the setter's call.
    EXPECT_FALSE(On(menu.goNotificationShop));
    engine::Destroy(menu.gameObject());
    // Destroy needs a frame to take effect; after it, multi-touch must be back on.
    app.Frames(1);
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
}

TEST_F(MainMenuTest, TheLastSelectedModeChoosesTheStartPage) {
    // One start: the stored mode, whether the Hard page was requested, and the pages expected. A
    // null subPage skips the sub-tab checks, as for the unknown mode "something", which only has
    // to end on Home.
    struct Case {
        const char* mode;
        bool requestHard;
        const char* page;     // the main tab's page selected
        const char* subPage;  // the home page's sub-page selected, when the home page is
    };
    const Case cases[] = {
        {"main", false, "Home", "newNormalMode"},        {"vip", false, "Home", "newNormalMode"},
        {"collection", false, "newCollection", nullptr}, {"daily", false, "Daily", nullptr},
        {"hard", false, "Home", "newHardMode"},          {"main", true, "Home", "newHardMode"},
        {"something", false, "Home", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.requestHard ? " with the Hard page asked for" : ""));
        // Clears the prefs before the case writes its own values, so the "hard" sub-tab remembered
        // by one case cannot decide the page of the next.
        Vemo::SecurePrefs::Clear();
        Kvt::Level::SetSelectedType(c.mode);
        // A Hard level is started from the Hard sub-tab, which the home page remembers.
        if (std::string(c.mode) == "hard") Sticker::HomePageMenuUI::SetLastOpenedLevelModeId("hard");
        // The request outranks the stored mode: "main" alone opens newNormalMode, while "main"
        // with the request opens newHardMode.
        Sticker::AppController::SetIsRequestHardModePage(c.requestHard);
        MainMenuUIControllerForTableView& menu = Open();
        app.Frames(4);
        struct Page {
            const char* name;
            TabContent* page;
        };
        // Compares all three pages in every case, so the expected one must be selected and the
        // other two must not. The Daily page is passed as null and looked up by its path below.
        for (Page p : {Page{"Home", menu.pageHome.Get()}, Page{"newCollection", menu.pageCollection.Get()}, Page{"Daily", nullptr}}) {
            TabContent* page = p.page;
            if (!page) page = engine::GameObject::Find("Menu")->transform().Find("UICanvas/Daily")->gameObject().GetComponent<TabContent>();
            EXPECT_EQ(page->IsSelected(), std::string(p.name) == c.page) << p.name;
        }
        if (c.subPage) {
            EXPECT_EQ(menu.pageNormalMode->IsSelected(), std::string(c.subPage) == "newNormalMode");
            EXPECT_EQ(menu.pageHardMode->IsSelected(), std::string(c.subPage) == "newHardMode");
        }
        // Removes the menu at once, without waiting for a frame, so the next Open() and the
        // lookups by name cannot meet the old one. The request flag is static and is reset for the
        // same reason.
        engine::DestroyImmediate(*engine::GameObject::Find("Menu"));
        Sticker::AppController::SetIsRequestHardModePage(false);
    }
}

TEST_F(MainMenuTest, TheTabBarsButtonsOpenTheirPagesButComingSoon) {
    MainMenuUIControllerForTableView& menu = Open();
    app.Frames(3);
    ASSERT_TRUE(menu.pageHome->IsSelected());
    // The controller holds the tab as a general indicator; the cast gives access to the button
    // that a player would press.
    auto* collection = dynamic_cast<Sticker::MenuUI*>(menu.collectionPageTabIndicator.Get());
    ASSERT_NE(collection, nullptr);
    collection->button->onClick.Invoke();
    EXPECT_TRUE(menu.pageCollection->IsSelected());
    EXPECT_FALSE(menu.pageHome->IsSelected());
    auto* soon = engine::GameObject::Find("MenuComingSoon")->GetComponent<Sticker::MenuUI>();
    soon->button->onClick.Invoke();
    EXPECT_TRUE(menu.pageCollection->IsSelected());
}

TEST_F(MainMenuTest, EachListScrollsOnceAndALevelPastTheChapterToItsLast) {
    auto chapter = std::make_shared<Kvt::Chapter>();
    chapter->levelCount = 5;
    // The five-level chapter must be assigned before the menu opens, because level 99 is cut down
    // to the chapter's last level, 5, when the list finds its scroll target.
    LevelMode::Normal.AssignChapter(chapter);
    Kvt::Level::Select("main", 99);
    Kvt::Level::SetSelectedType("main");
    MainMenuUIControllerForTableView& menu = Open();
    app.Frames(3);
    const int last = Sticker::MetaDataConfig::GetInstance().GetMetaDataIndexByModeAndLevelNumber("normal", "main", 5);
    ASSERT_GT(last, 0);
    const auto* node = menu.scrollRectNormalMode->gameObject().GetComponent<Sticker::TableViewNode>();
    // Takes the target from the list's own calculation, so the test does not depend on row heights
    // in the scene.
    const float expected = node->GetNormalizedY(last);
    // A target below 1 means the list really has to move away from its top.
    ASSERT_LT(expected, 1);
    EXPECT_EQ(app.log().Count("Now mode:main Offset PosY:" + engine::NumberText::FromFloat(expected)), 1);
    EXPECT_NEAR(menu.scrollRectNormalMode->verticalNormalizedPosition(), expected, 1e-3);

    // Shown again, the list stays where the player left it.
    menu.tabControllerNormalHard->SelectPage(menu.hardModePageTabIndicator.Get());
    menu.tabControllerNormalHard->SelectPage(menu.normalModePageTabIndicator.Get());
    // Counts the message without its offset, so a second scroll to a different position would be
    // noticed too.
    EXPECT_EQ(app.log().Count("Now mode:main"), 1);
}

}  // namespace

namespace {

TEST_F(MainMenuTest, TheSettingsButtonOpensTheSettingsWindow) {
    MainMenuUIControllerForTableView& menu = Open();
    app.Frames(2);
    auto* settings = Sticker::SettingsUIController::Instance();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->window);
    // The controller is available although its window is hidden. The check uses the whole
    // hierarchy, so an inactive parent also counts as hidden.
    EXPECT_FALSE(settings->window->gameObject().activeInHierarchy());
    ASSERT_TRUE(menu.buttonSettings);
    menu.buttonSettings->onClick.Invoke();
    // Gives the opening half a second of simulated time before the window is checked.
    app.Seconds(0.5);
    EXPECT_TRUE(settings->window->gameObject().activeInHierarchy());
}

}  // namespace
