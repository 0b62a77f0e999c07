// The invite and welfare panels from their shipped templates over a booted game, with a platform
// that answers share, invite and the invited-friends query when the test says so, and scripted
// subscription answers: tier claims, the share and subscribe grants, their failures, and the two
// callers that open the welfare panel (the settings window and the pause window).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/DataUpLoading.h"
#include "app/Events.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/LoadingTestFixture.h"
#include "app/UserData.h"
#include "app/leveltime/PauseUIController.h"
#include "app/meta/RewardSO.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kvt/KvtController.h"
#include "menus/InviteUIController.h"
#include "menus/MenuText.h"
#include "menus/MenuTypes.h"
#include "menus/MessageUIController.h"
#include "menus/SettingsUIController.h"
#include "menus/WelfareUIController.h"
#include "screens/ShopUIController.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"
#include "sdk/TQSDKManager.h"
#include "sdk/platform/SubscribeManager.h"

namespace loading_test {
namespace {

using Sticker::DataUpLoading;
using Sticker::Glimmerfold_UserProfile;
using Sticker::InviteUIController;
using Sticker::UserData;
using Sticker::WelfareUIController;
using TiravoSDK::DataStruct::InviteDataList;

// A platform whose share, invite and invite-query answers wait until the test gives them.
struct AnsweringPlatform final : TiravoSDK::TQSDKBase {
    // Each request is appended and left unanswered, so an index is the order of asking: shares[0]
    // is the first press. A test answers by calling the stored callback, which lets it press twice
    // before any answer or answer after the panel is gone.
    std::vector<std::pair<std::string, BoolCallback>> shares;
    std::vector<BoolCallback> invites;
    std::vector<InviteCallback> queries;
    void Share(const std::string& location, BoolCallback callback) override { shares.emplace_back(location, std::move(callback)); }
    void Invite(BoolCallback callback) override { invites.push_back(std::move(callback)); }
    void QueryInviteData(InviteCallback callback) override { queries.push_back(std::move(callback)); }
};

// The analytics context as "source/action/type".
std::string Context() {
    const DataUpLoading& c = DataUpLoading::GetInstance();
    // Reads "none/none/None" while no context is set, the value the tests expect before and after
    // a grant.
    return std::string(DataUpLoading::Name(c.Source)) + "/" + std::string(DataUpLoading::Name(c.Action)) + "/" +
           std::string(TiravoSDK::DataAnalytics::Name(c.EventType));
}

// A reward that records, when claimed, the analytics context and what `probe` reads then, and
// grants the panel's own reward it stands for.
struct RecordingReward final : Sticker::RewardSO {
    // Shared and not held by value for two reasons: Claim is const yet has to add to it, and Copy
    // then hands the same list to the copy, so a claim made on a copy is still seen by the test.
    std::shared_ptr<std::vector<std::string>> claims = std::make_shared<std::vector<std::string>>();
    // May be left empty; the claim is then recorded with the context alone.
    std::function<std::string()> probe;
    std::shared_ptr<const RewardSO> inner;
    void Claim() const override {
        // Recorded before the inner reward is granted, so the line shows what was stored at the
        // moment of the claim, as in "welfare_panel/invite/output 2", where 2 is the probe's
        // answer.
        claims->push_back(Context() + (probe ? " " + probe() : ""));
        if (inner) inner->Claim();
    }
    std::shared_ptr<RewardSO> Copy() const override { return std::make_shared<RecordingReward>(*this); }
};

// Fixture for the invite and welfare panels. Boot has to come first in a test: it brings up the
// game, the canvas and the scripted platform. The Open helpers then go through the game's own
// controller, so the panels are made the way the game makes them.
class WelfareTest : public BootRun {
protected:
    void SetUp() override {
        BootRun::SetUp();
        Sticker::RegisterMenuTypes();
        Sticker::UI::RegisterShopTypes();  // the self reward popup
    }
    void TearDown() override {
        // The handlers sit in a singleton that outlives the test, and the ones set by the
        // subscription test capture its local variables by reference. They are dropped here so
        // that no later test can call them.
        TiravoSDK::SubscribeManager::Instance().versionUpdateRequest = nullptr;
        TiravoSDK::SubscribeManager::Instance().versionUpdateQuery = nullptr;
        BootRun::TearDown();
    }
    void Boot() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
        loading = Sticker::LoadingController::Instance();
        // Simulated seconds, enough for the boot scene to get to the game scene, which the next
        // line checks.
        run.Seconds(6);
        ASSERT_TRUE(Loaded("Game"));
        // The popups need a canvas by this name to be placed in, so it has to exist before a panel
        // or a message is opened.
        canvas = &engine::GameObject::Create("UICanvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        platform = &engine::GameObject::Create("ScriptedPlatform").AddComponent<AnsweringPlatform>();
        // Replaces the platform after the game has booted, so the lists of waiting callbacks start
        // empty and hold just what the test's own presses ask for.
        TiravoSDK::TQ::API().SetSDK(*platform);
    }
    static Glimmerfold_UserProfile& Profile() { return Glimmerfold_UserProfile::GetInstance(); }
    // Reads by the storage key and not through the typed getters, so a test sees the saved text
    // itself, such as "2" or "False".
    static std::string Stored(const char* name) { return Profile().GetOtherLocalStorage(name); }
    static void Click(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        // Runs the button's listeners directly, without pointer input, so a press works whatever
        // lies over the button.
        button->onClick.Invoke();
    }
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
    static Kvt::KvtController& Game() { return *Kvt::KvtController::Instance(); }
    // The states as the panel treats them: 0 is not claimable yet, 1 can be claimed, 2 has been
    // claimed.
    static void SetTiers(int first, int second, int third) {
        Profile().SetInviteFirstState(first);
        Profile().SetInviteSecondState(second);
        Profile().SetInviteThirdState(third);
    }
    InviteUIController& OpenInvite() {
        Game().ShowInvitePop({}, {});
        // The panel sets itself up and opens on its first active frame, so its labels and marks
        // can be read only after this.
        run.Frames(1);
        InviteUIController* invite = InviteUIController::Instance();
        EXPECT_NE(invite, nullptr);
        return *invite;
    }
    WelfareUIController& OpenWelfare() {
        Game().CreateWelfareUI();
        run.Frames(1);
        WelfareUIController* welfare = WelfareUIController::Instance();
        EXPECT_NE(welfare, nullptr);
        return *welfare;
    }
    // A recording reward in place of a panel's own.
    static std::shared_ptr<RecordingReward> Recording(std::shared_ptr<const Sticker::RewardSO>& slot,
                                                      std::function<std::string()> probe) {
        auto reward = std::make_shared<RecordingReward>();
        reward->probe = std::move(probe);
        // The slot's own reward is kept before the slot is overwritten below. The other way round
        // the recorder would become its own inner reward, and Claim would call itself without end.
        reward->inner = slot;
        // Taken over so that the replacement stands for the same number as the reward it covers.
        if (slot) reward->amount = slot->Amount();
        slot = reward;
        return reward;
    }
    static std::string MessageShown() {
        // No popup, or one of another type, gives a null pointer from the cast and so an empty
        // text, which a comparison with a real message then fails.
        auto* message = dynamic_cast<Sticker::MessageUIController*>(Kvt::MessagePopup::Instance());
        return message && message->info ? message->info->text : "";
    }

    engine::GameObject* canvas = nullptr;
    AnsweringPlatform* platform = nullptr;
};

TEST_F(WelfareTest, AClaimableTierIsClaimedOnceStoredBeforeTheGrantAndOtherTiersGrantNothing) {
    Boot();
    Profile().SetInviteCount(3);
    // The states are set by hand, apart from the count: the second tier shows 3/3 and still has
    // state 0. What can be claimed below therefore follows from the stored state and not from the
    // progress.
    SetTiers(1, 0, 2);
    const std::int64_t keys = UserData::Keys();

    InviteUIController& invite = OpenInvite();
    // The context and the stored first-tier state as the reward is claimed.
    auto reward = Recording(invite.tiers[0].reward, [] { return Stored("WelfareInviteFirstStateName"); });
    const std::vector<std::string>& grants = *reward->claims;
    EXPECT_TRUE(invite.window->gameObject().activeSelf()) << "opens on its first active frame";
    EXPECT_FALSE(run.log().Contains("no object at path")) << "every field of the template is bound";
    const std::string invited = Sticker::MenuText::Lang("InviteShowNoHave");
    // A key without a translation would come back as itself, so this makes sure the labels below
    // are compared with real text.
    ASSERT_NE(invited, "InviteShowNoHave");
    std::vector<std::string> progress, amounts;
    for (const InviteUIController::Tier& tier : invite.tiers) {
        progress.push_back(tier.inviteNum->text);
        amounts.push_back(tier.num->text);
    }
    EXPECT_EQ(progress, (std::vector<std::string>{invited + " 3/1", invited + " 3/3", invited + " 3/5"}));
    EXPECT_EQ(amounts, (std::vector<std::string>{"x5", "x10", "x20"}));
    // Marks per state: claimable, below the threshold, claimed.
    struct Marks {
        bool dot, claimed, notClaimed;
        // Lets EXPECT_EQ compare the three marks of a tier in one go.
        bool operator==(const Marks&) const = default;
    };
    auto marks = [&](int tier) {
        const InviteUIController::Tier& t = invite.tiers[static_cast<std::size_t>(tier)];
        return Marks{Shown(t.dot), Shown(t.claimed), Shown(t.notClaimed)};
    };
    EXPECT_EQ(marks(0), (Marks{true, false, true}));
    EXPECT_EQ(marks(1), (Marks{false, false, true}));
    EXPECT_EQ(marks(2), (Marks{false, true, false}));

    // State 0, state 2 and an index past the tiers grant nothing and change nothing.
    for (int index : {2, 3, 4, 0}) {
        SCOPED_TRACE(index);
        // Counts tiers from 1, as State does, while the arrays count from 0. So 2 is the unreached
        // second tier, 3 the claimed third, and 4 and 0 lie on either side of the range.
        invite.Button_Get(index);
        EXPECT_EQ(UserData::Keys(), keys);
        EXPECT_EQ(Kvt::RewardPopup::Instance(), nullptr);
        EXPECT_EQ(Stored("WelfareInviteSecondStateName"), "0");
        EXPECT_EQ(Stored("WelfareInviteThirdStateName"), "2");
        EXPECT_EQ(Context(), "none/none/None");
    }

    Click(invite.buttonGet[0]);
    // The recorder passes the claim on to the panel's own reward, so the first tier's "x5" really
    // arrives as 5 keys.
    EXPECT_EQ(UserData::Keys(), keys + 5);
    EXPECT_EQ(grants, std::vector<std::string>{"welfare_panel/invite/output 2"}) << "state 2 stored before the grant";
    EXPECT_EQ(Context(), "none/none/None") << "cleared after the grant";
    EXPECT_NE(Kvt::RewardPopup::Instance(), nullptr) << "the self reward popup shows the reward";
    EXPECT_EQ(marks(0), (Marks{false, true, false}));
    EXPECT_EQ(invite.State(1), 2);

    // The tier is in state 2 by now, so this press meets the same refusal as the third tier did
    // above.
    Click(invite.buttonGet[0]);
    EXPECT_EQ(UserData::Keys(), keys + 5) << "a second press grants nothing";
    EXPECT_EQ(grants.size(), 1u);
    EXPECT_TRUE(run.log().Contains("Invite success"));
}

TEST_F(WelfareTest, ClosingTheInvitePanelQueriesTheInvitedFriendsAndTheAnswerIsStoredAfterItIsGone) {
    Boot();
    Profile().SetInviteCount(1);
    std::vector<std::string> order;
    Game().ShowInvitePop([&] { order.push_back("show"); }, [&] { order.push_back("hide"); });
    run.Frames(1);
    // A Ref turns false once its object is destroyed, which the check after closing relies on; a
    // plain pointer could not tell.
    engine::Ref<InviteUIController> invite(InviteUIController::Instance());
    ASSERT_TRUE(invite);
    EXPECT_EQ(order, std::vector<std::string>{"show"});
    Click(invite->buttonInvite);
    ASSERT_EQ(platform->invites.size(), 1u);
    platform->invites[0](true);
    EXPECT_TRUE(run.log().Contains("invite back Game"));

    int reflashes = 0;
    // Registered under this test as owner, which RemoveAll uses at the end. The removal matters
    // because the action refers to a local counter.
    Sticker::Events::REFLASHINVITE().Add([&] { ++reflashes; }, this);
    Click(invite->buttonClose);
    // A second press while the panel is already closing must not start another close, or there
    // would be two queries and two "hide" entries.
    Click(invite->buttonClose);
    // The two steps bracket the overlay's fade: nothing is asked after 0.2 s, and the query is
    // there at 0.3 s.
    run.Seconds(0.2);
    EXPECT_TRUE(platform->queries.empty()) << "asked once the overlay is out";
    run.Seconds(0.1);
    ASSERT_EQ(platform->queries.size(), 1u) << "one close, one query";
    EXPECT_EQ(order, (std::vector<std::string>{"show", "hide"}));
    run.Frames(1);
    EXPECT_FALSE(invite) << "destroyed";

    // The length of the list is what counts: four entries, empty as they are, raise the stored
    // count from 1 to 4. The panel no longer exists, so storing the answer cannot depend on it.
    platform->queries[0](std::vector<InviteDataList>(4));
    EXPECT_EQ(Profile().InviteCount(), 4);
    EXPECT_EQ(Stored("WelfareInviteCountName"), "4");
    EXPECT_EQ(reflashes, 1);
    EXPECT_TRUE(run.log().Contains("Invite count:4"));
    Sticker::Events::REFLASHINVITE().RemoveAll(this);
}

TEST_F(WelfareTest, TheSettingsWelfareButtonOpensThePanelWhoseInviteTileStopsOnceEveryTierIsClaimed) {
    Boot();
    const engine::GameObject* menu = engine::Resources::LoadTemplate("Scenes/Menu");
    ASSERT_NE(menu, nullptr);
    engine::Transform* root = menu->transform().Find("SettingsUI");
    ASSERT_NE(root, nullptr);
    engine::Instantiate(root->gameObject());
    run.Frames(1);
    Sticker::SettingsUIController* settings = Sticker::SettingsUIController::Instance();
    ASSERT_NE(settings, nullptr);
    // Set before the panel opens, so its share tile has to come up as taken while the subscribe
    // tile, still open, shows its effect.
    Profile().SetCanDailyShare(false);
    Click(settings->buttonWelfare);
    run.Frames(1);
    WelfareUIController* welfare = WelfareUIController::Instance();
    ASSERT_NE(welfare, nullptr);
    EXPECT_FALSE(run.log().Contains("no object at path")) << "every field of the template is bound";
    // Set up and shown on its first active frame, with nobody calling it.
    EXPECT_TRUE(welfare->window->gameObject().activeSelf());
    EXPECT_EQ(welfare->tiles[WelfareUIController::Share].num->text, "x1");
    // The same amount as the third and largest invite tier.
    EXPECT_EQ(welfare->tiles[WelfareUIController::Invite].num->text, "x20");
    EXPECT_TRUE(Shown(welfare->tiles[WelfareUIController::Share].taken));
    EXPECT_FALSE(Shown(welfare->tiles[WelfareUIController::Share].effect));
    EXPECT_FALSE(Shown(welfare->tiles[WelfareUIController::Subscribe].taken));
    EXPECT_TRUE(Shown(welfare->tiles[WelfareUIController::Subscribe].effect));
    run.Seconds(0.3);
    EXPECT_TRUE(welfare->buttonClose->gameObject().activeSelf()) << "the close button after the scale-in";

    SetTiers(2, 2, 2);
    Click(welfare->buttonInvite);
    EXPECT_EQ(Kvt::InvitePopup::Instance(), nullptr);
    // One unclaimed tier is enough to open the invite panel, even in state 0 with nothing to claim
    // yet.
    SetTiers(2, 2, 0);
    Click(welfare->buttonInvite);
    run.Frames(1);
    ASSERT_NE(InviteUIController::Instance(), nullptr);
    EXPECT_TRUE(InviteUIController::Instance()->window->gameObject().activeSelf());
}

TEST_F(WelfareTest, TheShareRewardIsGrantedOnceOnTheFirstAnswerAndAFailedShareShowsMessage3) {
    Boot();
    WelfareUIController& welfare = OpenWelfare();
    auto reward = Recording(welfare._shareReward, [] { return Stored("WelfareCanDailyShareName"); });

    // A failure first: the message, nothing granted, the share still open.
    Click(welfare.buttonShare);
    // The press just asks the platform. Nothing is granted or refused until the stored callback is
    // called.
    ASSERT_EQ(platform->shares.size(), 1u);
    EXPECT_EQ(platform->shares[0].first, "welfare");
    platform->shares[0].second(false);
    run.Frames(1);
    EXPECT_EQ(MessageShown(), Sticker::MenuText::Lang("Message3"));
    EXPECT_NE(MessageShown(), "Message3");
    EXPECT_TRUE(reward->claims->empty());
    EXPECT_TRUE(Profile().CanDailyShare());

    // Two presses before any answer: both ask, only the first success pays.
    Click(welfare.buttonShare);
    Click(welfare.buttonShare);
    ASSERT_EQ(platform->shares.size(), 3u);
    // Entry 0 was the failed share, so the two presses are entries 1 and 2. The first success pays
    // and closes today's share; the second finds it closed and grants nothing.
    platform->shares[1].second(true);
    platform->shares[2].second(true);
    // The flag still reads "True" when the reward is claimed and "False" afterwards. The invite
    // tiers do it the other way round and store their new state before the grant.
    EXPECT_EQ(*reward->claims, std::vector<std::string>{"welfare_panel/share/output True"});
    EXPECT_EQ(Context(), "none/none/None");
    EXPECT_EQ(Stored("WelfareCanDailyShareName"), "False");
    EXPECT_TRUE(Shown(welfare.tiles[WelfareUIController::Share].taken));
    EXPECT_NE(Kvt::RewardPopup::Instance(), nullptr);
    EXPECT_EQ(run.log().Count("Share success"), 1);

    // After today's share the button asks nothing.
    Click(welfare.buttonShare);
    EXPECT_EQ(platform->shares.size(), 3u);
}

TEST_F(WelfareTest, TheSubscriptionGrantsOnTheSecondAnswerAndAFailedRequestShowsMessage2) {
    Boot();
    WelfareUIController& welfare = OpenWelfare();
    auto reward = Recording(welfare._subscribeReward, [] { return Stored("WelfareCanSubscribeName"); });
    TiravoSDK::SubscribeManager& subscriptions = TiravoSDK::SubscribeManager::Instance();
    int requests = 0;
    bool requestFails = true, subscribed = false;
    // Subscribing takes two answers, this request and then the query below. Here the request is
    // answered at once, and the counter shows how many presses got as far as asking.
    subscriptions.versionUpdateRequest = [&](auto success, auto failure) {
        ++requests;
        if (requestFails) failure("no platform");
        else success();
    };
    std::vector<std::function<void()>> answers;  // successful queries, answered by the test
    subscriptions.versionUpdateQuery = [&](auto success, auto failure) {
        // Kept and not called, so that two presses can both be waiting before the first one pays.
        // Without a subscription the query fails on the spot.
        if (subscribed) answers.push_back(std::move(success));
        else failure("not subscribed");
    };

    Click(welfare.buttonSubcribe);
    run.Frames(1);
    EXPECT_EQ(MessageShown(), Sticker::MenuText::Lang("Message2"));
    EXPECT_NE(MessageShown(), "Message2");

    // From here the request succeeds but the query still reports no subscription, so a good first
    // answer alone grants nothing and leaves the offer open.
    requestFails = false;
    Click(welfare.buttonSubcribe);
    EXPECT_TRUE(run.log().Contains("phone haven't  subscribe"));
    EXPECT_TRUE(reward->claims->empty());
    EXPECT_TRUE(Profile().CanSubscribe());

    // Two presses before the answers: only the first pays.
    subscribed = true;
    Click(welfare.buttonSubcribe);
    Click(welfare.buttonSubcribe);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(reward->claims->empty());
    // Both answers are successes. The first grants the reward and clears the flag, and the second
    // then finds the flag cleared.
    for (const std::function<void()>& answer : answers) answer();
    EXPECT_EQ(*reward->claims, std::vector<std::string>{"welfare_panel/subscribe/output True"});
    EXPECT_EQ(Context(), "none/none/None");
    EXPECT_EQ(Stored("WelfareCanSubscribeName"), "False");
    EXPECT_TRUE(Shown(welfare.tiles[WelfareUIController::Subscribe].taken));
    EXPECT_TRUE(run.log().Contains("subscribe success"));

    Click(welfare.buttonSubcribe);
    // One failed request, one without a subscription and the two double presses make 4; the last
    // press adds none.
    EXPECT_EQ(requests, 4) << "no request once the reward is taken";
    EXPECT_EQ(reward->claims->size(), 1u);
}

TEST_F(WelfareTest, ThePauseWindowsWelfareButtonOpensThePanelThatResumesTheLevelWhenClosed) {
    // Has to come before Boot, which loads the game scene.
    UseShippedGameScene();
    Boot();
    Sticker::PauseUIController* pause = Sticker::PauseUIController::Open();
    ASSERT_NE(pause, nullptr);
    run.Frames(2);
    std::vector<bool> clock;
    // Keeps every value raised and not just the last, so the end of the test can tell one restart
    // of the clock from several.
    Sticker::Events::STARTGAMETIME().Add([&](bool on) { clock.push_back(on); }, this);
    Click(pause->buttonWelfare);
    // Time for the pause window to close and the welfare panel to open and finish its own
    // scale-in, after which its close button can be used.
    run.Seconds(0.5);
    EXPECT_EQ(Sticker::PauseUIController::Instance(), nullptr) << "the pause window made way";
    engine::Ref<WelfareUIController> welfare(WelfareUIController::Instance());
    ASSERT_TRUE(welfare);
    EXPECT_TRUE(welfare->window->gameObject().activeSelf());
    EXPECT_TRUE(clock.empty()) << "the level stays held while the welfare panel shows";

    Click(welfare->buttonClose);
    run.Seconds(0.3);
    EXPECT_FALSE(welfare);
    EXPECT_EQ(clock, std::vector<bool>{true}) << "its hide action gives the level its clock back";
    // The action refers to the local list, so it has to be gone before the test returns.
    Sticker::Events::STARTGAMETIME().RemoveAll(this);
}

}  // namespace
}  // namespace loading_test
