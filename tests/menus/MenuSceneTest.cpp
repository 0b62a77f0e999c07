// The shipped "Scenes/Menu.json": it reads cleanly with the menus' and screens' types, its list
// pages come first under the canvas (so they subscribe before anything made after them), and
// selecting the Normal page fills it with the shipped list.
#include <gtest/gtest.h>

#include "app/BootScene.h"
#include "app/MetaDataConfig.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/Sprite.h"
#include "foundation/framework/TableView.h"
#include "menus/BookUICell.h"
#include "menus/MainMenuUIControllerForTableView.h"
#include "menus/MenuPage.h"
#include "menus/MenuTypes.h"
#include "menus/TableViewNode.h"
#include "play/GameController.h"
#include "screens/InGameUIController.h"
#include "screens/PremiumConfirmationUIController.h"
#include "support/TestEngine.h"

namespace {

TEST(MenuScene, ListPagesReadCleanlyAndComeBeforeTheRest) {
    testing_support::TestEngine te;
    Sticker::RegisterBootTypes();
    Sticker::RegisterMenuTypes();
    Sticker::GameController::RegisterTypes();  // the shines of the dialogs
    // The daily reward page's overlay is the level screens' reward popup.
    Sticker::UI::InGameUIController::RegisterTypes();
    const engine::GameObject* menu = engine::Resources::LoadTemplate("Scenes/Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(te.log().Contains("Template ")) << "every component and ref of the menu reads";
    engine::GameObject& scene = engine::Instantiate(*menu);
    engine::Transform* canvas = scene.transform().Find("UICanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->Find("Debug"), nullptr) << "the debug panel stays in the menu";

    struct Case { const char* path; const char* word; };
    for (Case c : {Case{"Home/newNormalMode", "normal"}, Case{"Home/newHardMode", "hard"}, Case{"newCollection", "collection"}}) {
        engine::Transform* page = canvas->Find(c.path);
        ASSERT_NE(page, nullptr) << c.path;
        auto* node = page->gameObject().GetComponent<Sticker::TableViewNode>();
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->modeTableView(), c.word);
        EXPECT_EQ(node->_tableView.Get(), page->gameObject().GetComponent<TiravoFramework::TableView>());
        ASSERT_NE(page->gameObject().GetComponent<Sticker::MenuPage>(), nullptr);
    }
    EXPECT_EQ(canvas->GetChild(0).gameObject().name(), "Home");
    EXPECT_EQ(canvas->GetChild(1).gameObject().name(), "newCollection");

    Sticker::MetaDataConfig::GetInstance().Init();
    te.Frames(1);
    auto& normal = canvas->Find("Home/newNormalMode")->gameObject();
    normal.GetComponent<Sticker::MenuPage>()->Select();
    EXPECT_EQ(static_cast<int>(normal.GetComponent<Sticker::TableViewNode>()->_tableViewData.size()),
              Sticker::MetaDataConfig::GetInstance().GetMetaDataCountByMode("normal"));
    EXPECT_FALSE(normal.GetComponent<TiravoFramework::TableView>()->ShownCells().empty());
}

// The card every list makes: a background and a lock for each of the five modes, the key icon
// after a premium price, and, for every listed level, both card pictures (a card without its
// picture cannot be tapped).
TEST(MenuScene, EveryListShowsTheCardTemplateWithItsPicturesForEveryListedLevel) {
    testing_support::TestEngine te;
    Sticker::RegisterBootTypes();
    Sticker::RegisterMenuTypes();
    Sticker::GameController::RegisterTypes();  // the shines of the dialogs
    // The daily reward page's overlay is the level screens' reward popup.
    Sticker::UI::InGameUIController::RegisterTypes();
    const engine::GameObject* menu = engine::Resources::LoadTemplate("Scenes/Menu");
    ASSERT_NE(menu, nullptr);
    const engine::Transform* canvas = menu->transform().Find("UICanvas");
    const engine::Transform* template_ = canvas->Find("Templates/BookUICell");
    ASSERT_NE(template_, nullptr);
    const auto* card = template_->gameObject().GetComponent<Sticker::BookUICell>();
    ASSERT_NE(card, nullptr);
    for (const auto* images : {&card->background, &card->imageLock}) {
        ASSERT_EQ(images->size(), 5u);
        for (std::size_t i = 0; i < images->size(); ++i) {
            ASSERT_TRUE((*images)[i]) << i;
            for (std::size_t j = 0; j < i; ++j) EXPECT_NE((*images)[i].Get(), (*images)[j].Get());
        }
    }
    ASSERT_TRUE(card->keyAmountText);
    ASSERT_EQ(card->keyAmountText->sprites.size(), 1u);
    EXPECT_NE(card->keyAmountText->sprites[0], nullptr) << "the key icon";
    for (const char* page : {"Home/newNormalMode", "Home/newHardMode", "newCollection"})
        EXPECT_EQ(&canvas->Find(page)->gameObject().GetComponent<TiravoFramework::TableView>()->cellTemplate->gameObject(),
                  &template_->gameObject())
            << page;

    const auto* controller = canvas->Find("MainMenu")->gameObject().GetComponent<Sticker::MainMenuUIControllerForTableView>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->tabController && controller->tabControllerNormalHard && controller->tabControllerRank);
    EXPECT_TRUE(controller->normalModePageTabIndicator && controller->hardModePageTabIndicator && controller->dailyPageTabIndicator);

    auto& lists = Sticker::MetaDataConfig::GetInstance();
    lists.Init();
    for (const char* word : {"normal", "hard", "collection"}) {
        for (int i = 0; i < lists.GetMetaDataCountByMode(word); ++i) {
            const auto metadata = lists.GetMetaDataByModeIndex(word, i).Metadata();
            ASSERT_NE(metadata, nullptr) << word << " row " << i;
            for (const std::string& name : {metadata->thumbnailWhiteName, metadata->thumbnailColoredName})
                EXPECT_NE(engine::Sprite::Load("cardUIs/" + name), nullptr) << word << " row " << i << ": " << name;
        }
    }
    EXPECT_FALSE(te.log().Contains("Template "));
}

// The menu's premium cards confirm through the level screens' dialog while it is in the scene.
TEST(MenuScene, APremiumCardsConfirmationOpensTheSharedDialogWithTheLevelIconAndTheCardsAction) {
    testing_support::TestEngine te;
    Sticker::RegisterBootTypes();
    Sticker::RegisterMenuTypes();
    Sticker::GameController::RegisterTypes();  // the shines of the dialogs
    Sticker::UI::InGameUIController::RegisterTypes();
    const engine::GameObject* menu = engine::Resources::LoadTemplate("Scenes/Menu");
    ASSERT_NE(menu, nullptr);
    engine::GameObject& scene = engine::Instantiate(*menu);
    te.Frames(1);
    auto* dialog = Sticker::UI::PremiumConfirmationUIController::Instance();
    ASSERT_NE(dialog, nullptr);
    auto& hook = Sticker::BookUICell::RunHooks().premiumConfirmation;
    ASSERT_TRUE(hook);
    int bought = 0;
    hook("Starlit Study", "PremiumConfirmationInfo", "40 <size=93%><sprite=0/>", [&] { ++bought; });
    te.Frames(1);
    EXPECT_TRUE(dialog->IsShowing());
    EXPECT_TRUE(dialog->iconConfirmationDialogPremiumLevel->activeSelf());
    EXPECT_FALSE(dialog->iconConfirmationDialogPremiumChest->activeSelf());
    EXPECT_EQ(dialog->titleText->text, "Starlit Study");
    EXPECT_NE(dialog->descriptionText->text, "PremiumConfirmationInfo");  // the language's text
    EXPECT_EQ(dialog->actionLabel->text, "40 <size=93%><sprite=0/>");
    dialog->actionButton->onClick.Invoke();
    EXPECT_EQ(bought, 1);
    // A purchase that went through closes the dialog.
    ASSERT_TRUE(Sticker::BookUICell::RunHooks().hidePremiumConfirmation);
    Sticker::BookUICell::RunHooks().hidePremiumConfirmation();
    te.Seconds(1);
    EXPECT_FALSE(dialog->IsShowing());
    engine::Engine::Current().Destroy(scene);
    te.Frames(1);
    EXPECT_FALSE(Sticker::BookUICell::RunHooks().premiumConfirmation);
    EXPECT_FALSE(Sticker::BookUICell::RunHooks().hidePremiumConfirmation);
}

}  // namespace
