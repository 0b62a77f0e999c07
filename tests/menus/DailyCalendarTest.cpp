// The menu's daily page on the simulated clock: the month laid out Sunday first, which days open in
// which build, what the action button costs, the board's download display and late pictures, and
// the day cells' own state switches.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/AppController.h"
#include "app/BootScene.h"
#include "app/GeneralManager.h"
#include "app/LevelMode.h"
#include "app/MetaDataConfig.h"
#include "app/MetaFixture.h"
#include "app/UserData.h"
#include "app/meta/DailyChallengesController.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/kvt/Level.h"
#include "menus/BoardDailyChallenge.h"
#include "menus/BookUICell.h"
#include "menus/ButtonDateUI.h"
#include "menus/DailyChallengePopUpUI.h"
#include "menus/DailyChallengeUIController.h"
#include "menus/MainCardController.h"
#include "menus/MainMenuUIControllerForTableView.h"
#include "menus/MenuTypes.h"

namespace {

using Sticker::ButtonDateUI;
using Sticker::DailyChallengeUIController;
using Sticker::DailyChallengesController;
using Sticker::LevelMode;
using Sticker::UserData;
using State = Sticker::ButtonDateUI::State;
using meta_test::UnixDay;
using meta_test::Utc;

// Scripted content source for the page. The three state queries give the same answer for each mode
// and level, so one field changes the state of the whole calendar, and a test can change it
// between frames while the page is running.
struct FakeContent : Sticker::CardContent {
    bool cached = true, downloading = false;
    float progress = 0;
    int downloads = 0;  // of Daily content
    std::vector<std::pair<std::string, PictureCallback>> pictures;
    bool IsDownloading(const LevelMode&, int) const override { return downloading; }
    bool IsCached(const LevelMode&, int) const override { return cached; }
    float Progress(const LevelMode&, int) const override { return progress; }
    // The mode is compared by address, so a request counts only if it passes the LevelMode::Daily
    // object itself. The bool adds 1 or 0.
    void Download(const LevelMode& mode, int) override { downloads += &mode == &LevelMode::Daily; }
    // The callback is stored and not called. A picture arrives only when the test invokes the
    // stored callback, which lets a test choose the order of arrival.
    void DownloadPicture(const LevelMode&, const std::string& name, PictureCallback cb) override { pictures.emplace_back(name, std::move(cb)); }
    void Delete(const LevelMode&, int) override {}
};

class DailyCalendarTest : public meta_test::MetaTest {
protected:
    // The content hook is installed here, before a test opens the menu, because today's
    // preselection already asks for content and pictures while the page opens.
    void SetUp() override {
        MetaTest::SetUp();
        Sticker::RegisterBootTypes();
        Sticker::RegisterMenuTypes();
        Sticker::MetaDataConfig::GetInstance().Init();
        content = std::make_shared<FakeContent>();
        Sticker::BookUICell::RunHooks().content = content;
        // A day plays entry unixDay % 3 of this three-entry table, and the entry's level number is
        // that index + 1. Day 20499 gives index 0 and level 1; day 20498 gives index 2 and level
        // 3. Adding an entry would shift the expected level of nearly every day below.
        daily = &engine::GameObject::Create("DailyChallengesController").AddComponent<DailyChallengesController>();
        for (auto [n, reward] : {std::pair{1, "Rewards/Keys5"}, {2, "Rewards/Hint1"}, {3, "Rewards/Keys10"}})
            daily->dailyChallengesData.push_back({LevelMode::Daily.LoadMetadata(n), Sticker::RewardSO::Load(reward)});
    }
    // Noon local time of a day.
    void Today(int y, unsigned m, unsigned d) { app.clock().SetUtc(Utc(y, m, d, 4)); }
    // A build with paid items (the shipped one is ads-only).
    void PaidItemsBuild() {
        // Call this before Open(), so that the page is built with the paid-items setting already
        // in place. Without a GeneralManager the tests get the ads-only behaviour.
        engine::GameObject::Create("GeneralManager").AddComponent<Sticker::GeneralManager>();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(Sticker::GeneralManager::Instance(), nullptr);
        Sticker::GeneralManager::Instance()->IsIAA = false;
    }
    // The menu scene, its page built and today preselected.
    DailyChallengeUIController& Open() {
        const engine::GameObject* scene = engine::Resources::LoadTemplate("Scenes/Menu");
        // EXPECT is used here because ASSERT returns without a value, which a function returning a
        // reference cannot do.
        EXPECT_NE(scene, nullptr);
        engine::Instantiate(*scene, nullptr, false);
        auto* menu = Sticker::MainMenuUIControllerForTableView::Instance();
        EXPECT_NE(menu, nullptr);
        DailyChallengeUIController* page = menu ? menu->DailyChallengeUIController() : nullptr;
        EXPECT_NE(page, nullptr);
        // The board fills its title on the third frame after the scene is created, so four frames
        // leave the page settled before a test looks at it.
        app.Frames(4);
        return *page;
    }
    // Returns the grid's children in display order, hidden cells of the neighbouring months
    // included. An index is therefore not a day: day d sits at the number of leading hidden cells
    // + d - 1. Use DayCell(d) to get a cell by its day.
    static std::vector<ButtonDateUI*> Cells(const DailyChallengeUIController& page) {
        std::vector<ButtonDateUI*> cells;
        const engine::Transform& grid = page.goCalendar->transform();
        for (int i = 0; i < grid.childCount(); ++i) cells.push_back(grid.GetChild(i).gameObject().GetComponent<ButtonDateUI>());
        return cells;
    }
    // An empty reference counts as not shown.
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
    // A null cell, or a cell without a button, counts as not clickable.
    static bool Clickable(const ButtonDateUI* cell) { return cell && cell->button && cell->button->interactable(); }
    // Gives "type:number", such as "daily:1" or "main:1". The number is looked up under the type
    // selected at the moment, so both parts must be right for a comparison to hold.
    static std::string Selected() { return Kvt::Level::SelectedType() + ":" + std::to_string(Kvt::Level::GetSelected(Kvt::Level::SelectedType())); }
    // Completion is stored under the unix day and not under the table's level number, which comes
    // back every three days and would mark other days as completed too.
    void Complete(int y, unsigned m, unsigned d) { Kvt::Level::Complete(LevelMode::Daily.id, UnixDay(y, m, d), 1, 0); }

    // Shared with the page's hook, so changes made through this pointer are what the page sees at
    // its next query.
    std::shared_ptr<FakeContent> content;
    DailyChallengesController* daily = nullptr;
};

TEST_F(DailyCalendarTest, TheMonthStartsUnderItsWeekdayAndFillsFiveOrSixRows) {
    struct Case {
        const char* month;
        int y;
        unsigned m;
        // The filler is 7 - (previous + days) % 7, so it runs from 1 to 7 and is never 0. August
        // 2026: 6 + 31 = 37, remainder 2, filler 5, 42 cells. A month that ends on a full row
        // still gets a whole row: 0 + 28 gives filler 7 and 35 cells.
        int previous, days, filler;  // hidden cells of the month before, the month's cells, hidden filler
        // With leading cells this is the length of the month before - previous + 1: 31 - 6 + 1 =
        // 26 for August 2026. Without them it is 1.
        int firstShownNumber;        // the number on the grid's first cell
        // The height goes with previous + days and not with the number of cells. September 2028
        // has 5 + 30 = 35 and keeps the short board, although its filler brings the grid to 42
        // cells; the months with 37 get the high one.
        bool shortBoard;             // the calendar board made 1085 high
    };
    const Case cases[] = {
        {"28-day February from a Sunday", 2026, 2, 0, 28, 7, 1, true},
        {"31-day August from a Saturday", 2026, 8, 6, 31, 5, 26, false},
        // In calendar order: the challenge day never goes back.
        {"January after the previous year's December", 2028, 1, 6, 31, 5, 26, false},
        {"29-day February of a leap year from a Tuesday", 2028, 2, 2, 29, 4, 30, true},
        {"30-day September from a Friday (exactly 35, one row more)", 2028, 9, 5, 30, 7, 27, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        Today(c.y, c.m, 15);
        DailyChallengeUIController& page = Open();
        const std::vector<ButtonDateUI*> cells = Cells(page);
        // The count must hold before the loop, since the checks below index the cells by position
        // and take the first and the last.
        ASSERT_EQ(static_cast<int>(cells.size()), c.previous + c.days + c.filler);
        ASSERT_NE(cells.front(), nullptr);
        EXPECT_EQ(cells.front()->DayNumber(), c.firstShownNumber);
        for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
            const bool inMonth = i >= c.previous && i < c.previous + c.days;
            // Both sides are bools, so this fails for a month's day that is disabled as well as
            // for a neighbouring day that is not.
            EXPECT_EQ(cells[i]->CurrentState() == State::Disable, !inMonth) << "cell " << i;
            if (inMonth) {
                EXPECT_EQ(cells[i]->DayNumber(), i - c.previous + 1);
                // A cell's level number is its unix day. The level that is played is a different
                // number, unixDay % 3 + 1, which the page reports as SelectedLevelNumber().
                EXPECT_EQ(cells[i]->LevelNumber(), UnixDay(c.y, c.m, static_cast<unsigned>(i - c.previous + 1)));
            }
        }
        // The filler cells are numbered from 1 as days of the next month, so the last one carries
        // the filler count: 5 for August 2026.
        EXPECT_EQ(cells.back()->DayNumber(), c.filler);
        EXPECT_EQ(page.rectCalendarBoard->sizeDelta().y, c.shortBoard ? 1085.0f : 1240.0f);
        // Each month opens a new menu scene, so the old one has to go first, or lookups by name or
        // instance could find the previous page. The loop below repeats for each name because a
        // root may be absent or exist several times; it ends because DestroyImmediate removes the
        // object before the next Find.
        engine::DestroyImmediate(*engine::GameObject::Find("UICanvas"));
        for (const char* root : {"ReplayUI", "CollectionSetUI", "SettingsUI", "DailyRewardUI", "KeypacksOfferUI", "RemoveAdsUI",
                                 "PremiumConfirmationUI", "PremiumChestPopupUI", "ShopUI", "NoAdCardBar"})
            while (engine::GameObject* go = engine::GameObject::Find(root)) engine::DestroyImmediate(*go);
        app.Frames(1);
    }
}

TEST_F(DailyCalendarTest, TodayIsPreselectedTwoFramesAfterTheStartWithTheMonthsCaption) {
    Today(2026, 2, 1);
    const engine::GameObject* scene = engine::Resources::LoadTemplate("Scenes/Menu");
    // The scene is created by hand because Open() runs four frames at once and would skip the
    // states checked here.
    engine::Instantiate(*scene, nullptr, false);
    DailyChallengeUIController& page = *Sticker::MainMenuUIControllerForTableView::Instance()->DailyChallengeUIController();
    app.Frames(1);
    ButtonDateUI* first = page.DayCell(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->CurrentState(), State::Active) << "selected at once";
    EXPECT_EQ(daily->SelectedUnixDays(), UnixDay(2026, 2, 1));
    // The title is read before each frame is run: it is still empty after one and after two frames
    // in all, and filled after the third.
    for (int frame = 1; frame <= 2; ++frame) {
        EXPECT_EQ(page.boardDaily->textTitle->text, "") << "the board waits two frames";
        app.Frames(1);
    }
    EXPECT_EQ(page.boardDaily->textTitle->text, "Afternoon Tea") << "day 20485 plays the table's entry 20485 mod 3 = 1";
    EXPECT_EQ(page.textMonth->text, "February");
    // Today on the 1st: yesterday lies in the hidden cells of January, so only today opens.
    for (int d = 2; d <= 28; ++d) EXPECT_FALSE(Clickable(page.DayCell(d))) << d;
    EXPECT_TRUE(Clickable(first));
}

// Today is the 15th of February 2026 (day 20499); the 14th is yesterday, the 10th earlier, the 16th
// tomorrow. Each row: the build, whether the month is unlocked, which days can be clicked, and
// what the action button does for a day: "free" plays at once, else the advertisement asked for.
TEST_F(DailyCalendarTest, OpenDaysAndTheirPriceFollowTheBuildAndTheUnlock) {
    struct Press {
        unsigned day;
        // Written to the user data before the click, so a row does not depend on what the rows
        // before it left there.
        bool openedBefore;
        const char* expect;  // "free" or the placement
        bool adIcon;
    };
    struct Case {
        const char* name;
        bool adsOnly, unlocked;
        std::vector<unsigned> open, closed;
        std::vector<Press> presses;
    };
    // While the month is locked, today's first opening is free, opening it again asks for
    // "daily_retry", and an earlier day asks for "daily_yesterday", even the 10th. The build
    // changes only which earlier days can be clicked. Once unlocked, every listed day is free,
    // whether opened before, past or still to come.
    const Case cases[] = {
        {"paid-items build, not unlocked", false, false, {14, 15}, {1, 10, 13, 16, 28},
         {{15, false, "free", false}, {15, true, "daily_retry", true}, {14, false, "daily_yesterday", true}}},
        {"ads-only build (this one)", true, false, {1, 10, 13, 14, 15}, {16, 28},
         {{15, false, "free", false}, {15, true, "daily_retry", true}, {14, false, "daily_yesterday", true},
          {10, false, "daily_yesterday", true}}},
        {"paid-items build, month unlocked", false, true, {1, 10, 14, 15, 16, 28}, {},
         {{15, true, "free", false}, {10, true, "free", false}, {28, false, "free", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Today(2026, 2, 15);
        // The build and the unlock are set before the page opens, so this test covers the state a
        // page starts with. An unlock while the page is open has its own test below.
        if (!c.adsOnly) PaidItemsBuild();
        if (c.unlocked) daily->UnlockAll();
        engine::GameObject::Create("App").AddComponent<Sticker::AppController>();
        DailyChallengeUIController& page = Open();
        for (unsigned d : c.open) EXPECT_TRUE(Clickable(page.DayCell(static_cast<int>(d)))) << "day " << d;
        for (unsigned d : c.closed) EXPECT_FALSE(Clickable(page.DayCell(static_cast<int>(d)))) << "day " << d;
        EXPECT_EQ(Shown(page.buttonUnlockAll), !c.adsOnly && !c.unlocked) << "offered only where it can be bought";
        for (const Press& p : c.presses) {
            SCOPED_TRACE("day " + std::to_string(p.day) + (p.openedBefore ? " opened before" : ""));
            const int unixDay = UnixDay(2026, 2, p.day);
            UserData::SetHasOpenDailyChallenge(unixDay, p.openedBefore);
            // A known selection outside the daily mode. If the action starts the day, it changes
            // to "daily:n"; if it only asks for an advertisement, it must still read "main:1".
            Kvt::Level::Select("main", 1);
            // The log is searched for the advertisement request, so requests from earlier presses
            // must be gone.
            app.log().Clear();
            page.ButtonDate_OnClick(page.DayCell(static_cast<int>(p.day)));
            EXPECT_EQ(Shown(page.goButtonActionIconAds), p.adIcon);
            // The 15th is day 20499, level 1; the 14th is 20498, level 3; the 10th is 20494 and
            // the 28th is 20512, both level 2.
            EXPECT_EQ(page.SelectedLevelNumber(), unixDay % 3 + 1);
            // No no-ad card and no video service here: an advertisement is asked for and never ends.
            page.ButtonAction_OnClick();
            const std::string played = "daily:" + std::to_string(unixDay % 3 + 1);
            if (std::string(p.expect) == "free") {
                EXPECT_EQ(Selected(), played);
                EXPECT_TRUE(UserData::HasOpenDailyChallenge(unixDay));
                EXPECT_FALSE(app.log().Contains("rewarded advertisement"));
            } else {
                EXPECT_TRUE(app.log().Contains(std::string("rewarded advertisement: ") + p.expect));
                EXPECT_EQ(Selected(), "main:1") << "nothing plays before the advertisement rewards";
                // A day is marked as opened when it starts to play, not when the button is
                // pressed. Otherwise an advertisement that was never finished would turn the next
                // try into a retry.
                EXPECT_EQ(UserData::HasOpenDailyChallenge(unixDay), p.openedBefore);
                // A no-ad card pays instead: the day plays and is opened.
                UserData::AddNoAds(1, true, false);
                // The same press now succeeds at once. It also has to use up the single card,
                // since the next row of the table expects an advertisement to be asked for again.
                page.ButtonAction_OnClick();
                EXPECT_EQ(Selected(), played);
                EXPECT_TRUE(UserData::HasOpenDailyChallenge(unixDay));
            }
        }
        // App and GeneralManager are removed along with the menu, so a paid-items row does not set
        // the build for the next one. The daily controller stays and serves all rows.
        engine::DestroyImmediate(*engine::GameObject::Find("UICanvas"));
        for (const char* root : {"App", "GeneralManager", "ReplayUI", "CollectionSetUI", "SettingsUI", "DailyRewardUI", "KeypacksOfferUI",
                                 "RemoveAdsUI", "PremiumConfirmationUI", "PremiumChestPopupUI", "ShopUI", "NoAdCardBar"})
            while (engine::GameObject* go = engine::GameObject::Find(root)) engine::DestroyImmediate(*go);
        // Clears what the row stored, so that it does not reach the next row.
        Vemo::SecurePrefs::Clear();
        app.Frames(1);
    }
}

TEST_F(DailyCalendarTest, ACompletedDayPreviewsFreeAndKeepsItsCheckMarkThroughSelections) {
    Today(2026, 2, 15);
    // Recorded before the page opens, so the 10th is built in its Complete state.
    Complete(2026, 2, 10);
    DailyChallengeUIController& page = Open();
    ButtonDateUI* done = page.DayCell(10);
    ButtonDateUI* today = page.DayCell(15);
    ASSERT_EQ(done->CurrentState(), State::Complete);
    ASSERT_EQ(today->CurrentState(), State::Active);
    EXPECT_TRUE(Shown(done->goIconCheckMark));

    page.ButtonDate_OnClick(done);
    EXPECT_EQ(done->CurrentState(), State::Active);
    EXPECT_TRUE(Shown(done->goIconCheckMark)) << "selecting a completed day keeps its mark";
    EXPECT_EQ(today->CurrentState(), State::Idle) << "the day before goes back to its last state";
    EXPECT_TRUE(Shown(page.goActionPreview));
    EXPECT_FALSE(Shown(page.goActionPlay));
    EXPECT_TRUE(Shown(page.boardDaily->goRewardCollected));
    EXPECT_FALSE(Shown(page.boardDaily->goRewardInfo));
    EXPECT_EQ(content->downloads, 0) << "a completed day is ready as it is";
    EXPECT_TRUE(page.buttonAction->interactable());

    // Were this click taken as a new selection, the cell's last state would become Active, and
    // leaving the day later could not bring Complete back.
    page.ButtonDate_OnClick(done);  // the selected day again: nothing changes
    EXPECT_EQ(done->CurrentState(), State::Active);
    EXPECT_EQ(done->LastState(), State::Complete);

    app.log().Clear();
    page.ButtonAction_OnClick();
    // Day 20494 % 3 + 1 = 2, so "daily:2". The 10th is an earlier day in an ads-only build, which
    // would cost an advertisement if it were not completed.
    EXPECT_EQ(Selected(), "daily:" + std::to_string(UnixDay(2026, 2, 10) % 3 + 1));
    EXPECT_FALSE(app.log().Contains("rewarded advertisement"));

    // Selecting another day sends the old cell back to its last state, which is why the 10th
    // returns to Complete and not to Idle.
    page.ButtonDate_OnClick(today);
    EXPECT_EQ(done->CurrentState(), State::Complete);
    EXPECT_TRUE(Shown(done->goIconCheckMark));
    EXPECT_TRUE(Shown(page.goActionPlay));
}

TEST_F(DailyCalendarTest, TheBoardFollowsTheDownloadFrameByFrameUntilTheContentIsCached) {
    Today(2026, 2, 15);
    // Set before Open(), so the preselected day meets a download that is already running and the
    // board shows it without a click.
    content->cached = false;
    content->downloading = true;
    content->progress = 0.4f;
    DailyChallengeUIController& page = Open();
    Sticker::BoardDailyChallenge& board = *page.boardDaily;
    EXPECT_TRUE(page.IsDownloading());
    EXPECT_TRUE(board.IsShowingDownloadProgress());
    EXPECT_TRUE(Shown(board.goOverlay));
    EXPECT_FALSE(page.buttonAction->interactable());
    EXPECT_EQ(page.imageButtonAction->material, page.materialGreyscale);
    app.Frames(1);
    EXPECT_EQ(board.textDownloadPercent->text, "40%");
    // The content still reports downloading and not cached, so full progress alone has to end the
    // display.
    content->progress = 1;
    app.Frames(1);
    EXPECT_FALSE(page.IsDownloading());
    EXPECT_FALSE(board.IsShowingDownloadProgress());
    EXPECT_FALSE(Shown(board.goOverlay));
    EXPECT_TRUE(Shown(board.goRewardInfo));
    EXPECT_TRUE(page.buttonAction->interactable());
    EXPECT_EQ(page.imageButtonAction->material, nullptr);

    // Neither downloading nor cached: the day's content is asked for under entry index + 1.
    content->downloading = false;
    // Progress is put back to 0, so that the end of the next display can come only from the cache.
    content->progress = 0;
    page.ButtonDate_OnClick(page.DayCell(14));
    EXPECT_EQ(content->downloads, 1);
    // Day 20498 % 3 + 1 = 3.
    EXPECT_EQ(page.SelectedLevelNumber(), UnixDay(2026, 2, 14) % 3 + 1);
    EXPECT_FALSE(page.buttonAction->interactable());
    content->cached = true;  // the board still shows its progress; the cache ends it
    app.Frames(1);
    EXPECT_FALSE(board.IsShowingDownloadProgress());
    EXPECT_TRUE(page.buttonAction->interactable());
}

TEST_F(DailyCalendarTest, ALatePictureOfAnotherDayIsCachedButNotShown) {
    // Entries whose pictures are not shipped, so each day's board asks for its picture.
    for (auto& entry : daily->dailyChallengesData) {
        // The metadata is copied and the copy changed, which leaves the loaded object as it was
        // for anyone else holding it.
        auto metadata = std::make_shared<Sticker::LevelMetadata>(*entry.Metadata);
        // The name differs for each level, so the pictures of two days cannot be mistaken for one
        // another in the cache. This must happen before Open(), which already requests today's
        // picture.
        metadata->thumbnailWhiteName = "remote_daily_" + std::to_string(metadata->levelNumber);
        entry.Metadata = metadata;
    }
    Today(2026, 2, 15);
    DailyChallengeUIController& page = Open();
    ASSERT_EQ(content->pictures.size(), 1u);  // today's
    // The 14th plays entry 2 and today entry 0, so the board needs another picture and makes a
    // second request.
    page.ButtonDate_OnClick(page.DayCell(14));
    ASSERT_EQ(content->pictures.size(), 2u);
    auto picture = std::make_shared<engine::Sprite>();
    content->pictures[0].second(picture);  // today's arrives while the 14th is shown
    // Index 0 is today's entry, as 20499 % 3 = 0. The late picture must be stored under today's
    // level and name, not under those of the day now selected.
    const int todaysLevel = daily->dailyChallengesData[0].Metadata->levelNumber;
    EXPECT_EQ(Sticker::MainCardController::GetInstance().GetCardSpriteByModeAndLevelNumber(LevelMode::Daily, todaysLevel,
                                                                                         content->pictures[0].first),
              picture);
    EXPECT_EQ(page.boardDaily->imageThumbnail->sprite, nullptr);
    // A separate sprite object, since the checks compare pointers and must tell the two pictures
    // apart.
    auto own = std::make_shared<engine::Sprite>();
    content->pictures[1].second(own);
    EXPECT_EQ(page.boardDaily->imageThumbnail->sprite, own);
}

TEST_F(DailyCalendarTest, TheMonthsUnlockOpensEveryDayThroughTheMenu) {
    Today(2026, 2, 15);
    PaidItemsBuild();
    DailyChallengeUIController& page = Open();
    EXPECT_TRUE(Shown(page.buttonUnlockAll));
    EXPECT_FALSE(Clickable(page.DayCell(20)));
    // The page is already open here, so it has to react to the unlock itself. The cells are
    // checked without running a frame, while the unlock button is given time to disappear.
    daily->UnlockAll();
    for (int d : {1, 10, 16, 28}) EXPECT_TRUE(Clickable(page.DayCell(d))) << d;
    // Opening the other days must not drop the selection of today.
    EXPECT_EQ(page.DayCell(15)->CurrentState(), State::Active);
    EXPECT_FALSE(Shown(page.goButtonActionIconAds));
    app.Frames(20);  // 0.25 s and more
    EXPECT_FALSE(Shown(page.buttonUnlockAll));
}

TEST_F(DailyCalendarTest, DayCellsAndTheBoardShowTheirValues) {
    Today(2026, 2, 15);
    DailyChallengeUIController& page = Open();
    ButtonDateUI& cell = *page.DayCell(20);
    // The 20th lies ahead of today and the month is locked, so the cell starts as NonActive with
    // Idle behind it.
    ASSERT_EQ(cell.CurrentState(), State::NonActive);
    ASSERT_EQ(cell.LastState(), State::Idle);
    cell.SwitchState(State::NonActive);
    EXPECT_EQ(cell.LastState(), State::Idle) << "a switch to the state it has changes nothing";
    // None is a real switch: NonActive becomes the last state, which is what SwitchToLastState()
    // returns to below.
    cell.SwitchState(State::None);
    EXPECT_FALSE(cell.imageBg->enabled()) << "None keeps the look it had";
    EXPECT_FALSE(Clickable(&cell));
    cell.SwitchToLastState();
    EXPECT_EQ(cell.CurrentState(), State::NonActive);

    Sticker::BoardDailyChallenge& board = *page.boardDaily;
    // The fraction is clamped to 0..1, then the percentage is cut and not rounded: 0.999 gives
    // 99.9 and shows "99%", so "100%" appears only when the download is complete.
    for (auto [fraction, slider, text] : {std::tuple{-0.5f, 0.0f, "0%"}, {2.0f, 1.0f, "100%"}, {0.999f, 0.999f, "99%"}}) {
        board.SetDownloadProgress(fraction);
        EXPECT_FLOAT_EQ(board.sliderDownloadProgress->value(), slider) << fraction;
        EXPECT_EQ(board.textDownloadPercent->text, text) << fraction;
    }
    board.HideDownloadProgress();
    board.HideDownloadProgress();  // nothing shown: nothing to hide
    EXPECT_FALSE(board.IsShowingDownloadProgress());
}

TEST_F(DailyCalendarTest, TheNoticeStoresItsCheckBoxAtEveryClick) {
    auto& root = engine::GameObject::Create("Notice");
    auto& canvas = engine::GameObject::Create("Canvas");
    canvas.transform().SetParent(&root.transform(), false);
    auto& mark = engine::GameObject::Create("Mark");
    mark.transform().SetParent(&canvas.transform(), false);
    // The root is inactive while the component is added, so both references are set before it
    // becomes active. Activation is also what hides the canvas, as the check below shows.
    root.SetActive(false);
    auto& popup = root.AddComponent<Sticker::DailyChallengePopUpUI>();
    popup.goCanvas = engine::Ref<engine::GameObject>(&canvas);
    popup.goCheckMark = engine::Ref<engine::GameObject>(&mark);
    root.SetActive(true);
    EXPECT_FALSE(canvas.activeSelf());
    popup.Show();
    EXPECT_TRUE(canvas.activeSelf());
    // The box starts unchecked, so three clicks give true, false, true. The stored value is read
    // right after each click, without a frame in between.
    for (bool expected : {true, false, true}) {
        popup.ButtonCheckBox_OnClick();
        EXPECT_EQ(UserData::HasAcceptDailyChallengePopUp(), expected);
    }
    // The three clicks came within one frame. The mark is given 30 frames to settle and must agree
    // with the last stored value.
    app.Frames(30);
    EXPECT_TRUE(mark.activeSelf()) << "the last click decides";
    int accepted = 0;
    popup.onAccept = [&] { ++accepted; };
    popup.ButtonAccept_OnClick();
    EXPECT_EQ(accepted, 1);
}

}  // namespace
