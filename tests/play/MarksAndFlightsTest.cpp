// The marks and flights of a placement on the simulated clock: the board's star flight, the cross
// and burst from their pools, the moving sticker, the nested-book wiggle and the reveal tokens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/LevelScreens.h"
#include "app/UserData.h"
#include "app/meta/FreePrizeController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "foundation/kvt/PanelCurrency.h"
#include "foundation/vemo/ParticleController.h"
#include "foundation/vemo/SecurePrefs.h"
#include "foundation/vemo/Spawnable.h"
#include "foundation/vemo/Spawner.h"
#include "play/CurrencyEffectInBoardController.h"
#include "play/InteractableStickerAnimation.h"
#include "play/MarkController.h"
#include "play/MovingStickerController.h"
#include "play/SpawnFollowCurve.h"
#include "play/SpawnFollowCurveController.h"
#include "play/items/Book.h"
#include "play/items/StickerPiece.h"
#include "play/items/StickerSlot.h"
#include "play/ui/PanelCompassCurrency.h"
#include "play/ui/PanelHintCurrency.h"
#include "support/TestEngine.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Sticker::CurrencyEffectInBoardController;
using Sticker::MarkController;
using Sticker::XMark;

struct TestPanel : Kvt::PanelCurrency {
    // Can be changed by a test, so a counter can be given an id that the flight controller has no
    // entry for.
    std::string id = "Star";
    std::string Id() const override { return id; }
};

// The HUD as far as the marks reach it.
struct StarHud : Sticker::InGameUIController {
    Kvt::PanelCurrency* panel = nullptr;
    // Counts one call per landed star, which the correct-mark test compares with the number of
    // stars flown.
    int pulses = 0;
    void GameOver(bool, bool) override {}
    Kvt::PanelCurrency* PanelCurrencyStar() override { return panel; }
    void PulsateFreePrizeButton() override { ++pulses; }
};

// An inactive template object carrying a pool id.
GameObject& PooledTemplate(const std::string& name, const std::string& poolId) {
    // The pool id set here is the key the spawner is asked for later, so it has to match the name
    // the code under test spawns by, such as "RevealToken".
    GameObject& go = GameObject::Create(name);
    go.SetActive(false);
    go.AddComponent<Vemo::Spawnable>().poolId = poolId;
    return go;
}

// Sets up an engine with a default spawner, and builds the star flight and the mark controller on
// request. Flights() overwrites `panel`, so a test that calls it in a loop has to destroy the
// previous counter and controller itself.
class MarksAndFlights : public ::testing::Test {
protected:
    MarksAndFlights() {
        engine::RegisterUiTypes();
        Vemo::SecurePrefs::Init();
        spawner = std::make_unique<Vemo::Spawner>(GameObject::Create("Pools").transform());
        // The controllers built below are not handed a spawner. They find this one as the default,
        // so it has to be set before any of them spawns.
        spawner->SetAsDefault();
    }
    // The destructor's body runs before the members are destroyed, so the pools are emptied while
    // the engine in `app` still exists.
    ~MarksAndFlights() override { spawner->Dispose(); }

    // The star flight with a "Star" entry, and its counter 10 units to the right.
    CurrencyEffectInBoardController& Flights() {
        GameObject& root = GameObject::Create("Flights");
        GameObject& icon = GameObject::Create("Icon", &root.transform());
        icon.AddComponent<engine::Image>();
        // The icon is a template for the flying copies. It stays switched off under the root,
        // where the copies are added beside it.
        icon.SetActive(false);
        auto& fx = root.AddComponent<CurrencyEffectInBoardController>();
        fx.currencies.push_back({});
        fx.currencies.back().id = "Star";
        fx.currencies.back().icon = icon.GetComponent<engine::Image>();
        GameObject& p = GameObject::Create("StarPanel");
        p.transform().SetPosition({10, 0, 0});
        panel = &p.AddComponent<TestPanel>();
        // Gives the new components their first frame before a test uses them.
        app.Frames(1);
        return fx;
    }
    // Counts the icons in flight. The one child taken off is the template, which is there from the
    // start.
    int Icons(const CurrencyEffectInBoardController& fx) const { return fx.transform().childCount() - 1; }

    MarkController& Marks() {
        GameObject& cross = PooledTemplate("Cross", "XMark");
        cross.AddComponent<engine::SpriteRenderer>();
        cross.AddComponent<XMark>();
        GameObject& burst = PooledTemplate("Burst", "CorrectMark");
        burst.AddComponent<engine::ParticleSystem>();
        // The burst's length in seconds, set on the template so that the pooled copies have a
        // known one.
        burst.AddComponent<Vemo::ParticleController>().duration = 1;
        auto& marks = GameObject::Create("Marks").AddComponent<MarkController>();
        marks.incorrectMarkTemplate = &cross;
        marks.correctMarkTemplate = &burst;
        app.Frames(1);
        // Marks take the sorting layer that was set last, so one is given before the first mark is
        // spawned.
        marks.UpdateSortingLayer("Default");
        return marks;
    }

    // Declared ahead of the spawner on purpose: members are built in order and destroyed in
    // reverse, so the engine exists before the first pool object is created and outlives the
    // spawner.
    testing_support::TestEngine app;
    std::unique_ptr<Vemo::Spawner> spawner;
    TestPanel* panel = nullptr;
};

// ---- the board's star flight

TEST_F(MarksAndFlights, AFlightFliesAtMostTwentyFiveIconsOfAWholeStepAndCompletesAFrameAfterTheLastLands) {
    struct Case {
        int count, icons, step, leftAtLastLanding;
    };
    // Up to 25 stars, one icon carries one star. For 60 the icons stop at 25 and the step is the
    // whole part of 60 / 25, which is 2. The icons then bring 25 * 2 = 50, and 10 are still
    // pending when the last one lands.
    for (const Case c : {Case{1, 1, 1, 0}, Case{10, 10, 1, 0}, Case{20, 20, 1, 0}, Case{60, 25, 2, 10}}) {
        SCOPED_TRACE(c.count);
        CurrencyEffectInBoardController& fx = Flights();
        int landed = 0, completed = 0;
        fx.SpawnCurrency(c.count, {0, 0}, panel, false, "", {}, {}, [&] { ++completed; }, [&] { ++landed; }, 5, 0.2f);
        ASSERT_EQ(fx.effect.size(), 1u);
        EXPECT_EQ(fx.effect[0]->iconsCount, c.icons);
        EXPECT_EQ(fx.effect[0]->step, c.step);
        EXPECT_EQ(Icons(fx), c.icons);
        // The full amount is put on the counter as pending when the flight starts, before any icon
        // has landed.
        EXPECT_EQ(panel->valueToBeAdded, c.count);

        int lastLandingFrame = -1, completionFrame = -1;
        std::int64_t pendingAtLastLanding = -1;
        // Stepped one frame at a time so that the landing and completion frames can be told apart.
        // The limit of 300 ends the loop if a flight does not complete.
        for (int frame = 0; frame < 300 && !completed; ++frame) {
            const int before = landed;
            app.Frames(1);
            // Checked just in frames with a landing, and from the total landed so far, so several
            // icons arriving in the same frame are covered too.
            if (landed > before) EXPECT_EQ(panel->valueToBeAdded, c.count - landed * c.step);
            if (landed == c.icons && lastLandingFrame < 0) {
                lastLandingFrame = frame;
                pendingAtLastLanding = panel->valueToBeAdded;
            }
            if (completed) completionFrame = frame;
        }
        EXPECT_EQ(landed, c.icons);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(pendingAtLastLanding, c.leftAtLastLanding);
        EXPECT_EQ(completionFrame, lastLandingFrame + 1);
        // Completion settles what the whole steps left over. With 60 stars, the 10 still pending
        // at the last landing are cleared here.
        EXPECT_EQ(panel->valueToBeAdded, 0);
        EXPECT_EQ(Icons(fx), 0);
        // The next case builds its own controller and counter, so both are removed and a frame is
        // run before it starts.
        engine::Destroy(fx.gameObject());
        engine::Destroy(panel->gameObject());
        app.Frames(1);
    }
}

TEST_F(MarksAndFlights, ACounterWithoutAnEntryCompletesAtOnceAndNothingOrNoCounterDoesNothing) {
    CurrencyEffectInBoardController& fx = Flights();
    int landed = 0, completed = 0;
    auto done = [&] { ++completed; };
    auto land = [&] { ++landed; };
    // The controller's single entry is "Star", so this id matches nothing and no icon can be
    // flown.
    panel->id = "Gems";
    fx.SpawnCurrency(10, {0, 0}, panel, false, "", {}, {}, done, land);
    EXPECT_EQ(completed, 1);  // at once: the sticker counter is never left behind
    panel->id = "Star";
    // A count of zero and a missing counter are ignored outright. Unlike the unknown id above,
    // neither of them calls the completion callback.
    fx.SpawnCurrency(0, {0, 0}, panel, false, "", {}, {}, done, land);
    fx.SpawnCurrency(10, {0, 0}, nullptr, false, "", {}, {}, done, land);
    // Enough time for a wrongly started flight to land or complete, so the counts below also rule
    // out a late callback.
    app.Seconds(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(landed, 0);
    EXPECT_TRUE(fx.effect.empty());
    EXPECT_EQ(panel->valueToBeAdded, 0);
    EXPECT_EQ(Icons(fx), 0);
}

TEST_F(MarksAndFlights, TheEndOfTheSceneStillCompletesEveryFlightUnderWay) {
    for (float cut : {0.1f, 0.5f}) {  // while the icons burst out, and while they home in
        SCOPED_TRACE(cut);
        CurrencyEffectInBoardController& fx = Flights();
        int completed = 0;
        fx.SpawnCurrency(10, {0, 0}, panel, false, "", {}, {}, [&] { ++completed; });
        // A second flight on the same controller while the first is under way. Each has its own
        // callback, and both have to be called when the controller goes.
        fx.SpawnCurrency(20, {0, 0}, panel, false, "", {}, {}, [&] { ++completed; });
        app.Seconds(cut);
        // Makes sure the cut really falls inside both flights. Otherwise the 2 below could come
        // from flights that had ended normally.
        EXPECT_EQ(completed, 0);
        engine::Destroy(fx.gameObject());
        app.Frames(1);
        EXPECT_EQ(completed, 2);
        // The counter is removed after the callbacks have run, so the cut-off flights still have a
        // living panel to settle with.
        engine::Destroy(panel->gameObject());
        app.Frames(1);
    }
}

TEST_F(MarksAndFlights, ThePowerUpPanelsShowTheirOwnStock) {
    Sticker::UserData::Initialize();
    // Two different amounts, so a panel that read the other one's stock would be noticed. The last
    // check of the test confirms that the stocks really differ.
    Sticker::UserData::AddPowerup(Sticker::PowerupType::Hint, 4);
    Sticker::UserData::AddPowerup(Sticker::PowerupType::Compass, 7);
    auto& hint = GameObject::Create("Hint").AddComponent<Sticker::PanelHintCurrency>();
    auto& compass = GameObject::Create("Compass").AddComponent<Sticker::PanelCompassCurrency>();
    EXPECT_EQ(hint.Id(), "Hint");
    EXPECT_EQ(compass.Id(), "Compass");
    EXPECT_EQ(hint.GetCurrentValue(), Sticker::UserData::Powerup(Sticker::PowerupType::Hint));
    EXPECT_EQ(compass.GetCurrentValue(), Sticker::UserData::Powerup(Sticker::PowerupType::Compass));
    EXPECT_NE(hint.GetCurrentValue(), compass.GetCurrentValue());
}

// ---- the cross and the burst

TEST_F(MarksAndFlights, ACrossStaysThreeSecondsOfGameTimeThenFadesOnRealTimeAndGoesBack) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        MarkController& marks = Marks();
        engine::Time::SetTimeScale(scale);
        marks.SpawnIncorrect({1, 2, 0});
        ASSERT_EQ(marks.incorrectMarkList.size(), 1u);
        XMark* x = marks.incorrectMarkList[0].Get();
        EXPECT_EQ(x->transform().position(), (Vector3{1, 2, 0}));
        // Game time stretched to real time: 3 s at normal speed, 6 s at half speed. The test's
        // clock advances in real seconds whatever the scale.
        const float stay = 3 / scale;
        app.Seconds(stay - 0.05f);
        EXPECT_TRUE(x->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(x->Sprite()->color.a, 1);
        // From 0.05 s before the end of the stay to 0.1 s after it, which is inside the fade of
        // 0.25 s.
        app.Seconds(0.15f);  // the fade has begun
        EXPECT_LT(x->Sprite()->color.a, 1);
        EXPECT_GT(x->Sprite()->color.a, 0);
        // Now 0.3 s after the stay, so the fade is over. If it ran on game time, the half-speed
        // case would have covered just 0.15 s of it and the cross would still be showing.
        app.Seconds(0.2f);  // 0.25 s of real time whatever the scale
        EXPECT_FALSE(x->gameObject().activeSelf());
        EXPECT_TRUE(marks.incorrectMarkList.empty());
        // The time scale is global, so it is put back before the next case builds its controller.
        engine::Time::SetTimeScale(1);
        engine::Destroy(marks.gameObject());
        app.Frames(1);
    }
}

TEST_F(MarksAndFlights, TwoCrossesKeepTheirOwnClocks) {
    MarkController& marks = Marks();
    marks.SpawnIncorrect({0, 0, 0});
    app.Seconds(1);
    marks.SpawnIncorrect({1, 0, 0});
    // Both pointers are taken while the crosses are still listed, because a finished cross leaves
    // the list. They stay usable afterwards since the object is switched off for the pool and not
    // destroyed.
    XMark* first = marks.incorrectMarkList[0].Get();
    XMark* second = marks.incorrectMarkList[1].Get();
    // The clock is at 3.4 s. The first cross ended at 3 + 0.25 = 3.25 s, while the second, spawned
    // at 1 s, is 2.4 s old. One more second takes the second past its own end at 4.25 s.
    app.Seconds(2.4f);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_TRUE(second->gameObject().activeSelf());
    app.Seconds(1);
    EXPECT_FALSE(second->gameObject().activeSelf());
}

TEST_F(MarksAndFlights, ALayerChangeTakesEveryMarkBackAndANewMarkTakesTheLayer) {
    MarkController& marks = Marks();
    marks.SpawnIncorrect({0, 0, 0});
    app.Seconds(3.1f);  // fading
    marks.SpawnIncorrect({1, 0, 0});
    // No counter or flight controller exists in this test. The burst is still spawned and listed
    // without them.
    marks.SpawnCorrect({2, 0, 0}, 1, {});
    ASSERT_EQ(marks.correctMarkList.size(), 1u);
    // Kept aside because the layer change empties both lists, and the test still has to see that
    // these two objects were switched off.
    XMark* fading = marks.incorrectMarkList[0].Get();
    GameObject* burst = marks.correctMarkList[0].Get();

    marks.UpdateSortingLayer("NestedBook");
    EXPECT_TRUE(marks.incorrectMarkList.empty());
    EXPECT_TRUE(marks.correctMarkList.empty());
    EXPECT_FALSE(fading->gameObject().activeSelf());
    EXPECT_FALSE(burst->activeSelf());

    // The cut fade must not hand the cross back a second time: three new crosses are three objects.
    app.Seconds(0.5f);
    for (int i = 0; i < 3; ++i) marks.SpawnIncorrect({0, 0, 0});
    ASSERT_EQ(marks.incorrectMarkList.size(), 3u);
    EXPECT_NE(marks.incorrectMarkList[0].Get(), marks.incorrectMarkList[1].Get());
    EXPECT_NE(marks.incorrectMarkList[1].Get(), marks.incorrectMarkList[2].Get());
    EXPECT_NE(marks.incorrectMarkList[0].Get(), marks.incorrectMarkList[2].Get());
    for (auto& x : marks.incorrectMarkList) EXPECT_EQ(x->Sprite()->sortingLayerName, "NestedBook");
    marks.SpawnCorrect({0, 0, 0}, 1, {});
    EXPECT_EQ(marks.correctMarkList[0]->GetComponent<engine::ParticleSystem>()->sortingLayerName, "NestedBook");
}

TEST_F(MarksAndFlights, ACorrectMarkFliesTenStarsAStepUnlessTheThirdFreePrizeTierIsClaimed) {
    struct Case {
        bool tier3;
        int multiplier, stars;
    };
    // Each correct mark is worth 10 stars times the multiplier. A claimed third tier brings this
    // to 0 even with a multiplier of 2.
    for (const Case c : {Case{false, 1, 10}, Case{false, 2, 20}, Case{true, 2, 0}}) {
        SCOPED_TRACE(c.multiplier + (c.tier3 ? 10 : 0));
        // Written before the free-prize controller is created, so the claim is already stored
        // whenever the controller reads it.
        Vemo::SecurePrefs::SetBool(Sticker::FreePrizeController::PrefsFreePrizeHasClaimedTier3, c.tier3);
        auto& prize = GameObject::Create("FreePrize").AddComponent<Sticker::FreePrizeController>();
        CurrencyEffectInBoardController& fx = Flights();
        auto& hud = GameObject::Create("Hud").AddComponent<StarHud>();
        hud.panel = panel;
        MarkController& marks = Marks();

        int completed = 0;
        marks.SpawnCorrect({0, 0, 0}, c.multiplier, [&] { ++completed; });
        EXPECT_EQ(marks.correctMarkList.size(), 1u);  // the burst shows either way
        // With no stars to fly there is nothing to wait for, so the callback comes at once.
        // Otherwise it waits for the flight, and is checked again after 1.5 s.
        EXPECT_EQ(completed, c.tier3 ? 1 : 0);
        EXPECT_EQ(panel->valueToBeAdded, c.stars);
        app.Seconds(1.5f);
        EXPECT_EQ(completed, 1);
        // One pulse per landed icon. It equals the number of stars because 10 and 20 are both
        // under the limit of 25 icons, so each icon carries one star.
        EXPECT_EQ(hud.pulses, c.stars);
        // Every case creates its own controllers and panels, so the whole set is removed to keep
        // an earlier one from being found by the next case.
        for (GameObject* go : {&prize.gameObject(), &fx.gameObject(), &hud.gameObject(), &marks.gameObject(), &panel->gameObject()})
            engine::Destroy(*go);
        app.Frames(1);
    }
}

// ---- moving and interactable stickers

TEST_F(MarksAndFlights, AMovingStickerWaitsASecondThenSlidesHalfASecondOnRealTimeEvenWhenTheGameStands) {
    auto& moving = GameObject::Create("Slot").AddComponent<Sticker::MovingStickerController>();
    // The depth of 99 is a decoy: the sticker takes x and y from the target and keeps its own z,
    // first 5 and later 3.
    moving.movingTargetPosition = {4, 2, 99};
    moving.transform().SetPosition({0, 0, 5});
    // With game time stopped, the wait and the slide can advance on real time alone.
    engine::Time::SetTimeScale(0);
    moving.MoveToAnotherPlaceWithDelay();
    app.Seconds(0.95f);
    EXPECT_EQ(moving.transform().position(), (Vector3{0, 0, 5}));
    app.Seconds(0.3f);  // 1.25 s: half way
    // A quarter of a second into a slide of half a second, so about half of the way to (4, 2). The
    // tolerances leave room for the exact frame.
    EXPECT_NEAR(moving.transform().position().x, 2, 0.15f);
    EXPECT_NEAR(moving.transform().position().y, 1, 0.1f);
    // 1.6 s in total, past the end at 1 + 0.5 s, so the target has to be reached exactly.
    app.Seconds(0.35f);
    EXPECT_EQ(moving.transform().position(), (Vector3{4, 2, 5}));
    engine::Time::SetTimeScale(1);

    moving.transform().SetPosition({-1, -1, 3});
    // The direct move has neither wait nor slide: the position is already final before another
    // frame runs.
    moving.MoveToAnotherPlaceDirectly();
    EXPECT_EQ(moving.transform().position(), (Vector3{4, 2, 3}));
}

TEST_F(MarksAndFlights, RemovingTheWiggleMidPulseLeavesTheStickerUnturnedAtScaleOneAndTakesItsEchoes) {
    GameObject& slot = GameObject::Create("Slot");
    slot.AddComponent<engine::SpriteRenderer>();
    slot.AddComponent<Sticker::Items::StickerSlot>();
    // A starting scale other than one, to show that removing the wiggle sets the scale to one and
    // does not restore what it was.
    slot.transform().SetLocalScale({0.8f, 0.8f, 1});
    auto& wiggle = slot.AddComponent<Sticker::InteractableStickerAnimation>();
    ASSERT_TRUE(wiggle.nestedIndicatorContainer);
    // A separate reference, because the component is about to be destroyed. It turns false once
    // the container object itself is gone, which is how the removal of the echoes is seen.
    engine::Ref<GameObject> container = wiggle.nestedIndicatorContainer;
    EXPECT_EQ(container->transform().childCount(), 2);  // the echoes (no arrow template here)
    app.Seconds(0.15f);
    // Confirms that the pulse has begun, since removing the component before it moved anything
    // would prove little.
    EXPECT_NE(slot.transform().localScale(), (Vector3{0.8f, 0.8f, 1}));
    engine::Destroy(wiggle);
    app.Frames(1);
    EXPECT_EQ(slot.transform().localScale(), (Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(slot.transform().localRotation().EulerZ(), 0);
    EXPECT_FALSE(container);
    app.Seconds(1);  // nothing of the pulse plays on
    EXPECT_EQ(slot.transform().localScale(), (Vector3{1, 1, 1}));
}

// ---- reveal tokens

class RevealTokens : public MarksAndFlights {
protected:
    // Builds the token template and the controller that spawns from it. The token shows a picture
    // of its own and also has a glow as a child, which the curve component is given as its sprite.
    Sticker::SpawnFollowCurveController& Controller() {
        GameObject& token = PooledTemplate("Token", "RevealToken");
        token.AddComponent<engine::SpriteRenderer>();
        GameObject& glow = GameObject::Create("Glow", &token.transform());
        glow.AddComponent<engine::SpriteRenderer>();
        auto& shape = token.AddComponent<Sticker::SpawnFollowCurve>();
        shape.sprite = &glow;
        auto& c = GameObject::Create("Reveals").AddComponent<Sticker::SpawnFollowCurveController>();
        c.tokenTemplate = &token;
        app.Frames(1);
        return c;
    }
};

TEST_F(RevealTokens, EachTokenWaitsItsPlaceTimesTheDelayAfterItsBurstAndShowsItsSlotWhenItLands) {
    Sticker::SpawnFollowCurveController& c = Controller();
    const Vector3 target{8, 0, 0};
    std::vector<Sticker::SpawnFollowCurve*> tokens;
    std::vector<int> landed;
    std::vector<bool> hiddenWhenLanded;
    for (int order = 1; order <= 3; ++order) {
        // The order is captured by value because the loop changes it, and the rest by reference.
        // The callback looks up its token by order - 1, which works because a token lands frames
        // later, long after it has been stored in the list.
        Sticker::SpawnFollowCurve* t = c.SpawnAndMove(nullptr, {0, 0, 0}, target, order, [&, order] {
            landed.push_back(order);
            // Recorded inside the callback: the token must already be switched off when its slot
            // is shown, not some time afterwards.
            hiddenWhenLanded.push_back(!tokens[static_cast<std::size_t>(order - 1)]->gameObject().activeSelf());
        });
        ASSERT_NE(t, nullptr);
        tokens.push_back(t);
    }
    EXPECT_NE(tokens[0], tokens[1]);
    // A hair past the burst, so the tokens have reached their random burst points and none has
    // left yet. The shortest delay is 0.15 s.
    app.Seconds(c.moveToStartDuration + 0.01f);
    std::vector<Vector3> burst;
    for (auto* t : tokens) burst.push_back(t->transform().position());

    // The order times 0.15 s, counted from the end of the burst and not from the spawn.
    const float delays[] = {0.15f, 0.30f, 0.45f};
    float now = c.moveToStartDuration + 0.01f;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const float start = c.moveToStartDuration + delays[k];
        // Stops 0.03 s before this token's start. Measured from the end of the burst, the first
        // wait runs from 0.01 to 0.12 s. The check then ends at 0.27 s, which is already 0.03 s
        // before the second token's start at 0.30 s, so the later waits are practically zero.
        app.Seconds(start - 0.03f - now);
        now = start - 0.03f;
        EXPECT_EQ(tokens[static_cast<std::size_t>(k)]->transform().position(), burst[static_cast<std::size_t>(k)]);
        app.Seconds(0.15f);
        now += 0.15f;
        // The token is now 0.12 s into its curve. A tiny distance is enough, because the point is
        // that it has left and not how far it has come.
        EXPECT_GT(Vector3::Distance(tokens[static_cast<std::size_t>(k)]->transform().position(), burst[static_cast<std::size_t>(k)]), 1e-4f);
    }
    app.Seconds(3.5f);
    // The bursts are random, so the curves' lengths and the landing order vary.
    std::sort(landed.begin(), landed.end());
    // Sorted, the list shows that each token landed exactly once.
    EXPECT_EQ(landed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(hiddenWhenLanded, (std::vector<bool>{true, true, true}));
}

TEST_F(RevealTokens, ACurveTakesItsEndToEndDistanceOverTheSpeedTimesAQuarterSecond) {
    // The controller itself is not used, but building it also creates the template that the
    // spawner needs for "RevealToken".
    Sticker::SpawnFollowCurveController& c = Controller();
    struct Case {
        std::vector<Vector3> path;
        float speed, seconds;
    };
    // Distance / speed * 0.25: 8 units take 2 s at speed 1 and 1 s at speed 2. The bent path is 5
    // + 5 = 10 units along its legs and would take 2.5 s, yet 2 s is expected since the ends are
    // still 8 apart.
    const Case cases[] = {{{{0, 0, 0}, {8, 0, 0}}, 1, 2},
                          {{{0, 0, 0}, {8, 0, 0}}, 2, 1},
                          {{{0, 0, 0}, {4, 3, 0}, {8, 0, 0}}, 1, 2}};  // a bend does not lengthen it
    for (const Case& k : cases) {
        SCOPED_TRACE(k.seconds);
        // Taken straight from the pool and sent along a given path with no delay, so neither the
        // random burst nor the waiting by order affects the timing.
        auto* token = spawner->Spawn<Sticker::SpawnFollowCurve>("RevealToken", Vector3{0, 0, 0}, engine::Quaternion::Identity());
        ASSERT_NE(token, nullptr);
        bool done = false;
        token->MoveAlong(k.path, k.speed, 0, [&] { done = true; });
        // The two checks close in on the duration from 0.05 s on either side.
        app.Seconds(k.seconds - 0.05f);
        EXPECT_FALSE(done);
        app.Seconds(0.1f);
        EXPECT_TRUE(done);
        EXPECT_EQ(token->transform().position(), k.path.back());
        // Handed back so that the next case can draw a token from the pool again.
        spawner->Unspawn(token->gameObject());
    }
    (void)c;
}

TEST_F(RevealTokens, ATokenWithoutAPictureStillFliesAndLands) {
    Sticker::SpawnFollowCurveController& c = Controller();
    bool shown = false;
    Sticker::SpawnFollowCurve* t = c.SpawnAndMove(nullptr, {0, 0, 0}, {2, 1, 0}, 1, [&] { shown = true; });
    ASSERT_NE(t, nullptr);
    // With no picture given, the token keeps the sprite it came with and is not left blank.
    EXPECT_EQ(t->SpriteRenderer()->sprite, t->originalSprite);
    app.Seconds(2);
    // The callback matters even without a picture, because it is what makes the slot appear. A
    // token that gave up early would leave the slot hidden.
    EXPECT_TRUE(shown);
    EXPECT_FALSE(t->gameObject().activeSelf());
}

}  // namespace
