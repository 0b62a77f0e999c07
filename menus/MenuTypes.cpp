/*
 * Binds the menu's component classes to their type names in the engine's registry, which is how
 * scene and popup templates refer to them. RegisterMenuTypes registers the classes listed here
 * itself and leaves the dialogs to RegisterMenuDialogTypes at the end. The name strings stay in
 * the classes as kTypeName and are not repeated here.
 */
#include "menus/MenuTypes.h"

#include "engine/TypeRegistry.h"
#include "menus/BoardDailyChallenge.h"
#include "menus/BookUI.h"
#include "menus/BookUICell.h"
#include "menus/BookUICollection.h"
#include "menus/BookUIHardMode.h"
#include "menus/BookUIPremium.h"
#include "menus/BookUIVip.h"
#include "menus/ButtonDateUI.h"
#include "menus/DailyChallengePopUpUI.h"
#include "menus/DailyChallengeUIController.h"
#include "menus/CautionPopupWindow.h"
#include "menus/GridLayoutGroupEx.h"
#include "menus/HomePageMenuUI.h"
#include "menus/MenuDialogTypes.h"
#include "menus/MainMenuUIControllerForTableView.h"
#include "menus/MenuPage.h"
#include "menus/MenuSwitchUI.h"
#include "menus/MenuUI.h"
#include "menus/NormalLevelUnlockerUI.h"
#include "menus/ProgressBarUI.h"
#include "menus/RankInFriend.h"
#include "menus/RankInWorld.h"
#include "menus/RankUIController.h"
#include "menus/RankWorldItem.h"
#include "menus/MenuSwitchUIForRank.h"
#include "menus/ResponsiveGridLayout.h"
#include "menus/TableViewNode.h"
#include "menus/ui/GridLayoutGroup.h"
#include "menus/ui/MainMenuUIController.h"

namespace Sticker {

// A further component needs its header included above and a line here. The full header is
// required, since a forward declaration gives no access to kTypeName.
void RegisterMenuTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<BookUICell>(BookUICell::kTypeName);
    TypeRegistry::Register<BoardDailyChallenge>(BoardDailyChallenge::kTypeName);
    TypeRegistry::Register<BookUI>(BookUI::kTypeName);
    TypeRegistry::Register<BookUICollection>(BookUICollection::kTypeName);
    TypeRegistry::Register<BookUIHardMode>(BookUIHardMode::kTypeName);
    TypeRegistry::Register<BookUIPremium>(BookUIPremium::kTypeName);
    TypeRegistry::Register<BookUIVip>(BookUIVip::kTypeName);
    TypeRegistry::Register<ButtonDateUI>(ButtonDateUI::kTypeName);
    TypeRegistry::Register<DailyChallengePopUpUI>(DailyChallengePopUpUI::kTypeName);
    TypeRegistry::Register<DailyChallengeUIController>(DailyChallengeUIController::kTypeName);
    TypeRegistry::Register<NormalLevelUnlockerUI>(NormalLevelUnlockerUI::kTypeName);
    TypeRegistry::Register<CautionPopupWindow>(CautionPopupWindow::kTypeName);
    // No include above is named after CollectionNode, HardNode or NormalNode; they come in through
    // the other headers, so removing an include that seems unused can break these lines.
    TypeRegistry::Register<CollectionNode>(CollectionNode::kTypeName);
    TypeRegistry::Register<GridLayoutGroupEx>(GridLayoutGroupEx::kTypeName);
    TypeRegistry::Register<HardNode>(HardNode::kTypeName);
    TypeRegistry::Register<NormalNode>(NormalNode::kTypeName);
    TypeRegistry::Register<HardModeUIController>(HardModeUIController::kTypeName);
    TypeRegistry::Register<HomePageMenuUI>(HomePageMenuUI::kTypeName);
    TypeRegistry::Register<MainMenuUIControllerForTableView>(MainMenuUIControllerForTableView::kTypeName);
    TypeRegistry::Register<MainMenuShopPage>(MainMenuShopPage::kTypeName);
    // Registered as "Sticker.MenuPage". Changing such a constant means changing the templates that
    // use the name as well.
    TypeRegistry::Register<MenuPage>(MenuPage::kTypeName);
    TypeRegistry::Register<MenuSwitchUI>(MenuSwitchUI::kTypeName);
    TypeRegistry::Register<MenuUI>(MenuUI::kTypeName);
    TypeRegistry::Register<NormalModePageMenuUI>(NormalModePageMenuUI::kTypeName);
    TypeRegistry::Register<ProgressBarUI>(ProgressBarUI::kTypeName);
    TypeRegistry::Register<ResponsiveGridLayout>(ResponsiveGridLayout::kTypeName);
    // This class belongs to the nested UI namespace; GridLayoutGroupEx is a separate type with its
    // own registration above.
    TypeRegistry::Register<UI::GridLayoutGroup>(UI::GridLayoutGroup::kTypeName);
    TypeRegistry::Register<RankUIController>(RankUIController::kTypeName);
    TypeRegistry::Register<RankInWorld>(RankInWorld::kTypeName);
    TypeRegistry::Register<RankInFriend>(RankInFriend::kTypeName);
    TypeRegistry::Register<RankWorldItem>(RankWorldItem::kTypeName);
    // Derives from MenuSwitchUI but declares its own kTypeName, which hides the inherited one.
    // Without that declaration this line would register it under the base's name,
    // "Sticker.MenuSwitchUI".
    TypeRegistry::Register<MenuSwitchUIForRank>(MenuSwitchUIForRank::kTypeName);
    TypeRegistry::Register<UI::MainMenuUIController>(UI::MainMenuUIController::kTypeName);
    // The menu's dialogs and popups.
    RegisterMenuDialogTypes();
}

}  // namespace Sticker
