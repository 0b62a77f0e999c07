// The shipped "Scenes/Menu.json": it reads cleanly with the menus' types, its list pages come
// first under the canvas (so they subscribe before anything made after them), and selecting the
// Normal page fills it with the shipped list.
#include <gtest/gtest.h>

#include "app/BootScene.h"
#include "app/MetaDataConfig.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "menus/MenuPage.h"
#include "menus/MenuTypes.h"
#include "menus/TableViewNode.h"
#include "support/TestEngine.h"

namespace {

TEST(MenuScene, ListPagesReadCleanlyAndComeBeforeTheRest) {
    testing_support::TestEngine te;
    Sticker::RegisterBootTypes();
    Sticker::RegisterMenuTypes();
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

}  // namespace
