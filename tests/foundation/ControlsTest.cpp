// The game base's everyday services: the sound and vibration toggles, the fades and the delayed
// call, the popups of the social and reward screens (one at a time, under "UICanvas"), the
// tracking lines, the read-only properties, and the safe-area fitter.
#include <chrono>
#include <tuple>

#include "KvtControllerFixture.h"
#include "engine/Clock.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/kvt/FadeController.h"
#include "foundation/kvt/Level.h"
#include "foundation/vemo/SafeArea.h"

namespace kvt_test {
namespace {

using Kvt::KvtController;
using Vemo::SecurePrefs;

// Adds nothing to the base fixture. It gives these tests their own suite name and serves as the
// base of PopupTest.
struct ControlsTest : KvtControllerTest {};

TEST_F(ControlsTest, EachToggleStoresTheOppositeAndTheSourceFollowsTheStoredValue) {
    KvtController& kvt = Boot();
    Vemo::AudioManager& audio = Vemo::AudioManager::Instance();
    EXPECT_FALSE(kvt.IsMuted());
    kvt.ToggleMuteMusic();
    // The setting is kept as the text "True" or "False", so the test checks the exact spelling as
    // well as the state of the audio manager.
    EXPECT_EQ(SecurePrefs::GetString("mute"), "True");
    EXPECT_TRUE(audio.IsMusicMuted());
    EXPECT_FALSE(audio.IsSFXMuted());
    kvt.ToggleMuteMusic();
    EXPECT_EQ(SecurePrefs::GetString("mute"), "False");
    EXPECT_FALSE(audio.IsMusicMuted());

    // Music is back on at this point, so a muted music channel after this call would mean that the
    // two toggles share a flag.
    kvt.ToggleMuteSFX();
    EXPECT_TRUE(kvt.IsSFXMuted());
    EXPECT_TRUE(audio.IsSFXMuted());
    EXPECT_FALSE(audio.IsMusicMuted());

    EXPECT_TRUE(kvt.IsVibrationEnabled());
    // Using the vibration must leave its setting alone; only the toggle below may change it.
    kvt.TriggerTaptic(1);
    kvt.Vibrate();
    EXPECT_TRUE(kvt.IsVibrationEnabled());
    kvt.ToggleVibration();
    EXPECT_FALSE(kvt.IsVibrationEnabled());

    // A toggle alone saves nothing.
    EXPECT_TRUE(host->prefixedWrites.empty());
}

TEST_F(ControlsTest, InvokeRunsOnceAfterItsDelayInGameTime) {
    KvtController& kvt = Boot();
    // The callback holds a reference to this local, so the counter has to live until the delayed
    // call has run.
    int calls = 0;
    kvt.Invoke([&] { ++calls; }, 1);
    // With a time scale of 0 the clock advances three seconds but game time stands still, so none
    // of the one-second delay is used up.
    engine::Time::SetTimeScale(0);
    t.Seconds(3);
    EXPECT_EQ(calls, 0);
    engine::Time::SetTimeScale(1);
    // After 0.9 s of game time the call is still due, and 0.2 s more makes 1.1 s and passes the
    // delay. The two further seconds at the end would expose a call that repeats.
    t.Seconds(0.9);
    EXPECT_EQ(calls, 0);
    t.Seconds(0.2);
    EXPECT_EQ(calls, 1);
    t.Seconds(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(ControlsTest, FadesGoThroughTheFadeLayer) {
    // The layer starts inactive, so finding it active right after FadeIn proves that the fade
    // itself switched it on.
    KvtController& kvt = Boot([](KvtController& k) {
        auto& layer = engine::GameObject::Create("Fade", &k.transform());
        layer.SetActive(false);
        k.fade = &layer.AddComponent<Kvt::FadeController>();
    });
    std::vector<std::string> done;
    kvt.FadeIn([&] { done.push_back("in"); }, 0);
    EXPECT_TRUE(kvt.fade->gameObject().activeSelf());
    // The pause lets the fade in finish and report before the fade out starts, which gives the
    // order "in", "out" checked below.
    t.Seconds(0.4);
    kvt.FadeOut([&] { done.push_back("out"); }, 0);
    t.Seconds(0.4);
    EXPECT_EQ(done, (std::vector<std::string>{"in", "out"}));
    EXPECT_FALSE(kvt.fade->gameObject().activeSelf());

    // Without a layer the request is logged and the callback is not run by the call, so a caller
    // that waits for it gets no answer.
    kvt.fade = nullptr;
    kvt.FadeIn([&] { done.push_back("never"); }, 0);
    EXPECT_TRUE(t.log().Contains("no fade"));
    EXPECT_EQ(done.size(), 2u);
}

// --- popups: stand-ins for the menus' controllers, made from templates built here ---

struct Journal {
    std::vector<std::string> lines;
};
Journal& Popups() {
    static Journal j;
    return j;
}

// Keeps its text in the object and also writes it to the journal, so a test can tell what the open
// popup shows from how often Init ran. The two callbacks are ignored.
struct Message : Kvt::MessagePopup {
    std::string text;
    void Init(const std::string& message, Kvt::PopupAction, Kvt::PopupAction) override {
        text = message;
        Popups().lines.push_back("message " + message);
    }
};
// Calls the show callback from within Init, so the caller's counter equals the number of Init
// calls.
struct Invite : Kvt::InvitePopup {
    void Init(Kvt::PopupAction show, Kvt::PopupAction) override {
        Popups().lines.push_back("invite");
        if (show) show();
    }
};
// Writes nothing to the journal; its test relies on the returned pointer and the log.
struct Welfare : Kvt::WelfarePopup {
    void Init(Kvt::PopupAction) override {}
};
// The two ways in write different lines, so the journal tells which of them opened the popup.
struct Reward : Kvt::RewardPopup {
    void Init(const Kvt::RewardPack&) override { Popups().lines.push_back("reward pack"); }
    void InitReward(const Kvt::RewardList& rewards, Kvt::PopupAction, Kvt::PopupAction) override {
        Popups().lines.push_back("rewards " + std::to_string(rewards.size()));
    }
};

// Registers a template for each of the four popups and creates the canvas before a test boots the
// controller. A test can then replace a template or destroy the canvas to reach the failure paths.
struct PopupTest : ControlsTest {
    // Not owned. After a test has destroyed the canvas this pointer dangles, so Children() must
    // not be called from then on.
    engine::GameObject* canvas = nullptr;
    PopupTest() {
        Popups().lines.clear();
        Template<Message>(Kvt::MessagePopup::kTemplate);
        Template<Invite>(Kvt::InvitePopup::kTemplate);
        Template<Welfare>(Kvt::WelfarePopup::kTemplate);
        Template<Reward>(Kvt::RewardPopup::kTemplate);
        canvas = &engine::GameObject::Create("UICanvas");
    }
    template <typename T> static void Template(const char* path) {
        auto root = engine::GameObject::CreateDetached(path);
        root->AddComponent<T>();
        engine::Resources::RegisterTemplate(path, std::move(root));
    }
    // Popups are attached directly to the canvas, so this is the number of open ones.
    int Children() const { return static_cast<int>(canvas->transform().childCount()); }
};

TEST_F(PopupTest, AMessageWhileOneShowsChangesNothing) {
    KvtController& kvt = Boot();
    kvt.ShowNoDataPop("first", {}, {});
    // The second request is dropped, not queued: the journal, the child count and the log line all
    // stay as the first call left them.
    kvt.ShowNoDataPop("second", {}, {});
    EXPECT_EQ(Popups().lines, (std::vector<std::string>{"message first"}));
    EXPECT_EQ(Children(), 1);
    EXPECT_EQ(t.log().Count("Show MessageUIController"), 1);
    // Instance() gives the base type, and the cast also proves that the popup was made from the
    // registered template. The assertion guards the dereferences that follow.
    auto* shown = dynamic_cast<Message*>(Kvt::MessagePopup::Instance());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, "first");
    EXPECT_EQ(&shown->transform().parent()->gameObject(), canvas);

    // Once it has closed, the next one opens.
    engine::DestroyImmediate(shown->gameObject());
    // The previous popup was destroyed at once, so no frame is needed before the next request. The
    // pointer to it must not be used any more.
    kvt.ShowNoDataPop("third", {}, {});
    EXPECT_EQ(Popups().lines.back(), "message third");
}

TEST_F(PopupTest, TheInviteAndWelfareCreatorsReturnTheOpenPanel) {
    KvtController& kvt = Boot();
    int shows = 0;
    Kvt::InvitePopup* first = kvt.ShowInvitePop([&] { ++shows; }, {});
    ASSERT_NE(first, nullptr);
    // The second call passes a working callback, yet the counter stays at 1, because an open panel
    // is returned as it is.
    EXPECT_EQ(kvt.ShowInvitePop([&] { ++shows; }, {}), first);
    EXPECT_EQ(shows, 1);  // Init is not called again
    EXPECT_EQ(t.log().Count("Show"), 0);  // the invite creator writes no line

    Kvt::WelfarePopup* welfare = kvt.CreateWelfareUI();
    ASSERT_NE(welfare, nullptr);
    EXPECT_EQ(kvt.CreateWelfareUI(), welfare);
    EXPECT_EQ(t.log().Count("Show WelfareUIController"), 1);
    // One popup at a time holds per kind: the invite and the welfare panel are open side by side.
    EXPECT_EQ(Children(), 2);
}

TEST_F(PopupTest, BothRewardCreatorsShareOnePopup) {
    KvtController& kvt = Boot();
    struct Pack : Kvt::RewardPack {} pack;
    // The list has three entries, hence "rewards 3". The pack passed next goes through the other
    // overload, finds the popup open and leaves no "reward pack" line.
    kvt.ShowRewardUIController(Kvt::RewardList(3), {}, {});
    kvt.ShowRewardUIController(pack);
    EXPECT_EQ(Popups().lines, (std::vector<std::string>{"rewards 3"}));
    EXPECT_EQ(t.log().Count("Show RewardPopupUIForSelf"), 1);
}

TEST_F(PopupTest, ATemplateWithoutItsControllerLeavesNoCopyBehind) {
    KvtController& kvt = Boot();
    engine::Resources::RegisterTemplate(Kvt::RewardPopup::kTemplate, engine::GameObject::CreateDetached("Bare"));
    kvt.ShowRewardUIController(Kvt::RewardList(1), {}, {});
    // A failed attempt must not block the next one, so the second call tries again and logs again.
    // With no frame run in between, the child count shows that nothing is left on the canvas even
    // for a moment.
    kvt.ShowRewardUIController(Kvt::RewardList(1), {}, {});
    EXPECT_EQ(Children(), 0);
    EXPECT_EQ(t.log().Count("has no popup controller"), 2);
}

TEST_F(PopupTest, WithoutAUICanvasNothingOpensAndTheGameGoesOn) {
    KvtController& kvt = Boot();
    // The canvas goes after the boot, so the creator has to notice its absence when a popup is
    // requested. It answers with null and a log line.
    engine::DestroyImmediate(*canvas);
    EXPECT_EQ(kvt.ShowInvitePop({}, {}), nullptr);
    EXPECT_TRUE(t.log().Contains("no UICanvas"));
    EXPECT_TRUE(Popups().lines.empty());
}

// --- tracking and properties ---

TEST_F(ControlsTest, TrackingLinesAreVerboseOnlyAndARetryNamesTheSelectedLevel) {
    KvtController& kvt = Boot([](KvtController& k) { k.verboseLog = true; });
    // The selected level, 12, differs from the 5 passed to TrackLevelRetry. The expected line says
    // 12, so the retry ignores its own level argument, while the complete and fail lines use
    // theirs.
    Kvt::Level::Select("main", 12);
    kvt.TrackLevelRetry(5, 2, 0, "p");
    kvt.TrackLevelComplete(3, 1, 7);
    kvt.TrackLevelFail(4, 2, 0);
    kvt.TrackGameStart();
    EXPECT_TRUE(t.log().Contains("[KVT] Level Restart: 12, Attempt: 2, Score: 0, Placement: p"));
    EXPECT_TRUE(t.log().Contains("[KVT] Level Complete: 3, Attempt: 1, Score: 7"));
    EXPECT_TRUE(t.log().Contains("[KVT] Level Failed: 4, Attempt: 2, Score: 0"));
    EXPECT_TRUE(t.log().Contains("[KVT] Game Start"));

    kvt.verboseLog = false;
    // The lines written above would still be counted, so the log is emptied before the silent
    // call.
    t.log().Clear();
    kvt.TrackLevelComplete(3, 1, 7);
    EXPECT_EQ(t.log().Count("[KVT]"), 0);
}

// Lets a test change the two answers behind removed ads between calls.
struct AdsHost : FakeHost {
    bool iaa = false, removed = false;
    bool IsIAA() const override { return iaa; }
    bool IsRemoveAd() const override { return removed; }
};

TEST_F(ControlsTest, RemovedAdsWhenTheBuildIsAdsOnlyOrTheSdkRemovedThem) {
    auto ads = std::make_shared<AdsHost>();
    // Set before the host is installed, so the controller finds the SDK ready when it is created.
    ads->overSDK = true;
    Kvt::KvtHost::Install(ads);
    KvtController& kvt = Create();
    // The four rows are the full truth table of "or". One controller serves them all, so the
    // answer has to be asked from the host anew on each call. On failure the message gives the two
    // inputs, such as "10".
    for (auto [iaa, removed, expected] : std::vector<std::tuple<bool, bool, bool>>{
             {false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}}) {
        ads->iaa = iaa;
        ads->removed = removed;
        EXPECT_EQ(kvt.HasRemoveAds(), expected) << iaa << removed;
    }
}

TEST_F(ControlsTest, TheDataFolderAlwaysComesFromThePlatform) {
    // Stored before the boot, so the controller meets the foreign path while it loads its data.
    Store("persistentDataPath", "/somewhere/else");  // a copy that a restored archive could bring
    KvtController& kvt = Boot();
    EXPECT_EQ(kvt.PersistentDataPath(), t.dir().path());
    EXPECT_EQ(Stored("persistentDataPath"), "/somewhere/else");  // neither trusted nor rewritten
}

TEST_F(ControlsTest, TheLastAppOpenAdvertisementIsReadFromTicks) {
    KvtController& kvt = Create();  // the SDK is not ready: the store is open, nothing loaded
    // The date returned when the stored value is missing or unusable.
    const auto zero = std::chrono::sys_days{std::chrono::year{1} / 1 / 1};
    EXPECT_EQ(kvt.LastShownInterOpenAd(), zero);
    // Readiness is noticed while frames run, so one frame has to pass after the flag is set.
    host->overSDK = true;
    t.Frames(1);
    const auto day = std::chrono::sys_days{std::chrono::year{2026} / 3 / 4};
    SecurePrefs::SetLong(KvtController::PrefsInterOpenLastShown, engine::ToTicks(day));
    EXPECT_EQ(kvt.LastShownInterOpenAd(), day);
    // A negative count and plain text both fall back to the zero date instead of throwing.
    for (const char* bad : {"-5", "not a number"}) {
        SecurePrefs::SetString(KvtController::PrefsInterOpenLastShown, bad);
        EXPECT_EQ(kvt.LastShownInterOpenAd(), zero) << bad;
    }
    // One line for each bad value. The read with nothing stored and the valid read therefore wrote
    // none.
    EXPECT_EQ(t.log().Count("LastShownInterOpenAd"), 2);
}

// --- the safe-area fitter ---

TEST_F(ControlsTest, TheFitterAnchorsToTheSafeAreaPlusThePaddingWhichTheGameBaseClearsEachFrame) {
    engine::Screen::SetSize(1000, 2000);
    // The anchors are fractions of the screen: the lower edge is 100 / 2000 = 0.05 and the upper
    // one (100 + 1800) / 2000 = 0.95.
    engine::Screen::SetSafeArea({0, 100, 1000, 1800});
    auto& panel = engine::GameObject::Create("Panel");
    auto& rt = engine::RectTransform::Ensure(panel);
    auto& fitter = panel.AddComponent<Vemo::SafeArea>();
    t.Frames(1);
    EXPECT_EQ(rt.anchorMin(), (engine::Vector2{0, 0.05f}));
    EXPECT_EQ(rt.anchorMax(), (engine::Vector2{1, 0.95f}));
    EXPECT_EQ(fitter.lastSafeArea, (engine::Rect{0, 100, 1000, 1800}));

    // Without the game base the padding stays and widens the area.
    Vemo::SafeArea::SetGlobalSafeAreaPadding({0, -100, 0, 200});
    // The padding is added field by field: y becomes 100 - 100 = 0 and the height 1800 + 200 =
    // 2000, which is the whole screen.
    t.Frames(1);
    EXPECT_EQ(rt.anchorMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(rt.anchorMax(), (engine::Vector2{1, 1}));

    Boot();
    Vemo::SafeArea::SetGlobalSafeAreaPadding({0, -100, 0, 200});
    // The second frame gives the fitter a turn after the padding has been cleared, whichever of
    // the two runs first within a frame.
    t.Frames(2);
    EXPECT_EQ(Vemo::SafeArea::globalSafeAreaPadding(), (engine::Rect{0, 0, 0, 0}));
    EXPECT_EQ(rt.anchorMin(), (engine::Vector2{0, 0.05f}));
}

}  // namespace
}  // namespace kvt_test
