// The no-ad card bar in the shipped "Menu" scene: with no level running it leads to the menu's
// shop page (through the app's menu seam) and the shop content scrolls to its month-card section.
#include <gtest/gtest.h>

#include "app/BootScene.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "menus/MainMenuUIControllerForTableView.h"
#include "menus/MenuTypes.h"
#include "screens/InGameUIController.h"
#include "screens/NoAdCardCurrencyUIController.h"
#include "screens/ShopUIController.h"
#include "support/TestEngine.h"

namespace {

TEST(NoAdBarInTheMenu, LeadsToTheShopPageAndItsMonthCardSection) {
    testing_support::TestEngine te;
    Sticker::RegisterBootTypes();
    Sticker::RegisterMenuTypes();
    Sticker::UI::InGameUIController::RegisterTypes();
    const engine::GameObject* menu = engine::Resources::LoadTemplate("Scenes/Menu");
    ASSERT_NE(menu, nullptr);
    engine::Instantiate(*menu);
    te.Frames(3);
    auto* bar = Sticker::UI::NoAdCardCurrencyUIController::Instance();
    auto* main = Sticker::MainMenuUIControllerForTableView::Instance();
    auto* shop = Sticker::UI::ShopUIController::Instance();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    ASSERT_FALSE(main->pageShop->IsSelected());
    bar->GoToShop();
    te.Frames(2);
    EXPECT_TRUE(main->pageShop->IsSelected());
    EXPECT_FALSE(shop->IsShowing()) << "the menu's shop is its page, not the popup";
    const float expected =
        Sticker::UI::ShopUIController::SectionScrollPosition(shop->scrollRect->content.Get(), shop->shopWindowUI->sectionNoAdCardPacks.Get());
    EXPECT_NEAR(shop->scrollRect->verticalNormalizedPosition(), expected, 1e-4);
    EXPECT_LT(expected, 1);
}

}  // namespace
