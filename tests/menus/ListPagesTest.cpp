// The menu's list pages: filled from the shipped Normal, Hard and collection lists once, inside
// their page's SHOW event, before any handler subscribed later (the menu's scroll) runs.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/Events.h"
#include "app/MetaDataConfig.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/framework/TableView.h"
#include "foundation/framework/TableViewCell.h"
#include "menus/MenuPage.h"
#include "menus/TableViewNode.h"
#include "support/TestEngine.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using Sticker::MenuPage;
using Sticker::MetaDataConfig;

// A cell that is also told its page. The pointer stays null until InitInOutSide() is called, so
// null marks a card that was never told.
struct Card : TiravoFramework::TableViewCell, Sticker::ListPageCard {
    MenuPage* page = nullptr;
    void InitInOutSide(MenuPage* p) override { page = p; }
};

// A list page as the menu scene holds it: page, scroll view, table view and list node on one
// object, cards 100 high in a 400 high view.
template <typename Node> struct ListPage {
    // Kept outside the page's hierarchy, so Cards() finds only the cells made from it and never
    // the template itself.
    std::unique_ptr<GameObject> cellTemplate = GameObject::CreateDetached("Card");
    GameObject& go;
    MenuPage* page = nullptr;
    TiravoFramework::TableView* table = nullptr;
    Node* node = nullptr;

    explicit ListPage(const char* name) : go(GameObject::Create(name)) {
        RectTransform::Ensure(go).SetSizeDelta({300, 400});
        go.AddComponent<engine::CanvasGroup>();
        page = &go.AddComponent<MenuPage>();
        GameObject& viewport = GameObject::Create("Viewport", &go.transform());
        GameObject& content = GameObject::Create("Content", &viewport.transform());
        auto& vp = RectTransform::Ensure(viewport);
        // Anchored to all four corners with no extra size, the viewport is as large as the page,
        // 300 by 400. The content below is stretched across the width only, so its height is its
        // own and can exceed the view.
        vp.SetAnchors({0, 0}, {1, 1});
        vp.SetSizeDelta({0, 0});
        auto& contentRT = RectTransform::Ensure(content);
        contentRT.SetAnchors({0, 0.5f}, {1, 0.5f});
        auto& scroll = go.AddComponent<engine::ScrollRect>();
        scroll.content = &contentRT;
        scroll.viewport = &vp;
        table = &go.AddComponent<TiravoFramework::TableView>();
        RectTransform::Ensure(*cellTemplate).SetSizeDelta({100, 100});
        cellTemplate->AddComponent<Card>();
        table->cellTemplate = cellTemplate->GetComponent<RectTransform>();
        node = &go.AddComponent<Node>();
        // The node is handed its table here, as a scene reference would do. This has to happen
        // before the page is selected, because the fill goes through this table.
        node->_tableView = engine::Ref<TiravoFramework::TableView>(table);
    }
    std::vector<Card*> Cards() const { return go.GetComponentsInChildren<Card>(); }
};

TEST(ListPages, EachPageFillsFromItsListOnceWhenItsPageIsShown) {
    testing_support::TestEngine te;
    MetaDataConfig::GetInstance().Init();
    ListPage<Sticker::NormalNode> normal("newNormalMode");
    ListPage<Sticker::HardNode> hard("newHardMode");
    ListPage<Sticker::CollectionNode> collection("newCollection");
    te.Frames(1);
    EXPECT_TRUE(normal.node->_tableViewData.empty()) << "empty until shown";

    // Holds pointers to the nodes' own row lists, so the sizes read after Select() are the filled
    // ones and not copies of the empty lists.
    struct Case { TiravoFramework::TableView* table; MenuPage* page; std::vector<Sticker::MetaData>* rows; const char* word; };
    for (const Case& c : {Case{normal.table, normal.page, &normal.node->_tableViewData, "normal"},
                          Case{hard.table, hard.page, &hard.node->_tableViewData, "hard"},
                          Case{collection.table, collection.page, &collection.node->_tableViewData, "collection"}}) {
        const int count = MetaDataConfig::GetInstance().GetMetaDataCountByMode(c.word);
        ASSERT_GT(count, 0) << c.word << ": the shipped list has rows";
        // No frame is run between this call and the checks, so the rows and the visible cells must
        // both be there when Select() returns.
        c.page->Select();
        ASSERT_EQ(static_cast<int>(c.rows->size()), count) << c.word;
        EXPECT_EQ((*c.rows)[0].Metadata(), MetaDataConfig::GetInstance().GetMetaDataByModeIndex(c.word, 0).Metadata());
        EXPECT_FALSE(c.table->ShownCells().empty()) << c.word;
    }
    // Only the Normal list filled on its event; shown again it fills no more.
    EXPECT_EQ(te.log().Count("eventSetTableView"), 3);
    normal.page->Deselect();
    normal.page->Select();
    Sticker::Events::SHOWNORMAL().Invoke();
    EXPECT_EQ(te.log().Count("eventSetTableView"), 3);
}

TEST(ListPages, CardsShownAtTheFillLearnTheirPage) {
    testing_support::TestEngine te;
    MetaDataConfig::GetInstance().Init();
    ListPage<Sticker::NormalNode> normal("newNormalMode");
    te.Frames(1);
    normal.page->Select();
    auto cards = normal.Cards();
    ASSERT_FALSE(cards.empty());
    // Checked straight after Select(), so the cards have their page without waiting for a frame.
    for (Card* card : cards) EXPECT_EQ(card->page, normal.page);
    // The template keeps its null, which shows that the page is given to the made cells and not
    // written into the object they are copied from.
    EXPECT_EQ(normal.cellTemplate->GetComponent<Card>()->page, nullptr);
}

TEST(ListPages, AHandlerSubscribedAfterThePageSeesTheFilledList) {
    testing_support::TestEngine te;
    MetaDataConfig::GetInstance().Init();
    ListPage<Sticker::NormalNode> normal("newNormalMode");  // made before the menu, as in the scene
    // Neither -1 can come from a filled list, whose row count is positive and whose expected
    // position is 1. A handler that never ran would therefore fail both checks.
    int rowsSeen = -1;
    float position = -1;
    Sticker::Events::SHOWNORMAL().Add([&] {
        rowsSeen = static_cast<int>(normal.node->_tableViewData.size());
        // The list is named by its word "normal" and the level by its mode id "main" and number 1,
        // so the row is found by level and not assumed to be the first.
        const int index = MetaDataConfig::GetInstance().GetMetaDataIndexByModeAndLevelNumber("normal", "main", 1);
        // A normalized scroll position of 1 is the top of the list and 0 the bottom. It is worked
        // out inside the event, so the table must already know its rows at this point.
        position = normal.node->GetNormalizedY(index);
    });
    te.Frames(1);
    normal.page->Select();
    EXPECT_EQ(rowsSeen, MetaDataConfig::GetInstance().GetMetaDataCountByMode("normal"));
    EXPECT_FLOAT_EQ(position, 1) << "a fresh Normal list opens on its first row";
}

}  // namespace
