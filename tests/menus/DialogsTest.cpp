// The menu's dialogs from the shipped "Scenes/Menu.json" and "UI/MessageUI" over a booted game on
// the simulated clock: the replay dialog's energy, daily and thumbnail rules, the collection set
// popup's greyed actions, the settings toggles, the daily reward page's days, claims and
// advertisements, and the one-at-a-time message popup.
#include <chrono>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/GeneralManager.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/LevelMode.h"
#include "app/LoadingTestFixture.h"
#include "app/RewardPopUpView.h"
#include "app/UserData.h"
#include "app/energy/EnergyTime.h"
#include "app/meta/DailyRewardController.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "app/meta/CollectionController.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/Level.h"
#include "foundation/vemo/SecurePrefs.h"
#include "menus/CollectionSetUIController.h"
#include "menus/DailyRewardUIController.h"
#include "menus/MainCardController.h"
#include "menus/MenuLevelEntry.h"
#include "menus/MenuTypes.h"
#include "menus/MessageUIController.h"
#include "menus/ReplayUIController.h"
#include "menus/SettingsUIController.h"
#include "screens/InGameUIController.h"
#include "screens/RewardPopUp.h"
#include "sdk/platform/DesktopHost.h"
#include "sdk/platform/HostBridge.h"

namespace loading_test {
namespace {

using namespace std::chrono;
using Sticker::LevelMode;
using Sticker::UserData;
using Vemo::SecurePrefs;

// The main menu's level entry, recording what it was asked.
struct FakeEntry final : Sticker::MenuLevelEntry {
    // One string for each request in the order it came, such as "play main 1" or "preview main 1
    // download". Tests clear it between steps, so an empty list proves that the step asked for
    // nothing.
    std::vector<std::string> calls;
    void Play(const LevelMode& mode, int level) override { calls.push_back("play " + mode.id + " " + std::to_string(level)); }
    void Preview(const LevelMode& mode, int level, bool download) override {
        calls.push_back("preview " + mode.id + " " + std::to_string(level) + (download ? " download" : ""));
    }
};

// The reward overlay, recording what it was shown.
struct FakeRewardPopUp final : engine::Behaviour, Sticker::RewardPopUpView {
    std::vector<std::pair<int, bool>> shown;  // amount, with the multiplier offer
    // Only stored, never run by the fake, so the page behind the overlay stays open until a test
    // calls it.
    std::function<void()> onHide;
    void AnimateShow(std::shared_ptr<const Sticker::RewardSO> reward, bool showDouble) override {
        // A null reward is recorded as -1, so a show without a reward still leaves an entry and
        // can't pass for a real amount.
        shown.emplace_back(reward ? reward->Amount() : -1, showDouble);
    }
    void SetOnHide(std::function<void()> hide) override { onHide = std::move(hide); }
};

// Holds the level entry and the helpers that the dialog tests share. A test calls Boot(), makes
// the menu roots it needs with MenuRoot(), runs a frame and then fetches the controllers through
// their Instance().
class DialogsTest : public BootRun {
protected:
    // The menu types are registered here, before a test body can instantiate a menu root that is
    // built from them. The level entry is set as current just as early, so clicks reach the
    // recorder.
    void SetUp() override {
        BootRun::SetUp();
        Sticker::RegisterMenuTypes();
        Sticker::MenuLevelEntry::SetCurrent(&entry);
    }
    void TearDown() override {
        // The current entry points at a member of this fixture, so it is cleared while that member
        // is still alive.
        Sticker::MenuLevelEntry::SetCurrent(nullptr);
        BootRun::TearDown();
    }
    // Runs the real start-up: six simulated seconds take the Boot scene to the Game scene. The
    // assertions return from this helper only, so on a failure the calling test is marked failed
    // but carries on with its next line.
    void Boot() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
        loading = Sticker::LoadingController::Instance();
        run.Seconds(6);
        ASSERT_TRUE(Loaded("Game"));
    }
    // A root of the shipped menu scene, made in the loaded scene.
    static engine::GameObject& MenuRoot(const std::string& name) {
        // Only the named child of the menu template is copied, so a test gets one dialog without
        // the rest of the menu. A dialog that hands over to another needs both roots made, as the
        // collection test does.
        const engine::GameObject* menu = engine::Resources::LoadTemplate("Scenes/Menu");
        EXPECT_NE(menu, nullptr);
        engine::Transform* root = menu->transform().Find(name);
        EXPECT_NE(root, nullptr) << name;
        return engine::Instantiate(root->gameObject());
    }
    // The cast is to a reference, so it throws std::bad_cast if the bridge's channel is something
    // other than the desktop host. The tests use the host to close a video early.
    TiravoSDK::DesktopHost& Host() { return dynamic_cast<TiravoSDK::DesktopHost&>(TiravoSDK::HostBridge::Instance().Channel()); }
    Sticker::Glimmerfold_UserProfile& Profile() { return Sticker::Glimmerfold_UserProfile::GetInstance(); }
    // Invokes the event directly and sends no pointer input. A test that cares whether a button is
    // hidden or greyed therefore checks activeSelf() or interactable() itself.
    static void Click(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        button->onClick.Invoke();
    }
    // The level played to its last sticker.
    static void Complete(const LevelMode& mode, int level) {
        // Places the stickers 0 to stickerCount - 1, so a level with three stickers is saved with
        // {0, 1, 2}. The metadata is dereferenced unchecked, so the level must exist in the mode.
        std::vector<int> placed(static_cast<std::size_t>(mode.LoadMetadata(level)->stickerCount));
        for (std::size_t i = 0; i < placed.size(); ++i) placed[i] = static_cast<int>(i);
        UserData::SaveLevel(mode, level, placed, {0, 0, 0}, 5);
    }

    FakeEntry entry;
};

TEST_F(DialogsTest, ReplaySpendsEnergyBeforeDeletingProgressAndADailyLevelReplaysFree) {
    Boot();
    MenuRoot("ReplayUI");
    run.Frames(1);
    Sticker::ReplayUIController* replay = Sticker::ReplayUIController::Instance();
    ASSERT_NE(replay, nullptr);
    EXPECT_FALSE(replay->IsOpen());
    Complete(LevelMode::Normal, 1);
    // One placed sticker is enough here: the test needs stored progress that a replay can delete,
    // not a finished level.
    UserData::SaveLevel(LevelMode::Daily, 2, {0}, {0, 0, 0}, 5);

    struct Case {
        const LevelMode* mode;
        int level, energy;
        bool plays;
        int energyAfter;
    };
    // The order matters. The refused replay at energy 0 must leave the progress of Normal level 1
    // in place, because the next case deletes it: energy 2 pays for one start and leaves 1. The
    // daily level then starts at energy 0 and leaves it at 0.
    for (Case c : {Case{&LevelMode::Normal, 1, 0, false, 0}, Case{&LevelMode::Normal, 1, 2, true, 1},
                   Case{&LevelMode::Daily, 2, 0, true, 0}}) {
        SCOPED_TRACE(c.mode->id + " with energy " + std::to_string(c.energy));
        entry.calls.clear();
        Profile().SetNowEnergyNum(c.energy);
        // From the second case on the dialog is still open from the case before, so this also
        // covers Show() moving an open dialog to another level.
        replay->Show(*c.mode, c.level);
        EXPECT_TRUE(replay->IsOpen());
        Click(replay->buttonReplay);
        EXPECT_EQ(entry.calls, c.plays ? std::vector<std::string>{"play " + c.mode->id + " " + std::to_string(c.level)}
                                       : std::vector<std::string>{});
        EXPECT_EQ(UserData::HasLevelInfo(*c.mode, c.level), !c.plays) << "progress deleted only when the level starts";
        EXPECT_EQ(Profile().NowEnergyNum(), c.energyAfter);
        EXPECT_TRUE(replay->IsOpen()) << "the scene change closes it, not the button";
    }
    // Written by the first case, the one that is refused for lack of energy.
    EXPECT_TRUE(run.log().Contains("Enter Game Not Enough Energy"));
}

TEST_F(DialogsTest, ReplayPreviewsAndDownloadsOnlyAfterAPaidAdvertisement) {
    Boot();
    MenuRoot("ReplayUI");
    run.Frames(1);
    Sticker::ReplayUIController* replay = Sticker::ReplayUIController::Instance();
    ASSERT_NE(replay, nullptr);
    replay->Show(LevelMode::Normal, 1);
    EXPECT_TRUE(replay->buttonDownload->activeSelf());
    EXPECT_EQ(replay->textLevel->text, TiravoFramework::LanguageManager::Instance().GetText("Normal 1"));
    ASSERT_NE(replay->iconThumbnail->sprite, nullptr) << "the shipped coloured thumbnail";
    EXPECT_FLOAT_EQ(replay->iconThumbnail->transform().localScale().x, Sticker::ReplayUIController::kThumbnailScale);

    // The preview is asked for within the click itself, with no time run for a video. The download
    // request below differs by its last word and comes only after one.
    Click(replay->buttonPreview);
    EXPECT_EQ(entry.calls, std::vector<std::string>{"preview main 1"});
    entry.calls.clear();
    Click(replay->buttonDownloadClick);
    // One second is short enough that the video is still playing when the host closes it. The four
    // seconds after that would be enough for a whole video, so a late reward would show up in the
    // calls.
    run.Seconds(1);
    Host().CloseClip();
    run.Seconds(4);
    EXPECT_TRUE(entry.calls.empty()) << "a closed video changes nothing";
    EXPECT_TRUE(replay->IsOpen());
    Click(replay->buttonDownloadClick);
    // The same four seconds without a close let the video run to its end, and the download is then
    // asked for exactly once.
    run.Seconds(4);
    EXPECT_EQ(entry.calls, std::vector<std::string>{"preview main 1 download"});
}

TEST_F(DialogsTest, ALateThumbnailIsCachedButShownOnlyOnTheLevelItWasAskedFor) {
    Boot();
    MenuRoot("ReplayUI");
    run.Frames(1);
    Sticker::ReplayUIController* replay = Sticker::ReplayUIController::Instance();
    ASSERT_NE(replay, nullptr);
    auto& cache = Sticker::MainCardController::GetInstance();
    replay->Show(LevelMode::Normal, 1);
    // Kept as the reference picture. Each case puts it back before the late answer arrives, so a
    // changed sprite can come only from that answer.
    const engine::SpritePtr shown = replay->iconThumbnail->sprite;
    ASSERT_NE(shown, nullptr);
    const std::string name = LevelMode::Normal.LoadMetadata(1)->thumbnailColoredName;
    const std::string otherName = LevelMode::Normal.LoadMetadata(2)->thumbnailColoredName;

    // Each case but the last spoils one condition: the level, the mode, the picture name or the
    // open dialog. The last meets them all, which shows that the earlier refusals aren't just a
    // callback that never sets the sprite.
    struct Case {
        const char* what;
        const LevelMode* mode;
        int level;
        std::string picture;
        bool open, showsIt;
    };
    const LevelMode* normal = &LevelMode::Normal;
    for (const Case& c : {Case{"another level's answer", normal, 2, otherName, true, false},
                          Case{"another level under the same name", normal, 2, name, true, false},
                          Case{"another mode's level under the same name", &LevelMode::Hard, 1, name, true, false},
                          Case{"another picture of the level", normal, 1, "other_picture", true, false},
                          Case{"after the dialog closed", normal, 1, name, false, false},
                          Case{"the level's own answer", normal, 1, name, true, true}}) {
        SCOPED_TRACE(c.what);
        // With the cache emptied, the lookup at the end of the case can't be satisfied by a sprite
        // stored in an earlier one.
        cache.ClearAllCache();
        // Shows level 1 anew for each case, which also opens the dialog again after the case that
        // closed it.
        replay->Show(LevelMode::Normal, 1);
        if (!c.open) Click(replay->buttonClose);
        replay->iconThumbnail->sprite = shown;
        // A copy with the same content but its own address. The checks compare pointers, so they
        // can tell the late sprite from the one already shown.
        auto late = std::make_shared<engine::Sprite>(*shown);
        replay->OnThumbnailDownloaded(*c.mode, c.level, c.picture, late);
        EXPECT_EQ(replay->iconThumbnail->sprite == late, c.showsIt);
        EXPECT_EQ(cache.GetCardSpriteByModeAndLevelNumber(*c.mode, c.level, c.picture), late) << "cached anyway";
    }
}

TEST_F(DialogsTest, TheCollectionSetGreysItsActionsUntilTheSetIsCompleteAndReplaysThroughTheDialog) {
    Boot();
    MenuRoot("ReplayUI");
    MenuRoot("CollectionSetUI");
    run.Frames(1);
    auto* popup = Sticker::CollectionSetUIController::Instance();
    ASSERT_NE(popup, nullptr);
    auto* collections = Sticker::CollectionController::Instance();
    ASSERT_NE(collections, nullptr);
    auto metadata = LevelMode::Collection.LoadMetadata(1);
    ASSERT_NE(metadata, nullptr);
    // An image counts as grey when it has a material set, so the result runs from 0 for a complete
    // set to 4 for an empty one.
    auto greyImages = [&] {
        int grey = 0;
        for (auto* image : {popup->stickerOne.Get(), popup->stickerTwo.Get(), popup->stickerThree.Get(), popup->stickerFour.Get()})
            grey += image->material != nullptr;
        return grey;
    };
    auto shown = [](const engine::Ref<engine::Button>& b) { return b->gameObject().activeSelf(); };

    // Two of the four collectibles: two grey images, every action greyed and off, only play shown.
    // (Normal level 1 holds the first two, levels 2 and 3 one each.)
    ASSERT_EQ(collections->CollectiblesCountOnLevel(1), 4);
    // Levels 2 and 3 add one collectible each, which makes two of four. Level 1 is held back
    // because its two would complete the set.
    for (int level : {2, 3}) Kvt::Level::Complete(LevelMode::Normal.id, level, 1, 0);
    ASSERT_EQ(collections->CurrentCollectibleCountOnLevel(1), 2);
    popup->Show(*metadata);
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_EQ(greyImages(), 2);
    EXPECT_TRUE(shown(popup->buttonPlay));
    EXPECT_FALSE(shown(popup->buttonReplay) || shown(popup->buttonPreview));
    // The hidden buttons are checked as well: being greyed and being shown are separate settings,
    // and an incomplete set turns off all three.
    for (auto* b : {popup->buttonPlay.Get(), popup->buttonReplay.Get(), popup->buttonPreview.Get()}) EXPECT_FALSE(b->interactable());
    EXPECT_NE(popup->iconButtonPlay->material, nullptr);
    // Completes the set while the popup is open. The grey count still reads 2 afterwards, so a
    // second Show() is ignored until the popup has been hidden.
    Kvt::Level::Complete(LevelMode::Normal.id, 1, 1, 0);
    popup->Show(*metadata);  // showing again changes nothing
    EXPECT_EQ(greyImages(), 2);
    popup->Hide();
    // A repeated Hide() is allowed and leaves the popup hidden.
    popup->Hide();
    EXPECT_FALSE(popup->IsShowing());
    run.Seconds(1);

    // The whole set collected and the collection level played to its end: replay and preview,
    // and replay hands over to the replay dialog.
    Complete(LevelMode::Collection, 1);
    popup->Show(*metadata);
    EXPECT_EQ(greyImages(), 0);
    EXPECT_FALSE(shown(popup->buttonPlay));
    EXPECT_TRUE(shown(popup->buttonReplay) && shown(popup->buttonPreview));
    for (auto* b : {popup->buttonReplay.Get(), popup->buttonPreview.Get()}) EXPECT_TRUE(b->interactable());
    Click(popup->buttonReplay);
    auto* replay = Sticker::ReplayUIController::Instance();
    EXPECT_TRUE(replay->IsOpen());
    EXPECT_EQ(replay->ShownMode(), &LevelMode::Collection);
    EXPECT_FALSE(popup->IsShowing());
    // Handing over to the replay dialog starts nothing: the level entry is asked only once that
    // dialog's own button is clicked.
    EXPECT_TRUE(entry.calls.empty());
}

TEST_F(DialogsTest, SettingsToggleEachFlagByItselfStoreItAtOnceAndCopyTheUserId) {
    Boot();
    MenuRoot("SettingsUI");
    run.Frames(1);
    auto* settings = Sticker::SettingsUIController::Instance();
    ASSERT_NE(settings, nullptr);
    Kvt::KvtController& game = *Kvt::KvtController::Instance();
    // Counts both the failed and the shown message, so the check holds whether or not an
    // interstitial was available. Only the difference from this starting count matters, since
    // booting may have logged some already.
    const int inters = run.log().Count("ShowInters fail") + run.log().Count("interstitial shown");
    settings->Show();
    run.Seconds(1);
    EXPECT_EQ(run.log().Count("ShowInters fail") + run.log().Count("interstitial shown"), inters + 1)
        << "an interstitial asked for on opening";
    EXPECT_TRUE(settings->window->gameObject().activeSelf());
    EXPECT_FALSE(settings->welfareButtonObject->activeSelf());

    // Sound: the two flags flip each by itself, so flags that differ keep differing.
    SecurePrefs::SetBool(Kvt::KvtController::PrefsMuteSFX, false);
    // The flags start out different on purpose. A toggle that copied one flag to the other would
    // leave them equal, while flipping each turns false and true into true and false.
    SecurePrefs::SetBool(Kvt::KvtController::PrefsMuteMusic, true);
    Click(settings->buttonSound);
    EXPECT_TRUE(SecurePrefs::GetBool(Kvt::KvtController::PrefsMuteSFX));
    EXPECT_FALSE(SecurePrefs::GetBool(Kvt::KvtController::PrefsMuteMusic));
    EXPECT_TRUE(settings->iconToggleSoundOff->activeSelf());
    EXPECT_FALSE(settings->iconToggleSoundOn->activeSelf());

    // Haptics: a short vibration only as it comes on.
    const bool vibration = game.IsVibrationEnabled();
    const int before = run.log().Count("vibrate 50 ms");
    Click(settings->buttonHaptic);
    Click(settings->buttonHaptic);
    EXPECT_EQ(game.IsVibrationEnabled(), vibration);
    EXPECT_EQ(run.log().Count("vibrate 50 ms"), before + 1);

    Click(settings->buttonAnimation);
    EXPECT_TRUE(UserData::IsStickerAnimationDisabled());
    EXPECT_TRUE(settings->iconToggleAnimationOff->activeSelf());

    // Set after the dialog was opened, so the copied text shows that the id is read at the click
    // and not remembered from Show().
    UserData::SetUserID("player-42");
    Click(settings->buttonCopyUserId);
    EXPECT_EQ(engine::Device::clipboardText(), "player-42");
}

TEST_F(DialogsTest, ASecondMessageIsDroppedAndTheHideActionRunsBeforeTheDestruction) {
    Boot();
    // The canvas the popup is placed under. It has no other children, so its child count tells how
    // many popups exist: 1 after two requests and 0 after the close.
    auto& canvas = engine::GameObject::Create("UICanvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    std::vector<std::string> actions;
    Kvt::KvtController& game = *Kvt::KvtController::Instance();
    game.ShowNoDataPop("first", [&] { actions.push_back("show first"); }, [&] { actions.push_back("hide first"); });
    // Asked for while the first popup is still up. Neither of its actions may run, so the recorded
    // list holds entries of the first message only.
    game.ShowNoDataPop("second", [&] { actions.push_back("show second"); }, [&] { actions.push_back("hide second"); });
    run.Frames(2);
    auto* popup = dynamic_cast<Sticker::MessageUIController*>(Kvt::MessagePopup::Instance());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->info->text, "first");
    EXPECT_EQ(actions, std::vector<std::string>{"show first"});
    EXPECT_EQ(canvas.transform().childCount(), 1);

    // The reference turns false once the object is destroyed, which the raw pointer can't tell.
    // After the destruction only the reference may be used.
    engine::Ref<Sticker::MessageUIController> ref(popup);
    Click(popup->buttonClose);
    run.Seconds(0.2);
    ASSERT_TRUE(ref) << "still there after 0.2 s";
    EXPECT_FALSE(popup->window->gameObject().activeSelf()) << "the window is out after 0.15 s";
    EXPECT_EQ(actions.size(), 1u);
    // Brings the time since the click to 0.3 s. The hide action was still outstanding at 0.2 s, so
    // it runs between the two, after the window has gone out.
    run.Seconds(0.1);
    EXPECT_EQ(actions, (std::vector<std::string>{"show first", "hide first"}));
    run.Frames(1);
    EXPECT_FALSE(ref) << "destroyed after the hide action";
    EXPECT_EQ(canvas.transform().childCount(), 0);
}

// Adds the reward page with a recording overlay, and a clock that can be set to exact seconds
// around the claim limit.
class DailyRewardPageTest : public DialogsTest {
protected:
    void Open() {
        Boot();
        MenuRoot("DailyRewardUI");
        run.Frames(1);
        page = Sticker::DailyRewardUIController::Instance();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->rewardItems.size(), 7u);
        auto& overlay = engine::GameObject::Create("RewardPopUp");
        popUp = &overlay.AddComponent<FakeRewardPopUp>();
        // Replaces the page's own overlay before the page is first shown, so each claim is
        // recorded as an amount and an offer, and the page closes only when the test runs the hide
        // callback.
        page->rewardPopUp = engine::Ref<engine::GameObject>(&overlay);
        rules = Sticker::DailyRewardController::Instance();
        ASSERT_NE(rules, nullptr);
    }
    void At(system_clock::time_point t) { run.clock().SetUtc(t); }
    // The strip's states as letters: i(dle), d(eselected), s(elected), m(issed).
    std::string Strip() const {
        std::string s;
        // The state's number picks the letter, so this string must follow the order of the enum: 0
        // is i, 1 is d, 2 is s and 3 is m. "dsiiiii" reads as day one deselected, day two selected
        // and the rest idle.
        for (const auto& item : page->rewardItems) s += "idsm"[static_cast<int>(item->currentState)];
        return s;
    }
    bool ClaimShown() const { return page->buttonClaim->gameObject().activeSelf(); }
    bool DoubleShown() const { return page->buttonDouble->gameObject().activeSelf(); }

    Sticker::DailyRewardUIController* page = nullptr;
    Sticker::DailyRewardController* rules = nullptr;
    FakeRewardPopUp* popUp = nullptr;
    const system_clock::time_point t0 = sys_days{year{2027} / 3 / 1} + hours{9};
};

TEST_F(DailyRewardPageTest, TheClaimOpensOneSecondPastADayAndMissedDaysShowInTheStrip) {
    Open();
    At(t0);
    page->AnimateShow();  // never claimed: open, although the strip's update stamps the time
    EXPECT_TRUE(ClaimShown() && DoubleShown());
    EXPECT_EQ(Strip(), "siiiiii");
    const long long keys = UserData::Keys();
    Click(page->buttonClaim);
    // The first day is worth 5 keys. They are granted at the click, before the overlay has closed.
    EXPECT_EQ(UserData::Keys(), keys + 5);
    EXPECT_EQ(popUp->shown, (std::vector<std::pair<int, bool>>{{5, false}}));
    EXPECT_FALSE(page->buttonClaim->interactable());
    EXPECT_FALSE(DoubleShown());
    EXPECT_TRUE(run.log().Contains("source:sign_in"));
    ASSERT_TRUE(popUp->onHide);
    popUp->onHide();  // the overlay closed: the page goes
    run.Seconds(1);
    EXPECT_FALSE(page->rectPopUp->gameObject().activeSelf());

    struct Case {
        seconds after;
        bool open;
        const char* strip;
    };
    // The offsets count from the claim at t0. At exactly 86400 s the strip has moved to day two
    // but the claim is still shut, and one second more opens it. At 259201 s, three days and a
    // second, days two and three are missed and day four is selected.
    for (Case c : {Case{seconds{0}, false, "siiiiii"}, Case{seconds{86400}, false, "dsiiiii"}, Case{seconds{86401}, true, "dsiiiii"},
                   Case{seconds{3 * 86400 + 1}, true, "dmmsiii"}}) {
        SCOPED_TRACE(c.after.count());
        At(t0 + c.after);
        page->AnimateShow();
        EXPECT_EQ(ClaimShown(), c.open);
        EXPECT_EQ(DoubleShown(), c.open);
        EXPECT_EQ(Strip(), c.strip);
    }

    // A missed day, claimed after its advertisement, is shown with the multiplier offer.
    const long long before = UserData::Keys();
    run.Seconds(0.5);  // the page is in
    // Index 1 is the second day, which the last case left as missed. The four seconds let its
    // advertisement play to the end before the results are read.
    Click(page->rewardItems[1]->buttonClaim);
    run.Seconds(4);
    EXPECT_EQ(page->rewardItems[1]->currentState, Sticker::DailyRewardItem::State::Deselected);
    EXPECT_TRUE(rules->HasClaimed(1));
    EXPECT_EQ(popUp->shown.back(), (std::pair<int, bool>{1, true}));
    EXPECT_EQ(UserData::Keys(), before);  // day 2 is a hint
}

TEST_F(DailyRewardPageTest, ADoubledClaimGrantsTwiceAndAClosedVideoChangesNothing) {
    Open();
    At(t0);
    page->AnimateShow();
    const long long keys = UserData::Keys();
    // Joins the claim time, the claimed index and the first day's own entry, so one comparison
    // catches a write to any of them.
    auto stored = [] {
        return SecurePrefs::GetString(Sticker::DailyRewardController::PrefsClaimedTimestamp) + " " +
               SecurePrefs::GetString(Sticker::DailyRewardController::PrefsClaimedIndex) + " " +
               SecurePrefs::GetString(std::string(Sticker::DailyRewardController::PrefsClaimedDayIndex) + "0");
    };
    // Read after AnimateShow(), because opening the page can itself store a time. Taken earlier,
    // it could differ without a claim.
    const std::string before = stored();
    Click(page->buttonDouble);
    run.Seconds(1);
    Host().CloseClip();
    run.Seconds(4);
    EXPECT_EQ(UserData::Keys(), keys);
    EXPECT_TRUE(popUp->shown.empty());
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(page->buttonClaim->interactable() && ClaimShown());
    EXPECT_EQ(Strip(), "siiiiii");

    Click(page->buttonDouble);
    run.Seconds(4);
    // Twice the day's 5 keys. The overlay gets a single entry of 10 rather than two of 5, and no
    // further multiplier offer.
    EXPECT_EQ(UserData::Keys(), keys + 10);
    EXPECT_EQ(popUp->shown, (std::vector<std::pair<int, bool>>{{10, false}}));
    EXPECT_FALSE(ClaimShown());
    EXPECT_EQ(Strip(), "diiiiii");
    EXPECT_FALSE(rules->CanClaimReward());
}

TEST_F(DailyRewardPageTest, TheStripStartsAgainAtDayOneAfterItsLastDay) {
    Open();
    At(t0);
    // Writes a claim of the seventh day, index 6, straight into the stored values instead of
    // playing through a week. The clock is set first because the stored time must be the simulated
    // one.
    SecurePrefs::SetInt(Sticker::DailyRewardController::PrefsClaimedIndex, 6);
    SecurePrefs::SetLong(Sticker::DailyRewardController::PrefsClaimedTimestamp, Sticker::DailyRewardController::CurrentTimestamp());
    page->AnimateShow();
    EXPECT_EQ(Strip(), "dddddds");  // the seventh day, claimed today
    EXPECT_FALSE(ClaimShown());
    // One second past a day opens the next claim. There is no index 7, so the strip goes back to
    // index 0 with the other days idle.
    At(t0 + seconds{86401});
    page->AnimateShow();
    EXPECT_TRUE(ClaimShown());
    EXPECT_EQ(Strip(), "siiiiii");
}

}  // namespace
}  // namespace loading_test

namespace loading_test {
namespace {

// The shipped page with its own overlay, the level screens' reward popup.
TEST_F(DialogsTest, TheDailyRewardPagesOwnOverlayShowsTheClaimAndClosesThePageAfterIt) {
    // Comes before the page is instantiated, since the overlay inside it carries a RewardPopUp
    // component that the test looks up below.
    Sticker::UI::InGameUIController::RegisterTypes();
    Boot();
    MenuRoot("DailyRewardUI");
    run.Frames(1);
    auto* page = Sticker::DailyRewardUIController::Instance();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->rewardPopUp);
    auto* overlay = page->rewardPopUp->GetComponent<Sticker::UI::RewardPopUp>();
    ASSERT_NE(overlay, nullptr);
    page->AnimateShow();
    run.Seconds(0.5);
    Click(page->buttonClaim);
    run.Seconds(0.5);
    ASSERT_TRUE(overlay->rectRewardGroup);
    EXPECT_TRUE(overlay->rectRewardGroup->gameObject().activeSelf());
    EXPECT_EQ(overlay->rectRewardGroup->transform().childCount(), 1) << "one cell for the day's keys";
    // The page must stay up behind the overlay for as long as the reward is showing.
    EXPECT_TRUE(page->rectPopUp->gameObject().activeSelf());
    // Nothing is clicked here: the overlay ends by itself within these four seconds, and its end
    // is what closes the page.
    run.Seconds(4);
    EXPECT_FALSE(overlay->rectRewardGroup->gameObject().activeSelf());
    EXPECT_FALSE(page->rectPopUp->gameObject().activeSelf()) << "the overlay's end closes the page";
}

}  // namespace
}  // namespace loading_test
