// The rank screen of the shipped "Scenes/Menu.json" over a booted game: its tab buttons and the
// events between them and the world panel, the rows' places, medals, plain names and avatars, and
// the world ranking asked of the development server.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/Events.h"
#include "app/LevelMode.h"
#include "app/LoadingTestFixture.h"
#include "app/UserData.h"
#include "engine/device/Device.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "foundation/behaviours/TabController.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/ImageLoder.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/framework/TableView.h"
#include "foundation/kvt/KvtPopups.h"
#include "foundation/kvt/Level.h"
#include "menus/MenuSwitchUIForRank.h"
#include "menus/MenuTypes.h"
#include "menus/MessageUIController.h"
#include "menus/RankInWorld.h"
#include "menus/RankUIController.h"
#include "menus/RankWorldItem.h"
#include "play/GameController.h"
#include "screens/InGameUIController.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"
#include "support/DevServer.h"

namespace loading_test {
namespace {

using Sticker::RankWorldItem;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

class RankScreenTest : public BootRun {
protected:
    void SetUp() override {
        BootRun::SetUp();
        Sticker::RegisterMenuTypes();
        Sticker::GameController::RegisterTypes();  // the shines of the menu's dialogs
        Sticker::UI::InGameUIController::RegisterTypes();  // the daily reward page's overlay
    }
    // The game booted offline, then the rank screen made from the menu scene's root.
    void Open() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
        run.Seconds(6);
        ASSERT_TRUE(Loaded("Game"));
        auto& canvas = engine::GameObject::Create("UICanvas");  // where the message popup goes
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        const engine::GameObject* menu = engine::Resources::LoadTemplate("Scenes/Menu");
        ASSERT_NE(menu, nullptr);
        engine::Transform* root = menu->transform().Find("RankUI");
        ASSERT_NE(root, nullptr);
        screen = engine::Instantiate(root->gameObject()).GetComponent<Sticker::RankUIController>();
        ASSERT_NE(screen, nullptr);
        world = screen->worldRank.Get();
        ASSERT_NE(world, nullptr);
        for (const std::string& line : run.log().Texts()) EXPECT_EQ(line.find("Template "), std::string::npos) << line;
    }
    RankWorldItem& Row(engine::Transform* parent = nullptr) {
        engine::Transform* tmpl = world->transform().Find("Templates/Row");
        EXPECT_NE(tmpl, nullptr);
        auto& go = engine::Instantiate(tmpl->gameObject(), parent ? parent : &world->transform().parent()->transform(), false);
        return *go.GetComponent<RankWorldItem>();
    }
    // A square PNG of `side` pixels served at `path`.
    void Serve(test::DevServer& server, const std::string& path, int side) {
        const std::string file = run.dir().File("served.png");
        ASSERT_TRUE(engine::Texture::Create(side, side, {10, 200, 30, 255})->SavePng(file));
        std::ifstream in(file, std::ios::binary);
        engine::HttpRequest put;
        put.method = engine::HttpMethod::Put;
        put.url = server.BaseUrl() + "__dev/files/" + path;
        put.headers = {{"Content-Type", "image/png"}};
        put.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_EQ(test::DevServer::Fetch(put).status, 200);
    }
    static RankWorldItem::RankInfos Info(int rank, const std::string& name = "Ann", const std::string& avatar = "") {
        RankWorldItem::RankInfos info;
        info.rank = rank;
        info.userName = name;
        info.value = std::to_string(rank * 2);
        info.avatar = avatar;
        return info;
    }

    Sticker::RankUIController* screen = nullptr;
    Sticker::RankInWorld* world = nullptr;
};

// Every event of the rank screen, in order, as "EVENT argument".
struct Trace {
    std::vector<std::string> lines;
    Trace() {
        Listen(Sticker::Events::SWITCHRANK(), "SWITCHRANK");
        Listen(Sticker::Events::SHOWDATARANK(), "SHOWDATARANK");
        Listen(Sticker::Events::HIDEDATARANK(), "HIDEDATARANK");
    }
    ~Trace() {
        for (auto* e : {&Sticker::Events::SWITCHRANK(), &Sticker::Events::SHOWDATARANK(), &Sticker::Events::HIDEDATARANK()})
            e->RemoveAll(this);
    }
    void Listen(engine::Event<const std::string&>& event, std::string name) {
        event.Add([this, name](const std::string& arg) { lines.push_back(name + " " + arg); }, this);
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

TEST_F(RankScreenTest, TheFriendTabNamesItselfAndTheShownWorldPanelHides) {
    Open();
    EXPECT_EQ(screen->rankType, "WORLD");
    EXPECT_FALSE(world->gameObject().activeSelf()) << "hidden once made";
    EXPECT_EQ(screen->friendRankButton->name(), "FRIEND");
    EXPECT_EQ(screen->worldRankButton->name(), "WORLD");

    // The tabs in their controller, as the main menu initialises them.
    screen->friendRankButton->transform().parent()->gameObject().SetActive(true);
    auto* friendTab = screen->friendRankButton->GetComponent<Sticker::MenuSwitchUIForRank>();
    auto* worldTab = screen->worldRankButton->GetComponent<Sticker::MenuSwitchUIForRank>();
    ASSERT_TRUE(friendTab && worldTab);
    auto& tabs = engine::GameObject::Create("RankTabs").AddComponent<TabController>();
    tabs.tabPages = {{friendTab, {}}, {worldTab, {}}};
    friendTab->tabController = &tabs;
    worldTab->tabController = &tabs;
    friendTab->materialGreyLabel = std::make_shared<engine::Material>("grey");
    worldTab->materialGreyLabel = friendTab->materialGreyLabel;
    tabs.Initialize();
    for (auto* tab : {friendTab, worldTab}) {
        EXPECT_EQ(tab->currentState, Sticker::MenuButtonState::Deselected);
        EXPECT_EQ(tab->label->material, friendTab->materialGreyLabel);
    }

    Trace trace;
    Sticker::Events::SHOWRANK()();
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"SHOWDATARANK WORLD", "HIDEDATARANK FRIEND"}));
    EXPECT_TRUE(world->IsShown());
    EXPECT_FALSE(world->gameObject().activeSelf()) << "marking it shown shows nothing";
    world->gameObject().SetActive(true);  // whoever opens the screen shows the panel

    friendTab->button->onClick.Invoke();
    // The screen subscribed first, so it answers inside the raise.
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"SHOWDATARANK FRIEND", "HIDEDATARANK WORLD", "SWITCHRANK FRIEND"}));
    EXPECT_EQ(screen->rankType, "FRIEND");
    EXPECT_FALSE(world->gameObject().activeSelf());
    EXPECT_FALSE(world->IsShown());
    EXPECT_TRUE(run.log().Contains("Hide RankInWord"));
    EXPECT_EQ(friendTab->currentState, Sticker::MenuButtonState::Selected);
    EXPECT_NE(friendTab->label->material, friendTab->materialGreyLabel);
    EXPECT_EQ(worldTab->currentState, Sticker::MenuButtonState::Deselected);

    // The highlight slides from the world tab to the friend tab in 0.25 s.
    engine::Image& highlight = *friendTab->sharedImageBg;
    run.Frames(1);
    EXPECT_NE(highlight.transform().position().x, friendTab->transform().position().x);
    run.Seconds(0.3);
    EXPECT_NEAR(highlight.transform().position().x, friendTab->transform().position().x, 0.01f);
    EXPECT_NEAR(highlight.color.g, friendTab->colorDefaultBg.g, 0.01f);

    // The selected tab again, or its name again: nothing.
    friendTab->button->onClick.Invoke();
    Sticker::Events::SWITCHRANK()("FRIEND");
    EXPECT_EQ(trace.Take(), std::vector<std::string>{"SWITCHRANK FRIEND"});

    worldTab->button->onClick.Invoke();
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"SHOWDATARANK WORLD", "HIDEDATARANK FRIEND", "SWITCHRANK WORLD"}));
    EXPECT_EQ(screen->rankType, "WORLD");
    EXPECT_TRUE(world->IsShown());
    Sticker::Events::HIDERANK()();
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"HIDEDATARANK WORLD", "HIDEDATARANK FRIEND"}));
    EXPECT_FALSE(world->IsShown());
}

TEST_F(RankScreenTest, ARowShowsAMedalForTheFirstThreeAndItsPlaceOrOneHundredPlusOtherwise) {
    Open();
    RankWorldItem& row = Row();
    struct Case {
        int rank;
        const char* place;  // "" with a medal
    };
    // One row drawn again and again, as a recycled cell is.
    for (Case c : {Case{101, "100+"}, Case{3, ""}, Case{100, "100"}, Case{1, ""}, Case{-4, "100+"}, Case{0, "0"}, Case{2, ""}}) {
        SCOPED_TRACE(c.rank);
        row.SetData(std::any(Info(c.rank)), 7);
        EXPECT_EQ(row._rankNum->text, c.place);
        const bool medal = *c.place == '\0';
        EXPECT_EQ(row._rankPic->gameObject().activeSelf(), medal);
        if (medal) {
            engine::SpritePtr expected = engine::Sprite::Load("Rank/rank_0" + std::to_string(c.rank));
            ASSERT_NE(expected, nullptr);
            ASSERT_NE(row._rankPic->sprite, nullptr);
            EXPECT_EQ(row._rankPic->sprite->texture, expected->texture);
        }
        EXPECT_EQ(row._userGrade->text, std::to_string(c.rank * 2));
    }

    // Names and values from the server show as typed.
    RankWorldItem::RankInfos marked = Info(12, "<color=#FF0000><b>Zed</b></color>");
    marked.value = "<size=300>9</size>";
    row.SetData(std::any(marked), 0);
    EXPECT_EQ(row._userName->text, "<color=#FF0000><b>Zed</b></color>");
    EXPECT_EQ(row._userGrade->text, "<size=300>9</size>");
    for (const auto* label : {row._userName.Get(), row._userGrade.Get(), row._rankNum.Get()}) EXPECT_FALSE(label->supportRichText);

    // Not a rank record: the row keeps its drawing; the player's row without one draws nothing.
    row.SetData(std::any(42), 1);
    EXPECT_FALSE(row.Data().has_value());
    EXPECT_EQ(row._userName->text, "<color=#FF0000><b>Zed</b></color>");
    row.SetDataMySelf(nullptr, 0);
    EXPECT_EQ(row._rankNum->text, "12");
}

// The world ranking from the development server (its date pinned): the list of the server's rows
// with the player's completed levels put in, the player's row, and "Message1" when it fails.
TEST_F(RankScreenTest, TheWorldRankingComesFromTheServerWithThePlayersCompletedLevels) {
    test::DevServer server;
    server.SetClock(1798761600000);  // 2027-01-01
    Open();
    TiravoFramework::FrameworkConfig::BaseUrl = server.BaseUrl();
    Kvt::Level::Complete(Sticker::LevelMode::Normal.id, 1, 3, 60);
    Kvt::Level::Complete(Sticker::LevelMode::Hard.id, 1, 3, 60);
    const int completed = Sticker::UserData::GetAllComplete();
    ASSERT_GT(completed, 0);
    Json list = Json::array();
    for (int i = 0; i < 4; ++i)
        list.push_back({{"value", std::to_string(completed + 3 - 2 * i)}, {"openId", "p" + std::to_string(i)}, {"userName", "P" + std::to_string(i)},
                        {"avatar", ""}, {"extendField", ""}, {"rank", i + 1}});
    server.Put("rank/36", Json{{"rankList", list}});

    world->gameObject().SetActive(true);
    world->StartRoutine(world->SetData());
    ASSERT_TRUE(run.StepUntil([&] { return world->_myRankInfo->gameObject().activeSelf(); }));
    const Json asked = server.Log(TiravoSDK::RankManager::kGetPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["query"]["paramId"], "36");

    // The player's count sorts between the second and the third; the last row drops out.
    ASSERT_EQ(world->_tableViewData.size(), 4u);
    const std::string me = TiravoSDK::TQ::SDK()->GetOpenId();
    EXPECT_EQ(world->_tableViewData[2].openId, me);
    EXPECT_EQ(world->_tableViewData[2].value, std::to_string(completed));
    run.Frames(2);
    const auto& cells = world->_tableView->ShownCells();
    ASSERT_GE(cells.size(), 4u);
    auto cell = [&](int i) { return cells.at(i)->gameObject().GetComponent<RankWorldItem>(); };
    EXPECT_EQ(cell(0)->_userName->text, "P0");
    EXPECT_TRUE(cell(0)->_rankPic->gameObject().activeSelf());
    EXPECT_EQ(cell(2)->_userGrade->text, std::to_string(completed));
    EXPECT_EQ(cell(3)->_userName->text, "P2");
    EXPECT_EQ(world->_myRankInfo->Data()->openId, me);
    EXPECT_FALSE(world->isGetFromWeb);

    // A failed ranking keeps the rows and says so.
    TiravoSDK::TQ::Rank().ClearCache();
    server.SetFault(Json{{"mode", "code"}, {"code", 500}, {"path", TiravoSDK::RankManager::kGetPath}});
    world->StartRoutine(world->SetData());
    ASSERT_TRUE(run.StepUntil([&] { return Kvt::MessagePopup::Instance() != nullptr; }));
    run.Frames(2);
    auto* message = dynamic_cast<Sticker::MessageUIController*>(Kvt::MessagePopup::Instance());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->info->text, TiravoFramework::LanguageManager::Instance().GetText("Message1"));
    EXPECT_NE(message->info->text, "Message1") << "the language files carry the key";
    EXPECT_TRUE(run.log().Contains("SetData:GetRankData Fail"));
    EXPECT_EQ(world->_tableViewData.size(), 4u);
    EXPECT_EQ(cell(0)->_userName->text, "P0");
}

// Avatars go through the image loader: fetched over loopback http (or https) only, cached under a
// hash of the address, and a row clears the loader's memory only when it started a fetch itself.
TEST_F(RankScreenTest, AvatarsAreFetchedOnlyFromTheWebAndOnlyRowsThatFetchedClearTheLoader) {
    test::DevServer server;
    Open();
    Serve(server, "faces/ann.png", 6);
    const std::string cacheDir = engine::Device::persistentDataPath() + "/Caches/Image";

    RankWorldItem& plain = Row();
    RankWorldItem& fetched = Row();
    const engine::TexturePtr placeholder = fetched._default;
    ASSERT_NE(placeholder, nullptr);
    plain.SetData(std::any(Info(5)), 0);
    const std::string annUrl = server.BaseUrl() + "faces/ann.png?token=..%2F..%2Fescape&name=evil.jpg";
    fetched.SetData(std::any(Info(6, "Ann", annUrl)), 1);
    EXPECT_EQ(fetched._userPic->texture, placeholder) << "the placeholder until it arrives";
    ASSERT_TRUE(run.StepUntil([&] { return fetched._userPic->texture != placeholder; }));
    EXPECT_EQ(fetched._userPic->texture->Width(), 6);
    auto& loader = TiravoFramework::HttpManager::Instance().GetImageLoder();
    EXPECT_FALSE(loader.MemoryCache().empty());
    ASSERT_TRUE(fs::is_directory(cacheDir));
    for (const auto& entry : fs::directory_iterator(cacheDir))
        EXPECT_TRUE(std::regex_match(entry.path().filename().string(), std::regex("[0-9a-f]{32}\\.png"))) << entry.path();

    // Addresses that are not https (plain http only to loopback) are never asked for.
    for (const char* address : {"http://example.com/faces/bob.png", "file:///etc/passwd", "ftp://127.0.0.1/x.png"}) {
        SCOPED_TRACE(address);
        RankWorldItem& row = Row();
        row.SetData(std::any(Info(7, "Bob", address)), 2);
        run.Frames(30);
        EXPECT_EQ(row._userPic->texture, placeholder);
        engine::DestroyImmediate(row.gameObject());
        loader.GetTexture(annUrl, TiravoFramework::ImageLoder::Callback{}, true, true);  // refill the memory
        ASSERT_TRUE(run.StepUntil([&] { return !loader.MemoryCache().empty(); }));
    }
    EXPECT_EQ(server.Log("faces/").size(), 1u) << "the one good avatar; the memory refills are served from the disk";
    EXPECT_EQ(std::distance(fs::directory_iterator(cacheDir), fs::directory_iterator{}), 1);

    // A row that never started an avatar routine leaves the memory alone.
    engine::DestroyImmediate(plain.gameObject());
    EXPECT_FALSE(loader.MemoryCache().empty());
    // One whose avatar arrived long ago clears it.
    run.Seconds(5);
    engine::DestroyImmediate(fetched.gameObject());
    EXPECT_TRUE(loader.MemoryCache().empty());
}

// A recycled row drops the avatar that was asked for its earlier player.
TEST_F(RankScreenTest, AnAvatarArrivingAfterTheRowWasRedrawnIsDropped) {
    test::DevServer server;
    Open();
    Serve(server, "faces/late.png", 4);

    RankWorldItem& row = Row();
    row.SetData(std::any(Info(8, "Cy", server.BaseUrl() + "faces/late.png")), 0);
    row.SetData(std::any(Info(9, "Di")), 0);
    auto& loader = TiravoFramework::HttpManager::Instance().GetImageLoder();
    ASSERT_TRUE(run.StepUntil([&] { return !loader.MemoryCache().empty(); }));
    run.Frames(2);
    EXPECT_EQ(row._userPic->texture, row._default);
    EXPECT_EQ(row._userName->text, "Di");
}

// The menu as it ships: the rank screen is there, subscribed, and shows nothing.
TEST_F(RankScreenTest, TheMenuHoldsTheRankScreenHiddenWithItsTabsInTheRankTabController) {
    Open();
    const engine::GameObject* menu = engine::Resources::LoadTemplate("Scenes/Menu");
    const engine::Transform* tabsObject = menu->transform().Find("UICanvas/MainMenu/RankTabs");
    ASSERT_NE(tabsObject, nullptr);
    const auto* tabs = tabsObject->gameObject().GetComponent<TabController>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->tabPages.size(), 2u);
    EXPECT_EQ(tabs->tabPages[0].tabIndicator->gameObject().name(), "FRIEND");
    EXPECT_EQ(tabs->tabPages[1].tabIndicator->gameObject().name(), "WORLD");
    const engine::Transform* canvas = screen->transform().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    for (int i = 0; i < canvas->childCount(); ++i)
        EXPECT_FALSE(canvas->GetChild(i).gameObject().activeSelf()) << canvas->GetChild(i).gameObject().name();
    EXPECT_NE(engine::Sprite::Load("Rank/avatar"), nullptr);
}

}  // namespace
}  // namespace loading_test
