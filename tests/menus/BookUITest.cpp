// The placed book cards of the tabbed menu, built from a small card template: nothing before the
// page is first selected, each mode's lock, the per-frame display, pictures only by download
// (one open request per name), and what each press does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppController.h"
#include "app/BootScene.h"
#include "app/DataUpLoading.h"
#include "app/LevelMode.h"
#include "app/LevelScreens.h"
#include "app/MetaFixture.h"
#include "app/UserData.h"
#include "app/meta/CollectionController.h"
#include "app/meta/HardModeController.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/Resources.h"
#include "foundation/kvt/Level.h"
#include "menus/BookUI.h"
#include "menus/BookUICell.h"
#include "menus/BookUICollection.h"
#include "menus/BookUIHardMode.h"
#include "menus/BookUIPremium.h"
#include "menus/BookUIVip.h"
#include "menus/HomePageMenuUI.h"
#include "menus/MenuPage.h"
#include "menus/MenuTypes.h"
#include "menus/NormalLevelUnlockerUI.h"
#include "menus/ReplayUIController.h"

namespace {

using nlohmann::ordered_json;
using Sticker::BookUI;
using Sticker::LevelMode;
using Sticker::UserData;

// Checks the menu's placed cards, which stay idle until their page is selected. Make builds a
// shelf with one page and one card from JSON, Select selects that page anew and runs a frame, and
// the test then reads what the card shows or presses it. The fake content supplies the download
// state and holds picture requests until a test answers them. Content, purchase hooks and saved
// progress are shared by all cards, so a test sets them before selecting the page and clears them
// between cases.
struct FakeContent : Sticker::CardContent {
    bool downloading = false, cached = false;
    int downloads = 0;
    std::vector<std::pair<std::string, PictureCallback>> pictures;
    bool IsDownloading(const LevelMode&, int) const override { return downloading; }
    bool IsCached(const LevelMode&, int) const override { return cached; }
    // Chosen just below 1: the label must read "99%", so the percentage is cut down and not
    // rounded up to 100 before the download is finished.
    float Progress(const LevelMode&, int) const override { return 0.999f; }
    void Download(const LevelMode&, int) override { ++downloads; }
    void DownloadPicture(const LevelMode&, const std::string& name, PictureCallback cb) override { pictures.emplace_back(name, std::move(cb)); }
};

struct KeyOffer : Sticker::KeypacksOfferPopupUI {
    // Stays -1 until the offer is shown, then holds the number of missing keys.
    int asked = -1;
    void Show(int price) override { asked = price; }
};

// Puts a RectTransform in front of the given components, so callers list only what is special
// about the node. The components are taken by value, and the caller's list stays unchanged.
ordered_json Node(const std::string& name, ordered_json components, ordered_json children = ordered_json::array()) {
    components.insert(components.begin(), ordered_json{{"type", "RectTransform"}});
    return {{"name", name}, {"components", components}, {"children", children}};
}
// The list is built with an explicit array call because a braced list with a single type entry
// could otherwise be read as a JSON object.
ordered_json Text(const std::string& name) { return Node(name, ordered_json::array({{{"type", "Text"}}})); }
ordered_json Image(const std::string& name) { return Node(name, ordered_json::array({{{"type", "Image"}}})); }

class BookUITest : public meta_test::MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        Sticker::RegisterBootTypes();
        Sticker::RegisterMenuTypes();
        content = std::make_shared<FakeContent>();
        BookUICell::RunHooks().content = content;
        UserData::AddNoAds(5, true, false);  // the advertisement gate pays at once with a no-ad card
        engine::GameObject::Create("App").AddComponent<Sticker::AppController>();
    }
    using BookUICell = Sticker::BookUICell;

    // A page with one card of `type` on the level data at `metadata`; extra fields go to the card.
    template <typename Card> Card& Make(const std::string& type, const std::string& metadata, ordered_json extra = ordered_json::object()) {
        // One field table serves all card types made here. The values are paths from the shelf to
        // the nodes built below, so renaming a node means changing its path here too.
        ordered_json card{{"type", type}, {"metadata", metadata}, {"menuPage", "Page"}, {"buttonSelect", "Card"},
                          {"thumbnail", "Card/Thumbnail"}, {"textTitle", "Card/Title"}, {"imageLock", "Card/Lock"},
                          {"imageLockOverlay", "Card/Overlay"}, {"panelProgress", "Card/Progress"},
                          {"panelProgressText", "Card/Progress/Text"}, {"panelProgressFill", "Card/Progress/Fill"},
                          {"complete", "Card/Complete"}, {"rectDownload", "Card/Download"},
                          {"textDownloadPreparing", "Card/Download/Preparing"}, {"textDownloadPercent", "Card/Download/Percent"},
                          {"sliderDownloadProgress", "Card/Download/Slider"}, {"textRequirement", "Card/Requirement"},
                          {"keyAmountText", "Card/Keys"}, {"progressBar", "Card/Bar"}, {"progressCollection", "Card/Bar"},
                          {"rectNotification", "Card/Notification"}, {"rectComingSoon", "Card/ComingSoon"}};
        // Entries given by a test replace those of the same name in the table.
        card.update(extra);
        // Sits on the same object as the card, which is how the unlocker test reaches it from the
        // card.
        ordered_json unlocker{{"type", "Sticker.NormalLevelUnlockerUI"}, {"buttonUnlock", "Card/Unlock"}};
        ordered_json bar{{"type", "Sticker.ProgressBarUI"}, {"textCurrent", "Card/Bar/Current"}, {"textTarget", "Card/Bar/Target"}};
        ordered_json json = Node(
            "Shelf", ordered_json::array(),
            {Node("Page", {{{"type", "CanvasGroup"}}, {{"type", "Sticker.MenuPage"}}}),
             Node("Card", {{{"type", "Image"}}, {{"type", "Button"}}, card, unlocker},
                  {Image("Thumbnail"), Text("Title"), Image("Lock"), Image("Overlay"),
                   Node("Progress", ordered_json::array(), {Text("Text"), Image("Fill")}), Image("Complete"),
                   Node("Download", ordered_json::array(),
                        {Text("Preparing"), Text("Percent"), Node("Slider", {{{"type", "Slider"}}})}),
                   Text("Requirement"), Text("Keys"), Node("Bar", {bar}, {Text("Current"), Text("Target")}),
                   Image("Notification"), Image("ComingSoon"), Node("Unlock", {{{"type", "Image"}}, {{"type", "Button"}}})})});
        // Numbers the templates, Tests/Shelf1, Tests/Shelf2 and so on, so a test can build several
        // cards without one registration meeting another.
        const std::string path = "Tests/Shelf" + std::to_string(++made);
        engine::Resources::RegisterTemplate(path, engine::Resources::ReadTemplate(json, path));
        engine::GameObject& shelf = engine::Instantiate(*engine::Resources::LoadTemplate(path));
        // Now points at the newest shelf's page. Select therefore reaches only the card made last;
        // cards from earlier calls get no further selection.
        page = shelf.transform().Find("Page")->gameObject().GetComponent<Sticker::MenuPage>();
        Card* result = shelf.transform().Find("Card")->gameObject().GetComponent<Card>();
        EXPECT_NE(result, nullptr);
        return *result;
    }
    BookUI& Normal(int level) { return Make<BookUI>("Sticker.BookUI", "Metadata/Normals/level_" + std::to_string(level)); }
    // The page selected anew (each selection re-runs the cards' checks).
    void Select() {
        // Deselecting first makes this a fresh selection even if the page is already the selected
        // one.
        page->Deselect();
        page->Select();
        app.Frames(1);
    }
    // Removes the whole shelf, page included. The page pointer still refers to it afterwards, so
    // another card must be made before the next Select.
    void Drop(BookUI& card) {
        engine::Destroy(card.transform().parent()->gameObject());  // the shelf
        app.Frames(1);
    }
    static bool Shown(const engine::GameObject* go) { return go && go->activeSelf(); }
    // Looks at the object that carries the component, so an image or text can be passed directly.
    // Null counts as hidden.
    static bool Shown(const engine::Component* c) { return c && c->gameObject().activeSelf(); }
    // Saves stickers 0 to stickers - 1 as placed but does not score the level. One sticker is
    // enough to make a vip level count as started.
    static void Place(const LevelMode& mode, int level, int stickers) {
        std::vector<int> placed(static_cast<std::size_t>(stickers));
        for (std::size_t i = 0; i < placed.size(); ++i) placed[i] = static_cast<int>(i);
        UserData::SaveLevel(mode, level, placed, {}, 0);
    }
    // Places the full set and also scores the level, so the card is complete and the level after
    // it can open.
    static void Complete(const LevelMode& mode, int level) {
        Place(mode, level, mode.LoadMetadata(level)->stickerCount);
        Kvt::Level::Complete(mode.id, level, 1, 1);
    }

    std::shared_ptr<FakeContent> content;
    // Null until the first Make.
    Sticker::MenuPage* page = nullptr;
    int made = 0;
};

TEST_F(BookUITest, ANormalCardWaitsForThePreviousLevelAndAfterAnAdvertisementOpenedOneForBoth) {
    struct Case {
        const char* what;
        int level;
        std::vector<int> scored;
        bool locked;
    };
    // Level 4 is marked as opened by an advertisement in every case, so level 5 needs the scores
    // of both 3 and 4. The last row shows that nothing earlier is asked for: 1 and 2 are unscored
    // and the card still opens.
    const Case cases[] = {
        {"level 1, nothing scored", 1, {}, false},
        {"level 2, level 1 unscored", 2, {}, true},
        {"level 2 after level 1", 2, {1}, false},
        {"level 5, advertisement-opened 4 unscored", 5, {1, 2, 3}, true},
        {"level 5, 4 scored but 3 not", 5, {1, 2, 4}, true},
        {"level 5, 3 and 4 scored", 5, {3, 4}, false},
    };
    auto& unlocker = engine::GameObject::Create("Unlocker").AddComponent<Sticker::NormalLevelsUnlocker>();
    unlocker.normalLevelsUnlockableData.push_back({LevelMode::Normal.LoadMetadata(4)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vemo::SecurePrefs::ClearForLevelState("main");
        // Set again after the wipe, so the mark holds in each case even if it is kept with the
        // level state.
        unlocker.normalLevelsUnlockableData.back().SetIsUnlockedViaRV(true);
        for (int level : c.scored) Kvt::Level::Complete("main", level, 1, 1);
        BookUI& card = Normal(c.level);
        Select();
        EXPECT_EQ(card.IsLocked, c.locked);
        EXPECT_EQ(Shown(card.imageLock.Get()), c.locked);
        // Holds for open and locked cards alike, as the fake content is neither cached nor
        // downloading.
        EXPECT_EQ(card.buttonSelect->interactable(), false) << "content not there yet";
    }
    // The menu's unlock pass opens the advertisement-opened level's own card (index level - 1).
    Vemo::SecurePrefs::ClearForLevelState("main");
    BookUI& four = Normal(4);
    Select();
    ASSERT_TRUE(four.IsLocked);
    // The card for level 4 sits at index 3. The null entries stand for levels without a placed
    // card and have to be passed over.
    unlocker.SetupNormalLevelsUnlockerUI(std::vector<BookUI*>{nullptr, nullptr, nullptr, &four});
    EXPECT_FALSE(four.IsLocked);
    EXPECT_FALSE(Shown(four.imageLock.Get()));
}

TEST_F(BookUITest, ACardDoesNothingBeforeItsPageIsSelectedAndItsBaseBodyRunsOnce) {
    BookUI& card = Normal(2);
    // Five frames without a selection: no content or picture request goes out, and the title is
    // not filled in.
    app.Frames(5);
    EXPECT_FALSE(card.IsInitialized());
    EXPECT_EQ(content->downloads, 0);
    EXPECT_TRUE(content->pictures.empty());
    EXPECT_EQ(card.textTitle->text, "");
    Select();
    ASSERT_TRUE(card.IsInitialized());
    ASSERT_TRUE(card.IsLocked);
    EXPECT_NE(card.textTitle->text, "");
    // Later selections leave the Normal lock and the title as the first one set them.
    Kvt::Level::Complete("main", 1, 1, 1);
    card.textTitle->text = "kept";
    // Level 2 could open now that level 1 is scored, but this card took its lock from the first
    // selection and keeps it.
    Select();
    EXPECT_TRUE(card.IsLocked);
    EXPECT_EQ(card.textTitle->text, "kept");

    // A mode's own lock check runs again on every selection.
    auto& premium = Make<Sticker::BookUIPremium>("Sticker.BookUIPremium", "Metadata/Premiums/level_1");
    Select();
    ASSERT_TRUE(premium.IsLocked);
    UserData::UnlockPremiumLevel(1);
    premium.textTitle->text = "kept";
    // The marker title shows that the base body did not run again, while the purchase made since
    // the last selection was noticed by the lock check.
    Select();
    EXPECT_FALSE(premium.IsLocked);
    EXPECT_EQ(premium.textTitle->text, "kept");
}

TEST_F(BookUITest, TheFrameShowsOverlayButtonLabelsAndDownloadByTheContentsState) {
    struct Case {
        const char* what;
        bool complete, downloading, cached;
        bool overlay, button, completeLabel, progress, download;
    };
    // Downloading outranks everything else: in the last row the level is complete and cached, yet
    // the overlay is up and the button dead. Unlike the cards of the list, a placed card shows its
    // download panel already while the content is merely missing.
    const Case cases[] = {
        {"missing", false, false, false, true, false, false, false, true},
        {"downloading", false, true, false, true, false, false, false, true},
        {"cached", false, false, true, false, true, false, true, false},
        {"cached and complete", true, false, true, false, true, true, false, false},
        {"complete, still downloading", true, true, true, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData::ResetLevel(LevelMode::Normal, 1);
        if (c.complete) Complete(LevelMode::Normal, 1);
        content->downloading = c.downloading;
        content->cached = c.cached;
        // Reset for every case, because the fake counts the requests of all cards together.
        content->downloads = 0;
        BookUI& card = Normal(1);
        Select();
        // With the frame inside Select this makes three, so a card that asks on every frame has
        // made more than two requests by the check below.
        app.Frames(2);
        EXPECT_EQ(Shown(card.imageLockOverlay.Get()), c.overlay);
        EXPECT_EQ(card.buttonSelect->interactable(), c.button);
        EXPECT_EQ(Shown(card.complete.Get()), c.completeLabel);
        EXPECT_EQ(Shown(card.panelProgress.Get()), c.progress);
        EXPECT_EQ(Shown(card.rectDownload.Get()), c.download);
        if (c.download) {
            EXPECT_EQ(card.textDownloadPercent->text, "99%");
        }
        // Missing content is asked for on every frame.
        EXPECT_EQ(content->downloads > 2, !c.downloading && !c.cached);
        // A card left over from the missing-content case would go on asking and spoil the next
        // case's count.
        Drop(card);
    }
    // A locked card asks for nothing and shows neither progress.
    content->downloading = content->cached = false;
    content->downloads = 0;
    // Level 2 was never scored, so level 3 stays locked and its missing content is not requested.
    BookUI& locked = Normal(3);
    Select();
    app.Frames(3);
    ASSERT_TRUE(locked.IsLocked);
    EXPECT_EQ(content->downloads, 0);
    EXPECT_TRUE(Shown(locked.imageLockOverlay.Get()));
    EXPECT_FALSE(Shown(locked.rectDownload.Get()));
    EXPECT_FALSE(Shown(locked.panelProgress.Get()));
    EXPECT_FALSE(locked.buttonSelect->interactable());
}

TEST_F(BookUITest, PicturesComeOnlyByDownloadWithOneOpenRequestPerName) {
    // Normal 1's white picture ships with the app; the card still downloads it.
    const auto level1 = LevelMode::Normal.LoadMetadata(1);
    // Cached content keeps the card from asking for the level itself, which leaves the picture as
    // the only thing to wait for.
    content->cached = true;
    BookUI& card = Normal(1);
    Select();
    app.Frames(10);
    // Eleven frames pass, yet there is one request: while it is unanswered, the card does not ask
    // for the same name again.
    ASSERT_EQ(content->pictures.size(), 1u);
    EXPECT_EQ(content->pictures[0].first, level1->thumbnailWhiteName);
    EXPECT_EQ(card.thumbnail->sprite, nullptr);
    // A failed answer lets the card ask again.
    content->pictures[0].second(nullptr);
    app.Frames(3);
    // The empty answer closed the first request, so the next frame could send a second. That one
    // is open now, which is why three frames add only one.
    ASSERT_EQ(content->pictures.size(), 2u);
    const auto sprite = engine::Sprite::Load("cardUIs/" + level1->thumbnailWhiteName);
    content->pictures[1].second(sprite);
    EXPECT_EQ(card.thumbnail->sprite, sprite);
    EXPECT_EQ(card.ShownThumbnailName(), level1->thumbnailWhiteName);
    app.Frames(3);
    // Once the picture is shown, the requests stop.
    EXPECT_EQ(content->pictures.size(), 2u);

    // Completeness is the progress loaded at creation: placing later changes nothing.
    Complete(LevelMode::Normal, 2);
    // Opens level 2, whose card is made next. The score of level 1 is what its lock looks at.
    Kvt::Level::Complete("main", 1, 1, 1);
    BookUI& done = Normal(2);
    // The stickers are taken away after the card was made. It still counts as complete and asks
    // for the coloured picture, because it goes by what it loaded then.
    UserData::ResetLevel(LevelMode::Normal, 2);
    Select();
    EXPECT_TRUE(done.IsComplete());
    EXPECT_EQ(content->pictures.back().first, LevelMode::Normal.LoadMetadata(2)->thumbnailColoredName);
}

TEST_F(BookUITest, AVipCardOpensAfterOneAdvertisementOrWithAPlacedSticker) {
    auto& vip = Make<Sticker::BookUIVip>("Sticker.BookUIVip", "Metadata/Vips/level_1");
    // A placed vip card asks for a single view, where the list's card for the same level asks for
    // three.
    EXPECT_EQ(vip.minRvCount, 1);
    Select();
    ASSERT_TRUE(vip.IsLocked);
    EXPECT_TRUE(Shown(vip.progressBar.Get()));
    EXPECT_EQ(vip.progressBar->textCurrent->text, "0");
    EXPECT_EQ(vip.progressBar->textTarget->text, "1");
    // The button stays alive on this locked card even though its content is not cached; otherwise
    // the view could never be started.
    EXPECT_TRUE(vip.buttonSelect->interactable()) << "the advertisement is the press";
    const std::int64_t noAds = UserData::NoAds();
    vip.ButtonSelect_OnClick();
    // The press used up one no-ad card in place of a video, and the view counted and opened the
    // level within the same call.
    EXPECT_EQ(UserData::NoAds(), noAds - 1);
    EXPECT_EQ(UserData::GetVipWatchRvCount(1), 1);
    EXPECT_FALSE(vip.IsLocked);
    EXPECT_FALSE(Shown(vip.progressBar.Get()));
    EXPECT_FALSE(Shown(vip.imageLock.Get()));

    // Open: the press starts the level itself, with no energy spent.
    Kvt::Level::Select("main", 1);
    // The selection was put on a Normal level just before, so the checks below can tell that this
    // press moved it to the vip level.
    vip.ButtonSelect_OnClick();
    EXPECT_EQ(Kvt::Level::SelectedType(), "vip");
    EXPECT_EQ(Kvt::Level::GetSelected("vip"), 1);
    EXPECT_EQ(Sticker::NormalModePageMenuUI::LastOpenedLevelModeId(), "vip");

    // A started vip level is open with no view at all.
    Vemo::SecurePrefs::Clear();
    // Everything saved was wiped, the view counted above included, so the one sticker placed here
    // is the only reason for the next card to be open.
    Place(LevelMode::Vip, 1, 1);
    auto& started = Make<Sticker::BookUIVip>("Sticker.BookUIVip", "Metadata/Vips/level_1");
    Select();
    EXPECT_FALSE(started.IsLocked);
    EXPECT_FALSE(Shown(started.progressBar.Get()));
}

TEST_F(BookUITest, APremiumCardWithTooFewKeysOffersTheShortfallAndBuysWithoutAnAnalyticsContext) {
    auto& offer = engine::GameObject::Create("Offer").AddComponent<KeyOffer>();
    std::function<void()> purchase;
    std::string label;
    int hidden = 0;
    BookUICell::RunHooks().premiumConfirmation = [&](const std::string&, const std::string& info, const std::string& text, std::function<void()> buy) {
        EXPECT_EQ(info, "PremiumConfirmationInfo");
        label = text;
        // Keeps the action, so the same purchase can be tried once with too few keys and again
        // after the purse is filled.
        purchase = std::move(buy);
    };
    BookUICell::RunHooks().hidePremiumConfirmation = [&] { ++hidden; };
    auto& card = Make<Sticker::BookUIPremium>("Sticker.BookUIPremium", "Metadata/Premiums/level_1");
    Select();
    const int price = card.metadata->keyUnlockPrice;
    ASSERT_GT(price, 10);
    ASSERT_TRUE(card.IsLocked);
    EXPECT_EQ(card.keyAmountText->text, std::to_string(price) + " <sprite=0/>");
    EXPECT_TRUE(card.buttonSelect->interactable()) << "the purchase is the press";
    UserData::ConsumeKeys(UserData::Keys(), true, false);
    // Leaves the player exactly 10 keys short, which is the number the offer must be given.
    UserData::AddKeys(price - 10, true, false);
    card.ButtonSelect_OnClick();
    EXPECT_EQ(label, std::to_string(price) + " <size=93%><sprite=0/>");
    ASSERT_TRUE(purchase);
    purchase();
    EXPECT_EQ(offer.asked, 10);
    EXPECT_TRUE(card.IsLocked);
    EXPECT_FALSE(UserData::IsPremiumLevelUnlocked(1));
    // A refused purchase takes nothing: the keys are as they were before.
    EXPECT_EQ(UserData::Keys(), price - 10);
    EXPECT_EQ(hidden, 0) << "the confirmation stays open";

    UserData::AddKeys(10, true, false);
    // Starts as true, so the false expected afterwards proves both that the listener ran and that
    // no context was set while the keys were spent.
    bool contextWhileSpending = true;
    UserData::onKeysReduced().Add([&] { contextWhileSpending = Sticker::DataUpLoading::GetInstance().IsSet(); }, this);
    purchase();
    // The listener writes to a local variable, so it is taken off again before that variable goes
    // out of scope.
    UserData::onKeysReduced().RemoveAll(this);
    EXPECT_FALSE(contextWhileSpending);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(UserData::Keys(), 0);
    EXPECT_FALSE(card.IsLocked);
    EXPECT_TRUE(Shown(card.imageLock.Get())) << "refreshed a frame later";
    app.Frames(1);
    EXPECT_FALSE(Shown(card.imageLock.Get()));
    // Open: the press goes to the menu through onSelect.
    int selected = 0;
    // The card is open now, so the press no longer asks for a purchase but passes its level number
    // to whoever listens.
    card.onSelect.AddListener([&](int level) { selected = level; });
    card.ButtonSelect_OnClick();
    EXPECT_EQ(selected, 1);
}

TEST_F(BookUITest, HardAndCollectionCardsKeepTheirModesLocks) {
    auto& hard = engine::GameObject::Create("Hard").AddComponent<Sticker::HardModeController>();
    engine::GameObject::Create("Collections").AddComponent<Sticker::CollectionController>();
    app.Frames(2);
    // No span has been set yet, so even the first Hard level is locked and shows its requirement
    // text.
    auto& hardCard = Make<Sticker::BookUIHardMode>("Sticker.BookUIHardMode", "Metadata/Hards/level_1");
    Select();
    EXPECT_TRUE(hardCard.IsLocked);
    EXPECT_TRUE(Shown(hardCard.textRequirement.Get()));
    EXPECT_TRUE(Shown(hardCard.imageLockOverlay.Get()));
    hard.SetSpanIndex(1);
    // Setting the span alone is not what the test relies on: the page is selected again so that
    // the card repeats its lock check.
    Select();
    EXPECT_FALSE(hardCard.IsLocked);
    EXPECT_FALSE(Shown(hardCard.textRequirement.Get()));
    hardCard.ButtonSelect_OnClick();
    EXPECT_EQ(Kvt::Level::SelectedType(), "hard");
    EXPECT_EQ(Kvt::Level::GetSelected("hard"), 1);
    auto& replay = engine::GameObject::Create("Replay").AddComponent<Sticker::ReplayUIController>();
    // The level is completed after its card was made, and the press still opens the replay window,
    // so the press goes by the saved state of that moment.
    Complete(LevelMode::Hard, 1);
    hardCard.ButtonSelect_OnClick();
    EXPECT_EQ(replay.ShownMode(), &LevelMode::Hard);

    // A collection opens once its whole set is collected; the first sight of it is noticed once.
    auto& set = Make<Sticker::BookUICollection>("Sticker.BookUICollection", "Metadata/Collections/level_1");
    Select();
    EXPECT_TRUE(set.IsLocked);
    EXPECT_FALSE(Shown(set.rectNotification.Get()));
    std::vector<std::shared_ptr<const Sticker::LevelMetadata>> normals;
    // Scores the five Normal levels that make up the set. The controller is then given their
    // metadata, and the page is selected again for the card to see the result.
    for (int level = 1; level <= 5; ++level) {
        Kvt::Level::Complete("main", level, 1, 1);
        normals.push_back(LevelMode::Normal.LoadMetadata(level));
    }
    Sticker::CollectionController::Instance()->SetupCollections(normals);
    Select();
    EXPECT_FALSE(set.IsLocked);
    EXPECT_TRUE(Shown(set.rectNotification.Get()));
    EXPECT_TRUE(UserData::HasNoticedCollectionBook(1));
    // A new card on a new shelf. The notice was saved by the first one, so this card is open but
    // carries no mark.
    auto& again = Make<Sticker::BookUICollection>("Sticker.BookUICollection", "Metadata/Collections/level_1");
    Select();
    EXPECT_FALSE(again.IsLocked);
    EXPECT_FALSE(Shown(again.rectNotification.Get()));
}

TEST_F(BookUITest, TheUnlockerButtonOpensItsCardForAnAdvertisementOnceGivenALevel) {
    auto& levels = engine::GameObject::Create("Unlocker").AddComponent<Sticker::NormalLevelsUnlocker>();
    levels.normalLevelsUnlockableData.push_back({LevelMode::Normal.LoadMetadata(3)});
    BookUI& card = Normal(3);
    Select();
    ASSERT_TRUE(card.IsLocked);
    auto& unlocker = *card.gameObject().GetComponent<Sticker::NormalLevelUnlockerUI>();
    // -1 means that no level has been assigned yet. A press in that state must neither open the
    // card nor cost a no-ad card.
    EXPECT_EQ(unlocker.levelNumber, -1);
    const std::int64_t noAds = UserData::NoAds();
    unlocker.buttonUnlock->onClick.Invoke();
    EXPECT_EQ(UserData::NoAds(), noAds) << "no level, no advertisement";
    EXPECT_TRUE(card.IsLocked);

    // Assigns the level and brings up the button. The next press pays one no-ad card, marks level
    // 3 as opened by an advertisement, opens the card and hides the button again.
    unlocker.InitializeUnlockerUI(3);
    EXPECT_TRUE(Shown(unlocker.buttonUnlock.Get()));
    unlocker.buttonUnlock->onClick.Invoke();
    EXPECT_EQ(UserData::NoAds(), noAds - 1);
    EXPECT_TRUE(levels.IsUnlockedViaRV(3));
    EXPECT_FALSE(card.IsLocked);
    EXPECT_FALSE(Shown(unlocker.buttonUnlock.Get()));
    // The plain card's press goes to the menu through onSelect.
    int selected = 0;
    card.onSelect.AddListener([&](int level) { selected = level; });
    // Goes through the button's own event and not the handler, so this also checks that the card
    // is connected to its button.
    card.buttonSelect->onClick.Invoke();
    EXPECT_EQ(selected, 3);
}

}  // namespace
