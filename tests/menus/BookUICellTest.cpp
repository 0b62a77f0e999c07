// The book cards, made from the shipped "Scenes/Menu" card template: the lock rule of each mode,
// the per-frame table of overlay, button, complete label and progress, the budget of download
// requests, the row guard on late pictures, and what a tap opens.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/LevelMode.h"
#include "app/LevelScreens.h"
#include "app/MetaDataConfig.h"
#include "app/UserData.h"
#include "app/energy/EnergyTime.h"
#include "app/meta/CollectionController.h"
#include "app/meta/HardModeController.h"
#include "app/BootScene.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "foundation/kvt/Level.h"
#include "app/MetaFixture.h"
#include "app/Glimmerfold_UserProfile.h"
#include "engine/Engine.h"
#include "menus/MainMenuUIControllerForTableView.h"
#include "menus/BookUICell.h"
#include "menus/CollectionSetUIController.h"
#include "menus/MainCardController.h"
#include "menus/MenuTypes.h"
#include "menus/ReplayUIController.h"

namespace {

using Sticker::BookUICell;
using Sticker::LevelMode;
using Sticker::UserData;

// The levels' remote content as a test sets it.
struct FakeContent : Sticker::CardContent {
    // Both flags answer for every mode and level alike, so a test that changes them changes what
    // all its living cards see on their next frame.
    bool downloading = false, cached = false;
    int downloads = 0, deletes = 0;
    // Requests are kept and not answered, so a test decides when a picture arrives, with what, and
    // in which order.
    std::vector<std::pair<std::string, PictureCallback>> pictures;
    bool IsDownloading(const LevelMode&, int) const override { return downloading; }
    bool IsCached(const LevelMode&, int) const override { return cached; }
    float Progress(const LevelMode&, int) const override { return 0.42f; }
    void Download(const LevelMode&, int) override { ++downloads; }
    void DownloadPicture(const LevelMode&, const std::string& name, PictureCallback cb) override { pictures.emplace_back(name, std::move(cb)); }
    void Delete(const LevelMode&, int) override { ++deletes; }
};

struct KeyOffer : Sticker::KeypacksOfferPopupUI {
    // Stays -1 until the offer is shown, then holds the number of keys it was asked to cover.
    int asked = -1;
    void Show(int price) override { asked = price; }
};

class BookUICellTest : public meta_test::MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        Sticker::RegisterBootTypes();
        // The component types are registered before a test loads the menu scene, whose template
        // names them.
        Sticker::RegisterMenuTypes();
        Sticker::MetaDataConfig::GetInstance().Init();
        content = std::make_shared<FakeContent>();
        // The hooks are shared by all cards, so the content must be in place before the first card
        // is made. The fixture keeps its own pointer to the same object to steer it.
        BookUICell::RunHooks().content = content;
        // The tap tests count from this: a started level leaves 4, and a press that starts nothing
        // leaves 5.
        Energy(5);
    }
    // A card from the scene's template, bound to that mode's level.
    BookUICell& Card(const LevelMode& mode, int level, int row = 0) {
        const engine::GameObject* scene = engine::Resources::LoadTemplate("Scenes/Menu");
        const engine::Transform* t = scene ? scene->transform().Find("UICanvas/Templates/BookUICell") : nullptr;
        EXPECT_NE(t, nullptr);
        engine::GameObject& go = engine::Instantiate(t->gameObject(), nullptr, false);
        // Switched on explicitly, so the copy does not depend on the active state the template has
        // in the scene.
        go.SetActive(true);
        BookUICell& card = *go.GetComponent<BookUICell>();
        // The row goes in with the data because the card compares it when a picture arrives late.
        // Tests bind the same level to another row to force a new binding.
        card.SetData(std::any(Sticker::MetaData(mode.id, mode.LoadMetadata(level))), row);
        return card;
    }
    static int Energy() { return Sticker::Glimmerfold_UserProfile::GetInstance().NowEnergyNum(); }
    static void Energy(int n) { Sticker::Glimmerfold_UserProfile::GetInstance().SetNowEnergyNum(n); }
    // A null object counts as hidden. Only the object's own flag is read, not whether its parents
    // are active.
    static bool Shown(const engine::GameObject* go) { return go && go->activeSelf(); }
    // Places every sticker, indices 0 to stickerCount - 1, and also scores the level. The lock
    // tests call Kvt::Level::Complete alone instead, since the score is what opens the next level.
    static void Complete(const LevelMode& mode, int level) {
        std::vector<int> all(static_cast<std::size_t>(mode.LoadMetadata(level)->stickerCount));
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
        UserData::SaveLevel(mode, level, all, {}, 0);
        Kvt::Level::Complete(mode.id, level, 1, 1);
    }

    std::shared_ptr<FakeContent> content;
};

TEST_F(BookUICellTest, EachModeDecidesItsLockByItsOwnRule) {
    struct Case {
        const char* what;
        const LevelMode* mode;
        int level;
        std::function<void()> setUp;
        bool locked;
    };
    // Makes the level count as opened by an advertisement. The unlocker object is named so that
    // the cleanup after each case can find it.
    auto unlockViaRv = [](int level) {
        auto& unlocker = engine::GameObject::Create("Unlocker").AddComponent<Sticker::NormalLevelsUnlocker>();
        unlocker.normalLevelsUnlockableData.push_back({LevelMode::Normal.LoadMetadata(level)});
        unlocker.normalLevelsUnlockableData.back().SetIsUnlockedViaRV(true);
    };
    auto hardSpans = [](int spans) { engine::GameObject::Create("Hard").AddComponent<Sticker::HardModeController>().SetSpanIndex(spans); };
    // The Normal 3 rows differ in how level 2 was opened. Opened by an advertisement, it no longer
    // vouches for level 1, so both must be scored; opened the usual way, the score of level 2 is
    // enough. The vip rows show the two ways in: three views, or one placed sticker without a
    // view.
    const Case cases[] = {
        {"Normal 1 is never locked", &LevelMode::Normal, 1, [] {}, false},
        {"Normal 2 waits for level 1", &LevelMode::Normal, 2, [] {}, true},
        {"Normal 2 after level 1", &LevelMode::Normal, 2, [] { Kvt::Level::Complete("main", 1, 1, 1); }, false},
        {"after an advertisement-opened level 2, level 1 undone", &LevelMode::Normal, 3,
         [&] { unlockViaRv(2); Kvt::Level::Complete("main", 2, 1, 1); }, true},
        {"after an advertisement-opened level 2, both done", &LevelMode::Normal, 3,
         [&] { unlockViaRv(2); Kvt::Level::Complete("main", 1, 1, 1); Kvt::Level::Complete("main", 2, 1, 1); }, false},
        {"without the advertisement, level 2 done is enough", &LevelMode::Normal, 3, [] { Kvt::Level::Complete("main", 2, 1, 1); }, false},
        {"vip 1 after 2 of 3 views", &LevelMode::Vip, 1, [] { UserData::IncreaseVipWatchRvCount(1); UserData::IncreaseVipWatchRvCount(1); }, true},
        {"vip 1 after the third view", &LevelMode::Vip, 1, [] { for (int i = 0; i < 3; ++i) UserData::IncreaseVipWatchRvCount(1); }, false},
        {"vip 1 with a placed sticker and no view", &LevelMode::Vip, 1, [] { UserData::SaveLevel(LevelMode::Vip, 1, {0}, {}, 0); }, false},
        {"premium 1 not bought", &LevelMode::Premium, 1, [] {}, true},
        {"premium 1 bought", &LevelMode::Premium, 1, [] { UserData::UnlockPremiumLevel(1); }, false},
        {"Hard 1 with one span", &LevelMode::Hard, 1, [&] { hardSpans(1); }, false},
        {"Hard without a span", &LevelMode::Hard, 1, [&] { hardSpans(0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Saved state outlives a case, so it is wiped before the next one sets up. Otherwise the
        // three views of one vip row would still be there for the row that expects the level to
        // open by a placed sticker alone.
        Vemo::SecurePrefs::Clear();
        for (const LevelMode* mode : LevelMode::All) {
            Vemo::SecurePrefs::ClearForLevelState(mode->id);
            Vemo::SecurePrefs::ClearForLevelProgress(mode->id);
        }
        c.setUp();
        // Gives the controllers made by the case a frame to start before the card is bound and
        // checks its lock.
        app.Frames(1);
        BookUICell& card = Card(*c.mode, c.level);
        EXPECT_EQ(card.IsLocked, c.locked);
        // The lock and background images are parallel arrays with one slot per mode: 0 for Normal,
        // 1 for Vip, 2 for Premium and 4 for Hard. No case here uses slot 3.
        const int index = c.mode == &LevelMode::Vip ? 1 : c.mode == &LevelMode::Premium ? 2 : c.mode == &LevelMode::Hard ? 4 : 0;
        EXPECT_EQ(card.imageLock[static_cast<std::size_t>(index)]->gameObject().activeSelf(), c.locked);
        EXPECT_TRUE(card.background[static_cast<std::size_t>(index)]->gameObject().activeSelf());
        // Normal cards are left out because their overlay also follows the download state, as the
        // frame table further down shows.
        if (c.mode != &LevelMode::Normal) EXPECT_EQ(Shown(card.imageLockOverlay.Get()), c.locked);
        engine::Destroy(card.gameObject());
        // The loop searches by name until nothing is found, so the objects have to go at once. A
        // controller left over would take part in the next case's lock check.
        for (const char* name : {"Unlocker", "Hard"})
            while (engine::GameObject* go = engine::GameObject::Find(name)) engine::DestroyImmediate(*go);
    }
}

TEST_F(BookUICellTest, VipViewsAndVipLevelsPastTheListNeedTheLastCount) {
    // Two of the three views level 1 needs, so the card is still locked and its bar reads 2 of 3.
    for (int i = 0; i < 2; ++i) UserData::IncreaseVipWatchRvCount(1);
    BookUICell& card = Card(LevelMode::Vip, 1);
    ASSERT_TRUE(card.IsLocked);
    ASSERT_TRUE(Shown(&card.progressBar->gameObject()));
    EXPECT_EQ(card.progressBar->textCurrent->text, "2");
    EXPECT_EQ(card.progressBar->textTarget->text, "3");
    // The third view through the advertisement gate (no video service here: a no-ad card pays).
    engine::GameObject::Create("App").AddComponent<Sticker::AppController>();
    // The card that pays must be there before the press. The press then counts the third view and
    // opens the level without a frame in between.
    UserData::AddNoAds(1, true, false);
    card.ButtonSelect_OnClick();
    EXPECT_FALSE(card.IsLocked);
    EXPECT_FALSE(Shown(&card.progressBar->gameObject()));
    // Levels after the fifth need five views, not whatever lies past the list.
    for (int level : {5, 6, 40}) EXPECT_EQ(card.RequiredVipViews(level), 5) << level;
    EXPECT_EQ(card.RequiredVipViews(2), 3);
}

TEST_F(BookUICellTest, HardTextNamesTheNormalLevelOfTheSpanOrStaysEmpty) {
    auto& hard = engine::GameObject::Create("Hard").AddComponent<Sticker::HardModeController>();
    hard.SetSpanIndex(1);
    app.Frames(1);
    // Hard 11 needs Normal 20, which our sample chapter does not have.
    BookUICell& card = Card(LevelMode::Hard, 1);
    // Binds a copy of level 1's data with the number changed to 11, so the shared metadata stays
    // as loaded. One span opens Hard 1 to 10, which leaves 11 as the first locked level.
    card.SetData(&LevelMode::Hard, [] {
        auto m = std::make_shared<Sticker::LevelMetadata>(*LevelMode::Hard.LoadMetadata(1));
        m->levelNumber = 11;
        return std::shared_ptr<const Sticker::LevelMetadata>(m);
    }());
    EXPECT_TRUE(card.IsLocked) << "ten Hard levels open per span";
    EXPECT_TRUE(Shown(&card.textRequirement->gameObject()));
    EXPECT_TRUE(app.log().Contains("no Normal level 20 opens Hard level 11"));
    // With no level number to fill in, the raw placeholder must not reach the player.
    EXPECT_EQ(card.textRequirement->text.find("{0}"), std::string::npos);
}

TEST_F(BookUICellTest, ACompletedCollectionIsMarkedOnce) {
    auto& collections = engine::GameObject::Create("Collections").AddComponent<Sticker::CollectionController>();
    app.Frames(2);
    // A collectible is collected once its Normal level is completed.
    std::vector<std::shared_ptr<const Sticker::LevelMetadata>> normals;
    for (int level = 1; level <= 5; ++level) {
        Kvt::Level::Complete("main", level, 1, 1);
        normals.push_back(LevelMode::Normal.LoadMetadata(level));
    }
    // The set is judged from the Normal levels handed over here. Levels 1 to 5 are all scored,
    // which is enough to complete collection 1.
    collections.SetupCollections(normals);
    ASSERT_TRUE(collections.IsCompleted(1));
    BookUICell& first = Card(LevelMode::Collection, 1);
    EXPECT_FALSE(first.IsLocked);
    EXPECT_TRUE(Shown(first.rectNotification.Get()));
    EXPECT_TRUE(UserData::HasNoticedCollectionBook(1));
    // A second card for the same level finds the notice already saved by the first, so it shows no
    // mark even though it is a new object on another row.
    BookUICell& again = Card(LevelMode::Collection, 1, 1);
    EXPECT_FALSE(Shown(again.rectNotification.Get())) << "marked the first time only";
}

TEST_F(BookUICellTest, TheFrameShowsOverlayButtonCompleteAndProgressByTheLevelsState) {
    // The first three flags are the state the test sets up, the remaining five are what the card
    // must show for it.
    struct Case {
        const char* what;
        const LevelMode* mode;
        bool complete, downloading, cached;
        bool overlay, button, completeLabel, progress, downloadPanel;
    };
    // A running download outranks completion on a Normal card: the overlay returns, the button
    // goes dead and the complete label is hidden. Hard cards keep their overlay off and their
    // button alive during a download, but still show the download panel.
    const Case cases[] = {
        {"missing content", &LevelMode::Normal, false, false, false, true, false, false, false, false},
        {"downloading", &LevelMode::Normal, false, true, false, true, false, false, false, true},
        {"cached", &LevelMode::Normal, false, false, true, false, true, false, true, false},
        {"complete", &LevelMode::Normal, true, false, false, false, true, true, false, false},
        {"complete while downloading", &LevelMode::Normal, true, true, false, true, false, false, false, true},
        {"Hard, whatever the download", &LevelMode::Hard, false, true, false, false, true, false, true, true},
        {"Hard complete", &LevelMode::Hard, true, false, false, false, true, true, false, false},
    };
    // One span opens Hard 2, and the scored level 1 on the next line opens Normal 2, so no case is
    // stopped by a lock.
    engine::GameObject::Create("Hard").AddComponent<Sticker::HardModeController>().SetSpanIndex(1);
    Kvt::Level::Complete("main", 1, 1, 1);
    app.Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the placed stickers of the case before, so a complete row does not make the
        // following one complete as well.
        UserData::ResetLevel(*c.mode, 2);
        if (c.complete) Complete(*c.mode, 2);
        content->downloading = c.downloading;
        content->cached = c.cached;
        BookUICell& card = Card(*c.mode, 2);
        ASSERT_FALSE(card.IsLocked);
        app.Frames(2);
        EXPECT_EQ(Shown(card.imageLockOverlay.Get()), c.overlay);
        EXPECT_EQ(card.buttonSelect->interactable(), c.button);
        EXPECT_EQ(Shown(card.complete.Get()), c.completeLabel);
        EXPECT_EQ(Shown(card.panelProgress.Get()), c.progress);
        EXPECT_EQ(Shown(card.rectDownload.Get()), c.downloadPanel);
        if (c.downloadPanel) EXPECT_EQ(card.textDownloadPercent->text, "42%");
        // The count starts at 0 because the level was just reset, and the rows that show progress
        // place nothing.
        if (c.progress) EXPECT_EQ(card.panelProgressText->text, "0/" + std::to_string(c.mode->LoadMetadata(2)->stickerCount));
        EXPECT_EQ(card.ShownThumbnailName(), c.complete ? c.mode->LoadMetadata(2)->thumbnailColoredName
                                                        : c.mode->LoadMetadata(2)->thumbnailWhiteName);
        engine::Destroy(card.gameObject());
        app.Frames(1);
    }
    // A locked card keeps its overlay, a dead button and no panels, whatever the content does.
    content->downloading = true;
    // Level 3 was never scored, so level 4 is locked. The content reports a download at the same
    // time, to show that the lock comes first.
    BookUICell& locked = Card(LevelMode::Normal, 4);
    app.Frames(2);
    ASSERT_TRUE(locked.IsLocked);
    EXPECT_TRUE(Shown(locked.imageLockOverlay.Get()));
    EXPECT_FALSE(locked.buttonSelect->interactable());
    EXPECT_FALSE(Shown(locked.rectDownload.Get()));
    EXPECT_FALSE(Shown(locked.panelProgress.Get()));
    EXPECT_EQ(locked.ShownThumbnailName(), "");
}

TEST_F(BookUICellTest, AnOpenCardAsksForItsContentFiveTimesPerBinding) {
    Kvt::Level::Complete("main", 1, 1, 1);
    BookUICell& card = Card(LevelMode::Normal, 2);
    app.Frames(10);
    // The content stays neither cached nor downloading, so the card asks again frame after frame.
    // Ten frames would allow ten requests; the budget stops it at five.
    EXPECT_EQ(content->downloads, 5);
    EXPECT_EQ(card.DownloadRequestsLeft(), 0);
    // The level is the same and only the row changes, which is enough to count as a new binding: 5
    // + 5 = 10.
    card.SetData(std::any(Sticker::MetaData("main", LevelMode::Normal.LoadMetadata(2))), 1);
    app.Frames(10);
    EXPECT_EQ(content->downloads, 10) << "a new binding has its own five";
    // Cached content is never asked for.
    content->cached = true;
    card.SetData(std::any(Sticker::MetaData("main", LevelMode::Normal.LoadMetadata(2))), 2);
    app.Frames(10);
    EXPECT_EQ(content->downloads, 10);
}

TEST_F(BookUICellTest, ACompletedLevelsContentGoesASecondAfterItsPictureShows) {
    Kvt::Level::Complete("main", 1, 1, 1);
    Complete(LevelMode::Normal, 2);
    content->cached = true;
    BookUICell& card = Card(LevelMode::Normal, 2);
    EXPECT_EQ(card.ShownThumbnailName(), LevelMode::Normal.LoadMetadata(2)->thumbnailColoredName);
    // The two waits bracket the one-second delay: nothing is deleted at 0.9 s, and the deletion
    // has happened by 1.1 s.
    app.Seconds(0.9);
    EXPECT_EQ(content->deletes, 0);
    app.Seconds(0.2);
    EXPECT_EQ(content->deletes, 1);
    // An unfinished level keeps its content.
    UserData::ResetLevel(LevelMode::Normal, 3);
    // Level 3 is open because completing level 2 above also scored it.
    BookUICell& open = Card(LevelMode::Normal, 3, 1);
    ASSERT_FALSE(open.IsLocked);
    app.Seconds(2);
    // Still one after two more seconds, although the first card is alive and its content still
    // reports as cached: the deletion is not repeated.
    EXPECT_EQ(content->deletes, 1);
}

TEST_F(BookUICellTest, APictureArrivingAfterTheCardShowsAnotherRowIsDropped) {
    // Works on a copy of the metadata with a picture name of its own, so the card has to ask the
    // remote content for it.
    auto remote = std::make_shared<Sticker::LevelMetadata>(*LevelMode::Normal.LoadMetadata(1));
    remote->thumbnailWhiteName = "remote_only_white";
    BookUICell& card = Card(LevelMode::Normal, 1);
    card.SetData(std::any(Sticker::MetaData("main", remote)), 4);
    app.Frames(1);
    ASSERT_FALSE(content->pictures.empty());
    EXPECT_EQ(content->pictures.front().first, "remote_only_white");
    EXPECT_FALSE(card.buttonSelect->interactable()) << "no picture, no tap";
    // Copied out before the list is cleared, so the answer for row 4 can be given after the card
    // has moved on.
    auto late = content->pictures.front().second;
    content->pictures.clear();

    // Same level and same picture name, only the row is new. The guard therefore has to compare
    // rows; a check of the name alone would let the old answer through.
    card.SetData(std::any(Sticker::MetaData("main", remote)), 9);
    app.Frames(1);
    ASSERT_FALSE(content->pictures.empty());
    auto sprite = engine::Sprite::Load("cardUIs/normal_1_white");
    late(sprite);
    EXPECT_EQ(card.thumbnail->sprite, nullptr);
    // The late picture is not stored for later cards either. Only the answer to the current row,
    // given next, reaches both the card and the store.
    EXPECT_EQ(Sticker::MainCardController::GetInstance().GetCardSpriteByModeAndLevelNumber(LevelMode::Normal, 1, "remote_only_white"), nullptr);
    content->pictures.back().second(sprite);
    EXPECT_EQ(card.thumbnail->sprite, sprite);
    EXPECT_EQ(card.ShownThumbnailName(), "remote_only_white");
    EXPECT_TRUE(card.buttonSelect->interactable());
    EXPECT_EQ(Sticker::MainCardController::GetInstance().GetCardSpriteByModeAndLevelNumber(LevelMode::Normal, 1, "remote_only_white"), sprite);
}

TEST_F(BookUICellTest, ARowWithoutALevelStaysAnEmptyLockedCard) {
    BookUICell& card = Card(LevelMode::Normal, 1);
    // A row may come without metadata. The card then stays locked and blank, and the press below
    // must return without starting anything.
    card.SetData(std::any(Sticker::MetaData("main", nullptr)), 6);
    app.Frames(5);
    EXPECT_TRUE(card.IsLocked);
    EXPECT_FALSE(card.buttonSelect->interactable());
    EXPECT_EQ(card.thumbnail->sprite, nullptr);
    EXPECT_EQ(card.textTitle->text, "");
    // Logged once for the binding and not again in the five frames that follow.
    EXPECT_EQ(app.log().Count("row 6 has no level"), 1);
    card.ButtonSelect_OnClick();
    EXPECT_EQ(Energy(), 5) << "nothing starts";
}

TEST_F(BookUICellTest, PremiumKeysUnlockAtThePriceOrSendToTheKeyOffer) {
    auto& offer = engine::GameObject::Create("Offer").AddComponent<KeyOffer>();
    std::function<void()> purchase;
    // Takes the place of the confirmation window and keeps the purchase action, so the test can
    // run the same action twice: first with too few keys, then with enough.
    BookUICell::RunHooks().premiumConfirmation = [&](const std::string&, const std::string& info, const std::string& label, std::function<void()> buy) {
        EXPECT_EQ(info, "PremiumConfirmationInfo");
        EXPECT_NE(label.find("<sprite=0/>"), std::string::npos);
        purchase = std::move(buy);
    };
    BookUICell& card = Card(LevelMode::Premium, 1);
    const int price = card.Metadata()->keyUnlockPrice;
    ASSERT_GT(price, 10);
    // Empties the purse first, so that adding price - 10 leaves the player exactly 10 keys short,
    // whatever was there before.
    UserData::ConsumeKeys(UserData::Keys(), true, false);
    UserData::AddKeys(price - 10, true, false);
    card.ButtonSelect_OnClick();
    ASSERT_TRUE(purchase);
    purchase();
    EXPECT_EQ(offer.asked, 10);
    EXPECT_TRUE(card.IsLocked);
    EXPECT_FALSE(UserData::IsPremiumLevelUnlocked(1));

    int hidden = 0;
    BookUICell::RunHooks().hidePremiumConfirmation = [&] { ++hidden; };
    UserData::AddKeys(10, true, false);
    // The action counts the keys when it runs, not when it was made. The purse now holds the full
    // price, so the purchase goes through and leaves 0.
    purchase();
    EXPECT_EQ(hidden, 1) << "the confirmation closes";
    EXPECT_FALSE(card.IsLocked);
    EXPECT_EQ(UserData::Keys(), 0);
    EXPECT_TRUE(UserData::IsPremiumLevelUnlocked(1));
    EXPECT_TRUE(card.imageLock[2]->gameObject().activeSelf()) << "refreshed a frame later";
    app.Frames(1);
    EXPECT_FALSE(card.imageLock[2]->gameObject().activeSelf());
}

TEST_F(BookUICellTest, ATapReplaysACompletedLevelOrSpendsEnergyToPlay) {
    engine::GameObject::Create("Menu").AddComponent<Sticker::MainMenuUIControllerForTableView>();
    auto& replay = engine::GameObject::Create("Replay").AddComponent<Sticker::ReplayUIController>();
    BookUICell& card = Card(LevelMode::Normal, 1);
    card.ButtonSelect_OnClick();
    // An unfinished level does not go to the replay window. The press spends one energy, 5 to 4,
    // and selects the level for play.
    EXPECT_EQ(replay.ShownMode(), nullptr);
    EXPECT_EQ(Energy(), 4);
    EXPECT_EQ(Kvt::Level::SelectedType(), "main");
    EXPECT_EQ(Kvt::Level::GetSelected("main"), 1);

    Complete(LevelMode::Normal, 1);
    card.ButtonSelect_OnClick();
    EXPECT_EQ(replay.ShownMode(), &LevelMode::Normal);
    EXPECT_EQ(replay.ShownLevel(), 1);
    EXPECT_EQ(Energy(), 4) << "a replay decides about energy itself";

    Energy(0);
    BookUICell& second = Card(LevelMode::Normal, 2, 1);
    // Level 2 is open by now, so energy is the only thing missing. The selection is set to 1
    // first, because a start would change it to 2.
    Kvt::Level::Select("main", 1);
    second.ButtonSelect_OnClick();
    EXPECT_EQ(Kvt::Level::GetSelected("main"), 1) << "no energy, no start";
}

}  // namespace

namespace {

TEST_F(BookUICellTest, ACollectionCardOpensItsSetPopupOnThatLevel) {
    const engine::GameObject* scene = engine::Resources::LoadTemplate("Scenes/Menu");
    ASSERT_NE(scene, nullptr);
    const engine::Transform* root = scene->transform().Find("CollectionSetUI");
    ASSERT_NE(root, nullptr);
    engine::Instantiate(root->gameObject());
    app.Frames(1);
    auto* popup = Sticker::CollectionSetUIController::Instance();
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(popup->IsShowing());
    // No level is completed beforehand, so the popup opens without waiting for the set to be
    // collected.
    Card(LevelMode::Collection, 1).ButtonSelect_OnClick();
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_EQ(popup->levelNumber, 1);
}

}  // namespace
