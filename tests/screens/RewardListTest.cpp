// The reward lists: the result screen's reward group (one cell per bundle member, the doubling's
// reveal) and the daily reward's popup (its own finish, the missed-day double or triple, the key
// flights); neither changes the reward it was given.
#include "ScreensFixture.h"
#include "engine/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "screens/KeyCurrencyUIController.h"
#include "screens/ResultUIController.h"
#include "screens/RewardPopUp.h"

namespace screens_test {
namespace {

using Sticker::PowerupType;
using Sticker::UserData;
using Sticker::UI::RewardPopUp;
using Sticker::UI::RewardPopUpItem;

// One step of the simulated clock. The timing checks below sample once per frame, so they accept
// an error of one and a half steps instead of exact equality.
constexpr double kFrame = 1.0 / 60;

std::shared_ptr<Sticker::RewardKeySO> Keys(int amount) {
    auto reward = std::make_shared<Sticker::RewardKeySO>();
    reward->amount = amount;
    return reward;
}
std::shared_ptr<Sticker::RewardPowerUpSO> Hints(int amount) {
    auto reward = std::make_shared<Sticker::RewardPowerUpSO>();
    reward->type = PowerupType::Hint;
    reward->amount = amount;
    return reward;
}
// The member order matters: the tests compare the cells by position, so these give "x5", "x1",
// "x2". The three amounts differ, so a swapped or repeated cell would show.
std::shared_ptr<Sticker::RewardBundleSO> Bundle() {
    auto bundle = std::make_shared<Sticker::RewardBundleSO>();
    auto cards = std::make_shared<Sticker::RewardNoAdSO>();
    cards->amount = 2;
    bundle->rewards = {Keys(5), Hints(1), cards};
    return bundle;
}
// Reads the labels in child order and skips children that carry no RewardPopUpItem, so the result
// can be shorter than the container's child count. Inactive cells are counted too.
std::vector<std::string> Amounts(const engine::Transform& container) {
    std::vector<std::string> texts;
    for (int i = 0; i < container.childCount(); ++i)
        if (auto* cell = container.GetChild(i).gameObject().GetComponent<RewardPopUpItem>()) texts.push_back(cell->textAmount->text);
    return texts;
}

// The popup as the daily reward page holds it, under the level scene's canvas beside its key counter.
constexpr const char* kPopupTemplate = R"({"name": "RewardPopUp", "components": [{"type": "RectTransform"},
  {"type": "Sticker.UI.RewardPopUp", "rewardItemTemplate": "Item", "rectRewardGroup": "Group", "imageOverlay": "Overlay",
   "buttonDouble": "Double", "buttonDecline": "Decline", "buttonClaimText": "Double/Label"}],
 "children": [
  {"name": "Overlay", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0, 0, 0, 0.7]}]},
  {"name": "Group", "components": [{"type": "RectTransform"}]},
  {"name": "Item", "components": [{"type": "RectTransform"}, {"type": "Sticker.UI.RewardPopUpItem", "icon": "Item/Icon", "textAmount": "Item/Amount"}],
   "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "Amount", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Double", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}],
   "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Decline", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]})";

class RewardList : public ScreensRun {
protected:
    // The order matters: the base set-up loads the stores and initializes UserData, so the cards
    // have to be added after it.
    void SetUp() override {
        ScreensRun::SetUp();
        engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
        UserData::AddNoAds(5, true, false);  // each advertisement is granted at once
        Play(Sticker::LevelMode::Normal, 1);
    }
    // Puts a fresh copy of the template under "UICanvas", which has to exist already, hence after
    // SetUp has run Play. Each call adds another popup, so a test that calls it repeatedly
    // destroys the previous one first.
    RewardPopUp& OpenPopup() {
        auto root = engine::Resources::ReadTemplate(nlohmann::ordered_json::parse(kPopupTemplate), "test");
        engine::GameObject& popup = engine::Instantiate(*root, &engine::GameObject::Find("UICanvas")->transform());
        return *popup.GetComponent<RewardPopUp>();
    }
};

TEST_F(RewardList, TheGroupListsABundlesMembersAndRevealsTheirDoublesOneAfterAnother) {
    auto* screen = Sticker::UI::ResultUIController::Instance();
    ASSERT_NE(screen, nullptr);
    Sticker::UI::RewardGroupUI& group = *screen->rewardGroup;
    const auto bundle = Bundle();
    group.SetupReward(bundle);
    engine::Transform& cells = *group.container;
    EXPECT_EQ(Amounts(cells), (std::vector<std::string>{"x5", "x1", "x2"}));

    // The labels change within this call, before any frame runs: 5, 1 and 2 become "x10", "x2" and
    // "x4". Only the reveal is spread over time.
    group.SetDoubleAmount(true);
    EXPECT_EQ(Amounts(cells), (std::vector<std::string>{"x10", "x2", "x4"}));
    // -1 marks a cell not yet seen at full alpha. The first sighting is kept, and a cell that is
    // never revealed fails the timing check below.
    std::vector<double> revealed(3, -1);
    const double start = engine::Time::unscaledTime();
    // Sixty frames are one second, well past the last expected reveal at 0.4 s. Sampling comes
    // before stepping, so the first cell can be caught at time 0.
    for (int f = 0; f < 60; ++f) {
        for (int i = 0; i < 3; ++i)
            if (revealed[i] < 0 && cells.GetChild(i).gameObject().GetComponent<engine::CanvasGroup>()->alpha == 1)
                revealed[i] = engine::Time::unscaledTime() - start;
        app.Frames(1);
    }
    // The cells are due at 0, 0.2 and 0.4 s after the doubling.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(revealed[i], 0.2 * i, 1.5 * kFrame) << i;
    // The bundle handed in keeps its amounts.
    EXPECT_EQ(bundle->rewards[0]->Amount(), 5);
    EXPECT_EQ(bundle->rewards[2]->Amount(), 2);
}

TEST_F(RewardList, APopupWithoutTheOfferFinishesByItselfAndFliesItsKeys) {
    RewardPopUp& popup = OpenPopup();
    app.Frames(1);
    auto* counter = Sticker::UI::KeyCurrencyUIController::Instance();
    ASSERT_NE(counter, nullptr);
    // Taken before the popup opens, so the later difference holds just the keys this popup flew
    // in.
    const int shownKeys = counter->KeyCount;
    const auto bundle = Bundle();
    popup.AnimateShow(bundle, false);
    // A popup that never hides leaves -1 here, which makes the difference below negative and fails
    // it.
    double hiddenAt = -1;
    popup.onHide = [&] { hiddenAt = engine::Time::time(); };
    app.Frames(1);
    // The cells scale in from here.
    const double cellsIn = engine::Time::time();
    EXPECT_EQ(Amounts(popup.rectRewardGroup->transform()), (std::vector<std::string>{"x5", "x1", "x2"}));
    // Runs 0.75 s past the expected finish, so a second flight of the same keys would show in the
    // counter. The 1.75 s are measured from the frame after AnimateShow, not from the call itself.
    app.Seconds(2.5);
    EXPECT_NEAR(hiddenAt - cellsIn, 1.75, 1.5 * kFrame);
    EXPECT_EQ(counter->KeyCount - shownKeys, 5);  // the bundle's keys, once
    EXPECT_FALSE(popup.imageOverlay->gameObject().activeSelf());
    EXPECT_EQ(popup.reward, nullptr);
}

TEST_F(RewardList, AMissedDayIsTripledForAPowerUpAndDoubledForKeysByTheAdvertisement) {
    struct Case {
        std::shared_ptr<const Sticker::RewardSO> reward;
        const char* caption;
        // The granted numbers are the rise in the stored amounts, which is the extra part alone;
        // keysFlown is the rise in the displayed counter, which is the whole amount. Two hints
        // tripled show x6 and store 4 more; four keys doubled show x8, store 4 more and fly 8.
        int hintsGranted, keysGranted, keysFlown;
        const char* shown;
    };
    const auto hints = Hints(2);
    const auto keys = Keys(4);
    for (const Case& c : {Case{hints, "Triple", 4, 0, 0, "x6"}, Case{keys, "Double", 0, 4, 8, "x8"}}) {
        SCOPED_TRACE(c.caption);
        RewardPopUp& popup = OpenPopup();
        app.Frames(1);
        auto* counter = Sticker::UI::KeyCurrencyUIController::Instance();
        // Read anew for each case, because the previous case's grant stays in the store.
        const int hintsBefore = UserData::Powerup(PowerupType::Hint);
        const std::int64_t keysBefore = UserData::Keys();
        popup.AnimateShow(c.reward, true);
        int hidden = 0;
        popup.onHide = [&] { ++hidden; };
        // Three seconds is longer than the 1.75 s after which a popup without the offer hides, so
        // a count of 0 shows that the offer holds it open.
        app.Seconds(3);
        EXPECT_EQ(popup.buttonClaimText->text, c.caption);
        EXPECT_EQ(hidden, 0);  // the offer waits for the player
        // Read after the wait, so the difference below counts the keys that fly after the press.
        const int shownKeys = counter->KeyCount;
        // Calls the handler directly instead of tapping. With a card in hand the reward arrives
        // inside this call, so labels and stored amounts are checked with no frame between.
        popup.Double_OnClick();
        EXPECT_EQ(Amounts(popup.rectRewardGroup->transform()), std::vector<std::string>{c.shown});
        EXPECT_EQ(UserData::Powerup(PowerupType::Hint) - hintsBefore, c.hintsGranted);
        EXPECT_EQ(UserData::Keys() - keysBefore, c.keysGranted);
        // The two waits bracket the finish: still open 1.4 s after the press, hidden once by 1.6
        // s.
        app.Seconds(1.4);
        EXPECT_EQ(hidden, 0);
        app.Seconds(0.2);
        EXPECT_EQ(hidden, 1);
        EXPECT_EQ(counter->KeyCount - shownKeys, c.keysFlown);
        // Removed before the next case opens its own copy on the same canvas.
        engine::Destroy(popup.gameObject());
        app.Frames(1);
    }
    // Multiplying went into labels and grants, while the reward objects passed in still hold 2 and
    // 4.
    EXPECT_EQ(hints->amount, 2);
    EXPECT_EQ(keys->amount, 4);
}

}  // namespace
}  // namespace screens_test
