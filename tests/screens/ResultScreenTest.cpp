// The shipped result screen of the "Game" scene on the simulated clock: the time of each step of
// its reveal for the board shown or hidden, 0, 1 or 3 collectibles, a next level or none, Normal 10
// on its first play and each mode; what Show does once; the bonus and the way to the menu.
#include <map>
#include <optional>

#include "ScreensFixture.h"
#include "app/meta/DailyChallengesController.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/kvt/Level.h"
#include "play/ScreenCaptureController.h"
#include "screens/ResultUIController.h"

namespace screens_test {
namespace {

using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::UserData;
using Sticker::UI::ResultUIController;

// One frame of the simulated clock, the unit for the tolerance of the reveal times.
constexpr double kFrame = 1.0 / 60;

// Null counts as hidden, and so does an active object under an inactive parent, so the tests can
// ask about a reference without checking it first.
bool Active(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
bool Active(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
// A navigation button is seen once it is active at full group alpha.
bool Seen(const engine::Button* b) {
    // A button without a group needs only to be active. With one, the alpha must be exactly 1, so
    // the time noted for a fading button is the end of its fade, not the start.
    const auto* group = b ? b->gameObject().GetComponent<engine::CanvasGroup>() : nullptr;
    return Active(b) && (!group || group->alpha == 1);
}

// SetUp starts no level, because the cases differ in mode, collectibles and earlier completion.
// Tests that loop start a level per case and unload the scene afterwards, so each case gets a new
// screen.
class ResultScreen : public ScreensRun {
protected:
    void SetUp() override {
        ScreensRun::SetUp();
        engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
    }
    ResultUIController& Screen() {
        auto* screen = ResultUIController::Instance();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // Works on a copy and swaps the pointer, so other holders of the level's metadata keep their
    // own list. It must run after Play, which supplies the metadata, and before Show. A count of 0
    // empties the list.
    static void SetCollectibles(GameController& gc, int count) {
        auto metadata = std::make_shared<Sticker::LevelMetadata>(*gc.Metadata);
        metadata->collectibles.assign(count, "Collectibles/shell");
        gc.Metadata = metadata;
    }
    // When each step was first seen, in seconds after Show; absent when it never was.
    std::map<std::string, double> Reveal(ResultUIController& s, double seconds) {
        // Samples the screen once a frame and keeps the first time each step was on. The start
        // time is read on entry, so this has to be called right after Show, with no frames between
        // them.
        std::map<std::string, double> seen;
        const double start = engine::Time::unscaledTime();
        for (int f = 0; f < seconds * 60; ++f) {
            app.Frames(1);
            const double t = engine::Time::unscaledTime() - start;
            // The states are read anew each frame. The download button also needs a scale above
            // zero, because being active does not yet mean it has popped in.
            const std::pair<std::string, bool> steps[] = {
                {"board", Active(s.rectBoard.Get())},
                {"confetti", Active(s.particleConfetti.Get())},
                {"thumb", Active(s.iconThumb.Get())},
                {"complete", Active(s.iconComplete.Get())},
                {"download", Active(s.buttonDownload.Get()) && s.buttonDownload->transform().localScale().x > 0},
                {"caption", Active(s.collectibleStickerText.Get())},
                {"hardLabel", Active(s.goLabelHardModeUnlocked.Get())},
                {"comingSoon", Active(s.rectComingSoon.Get())},
                {"comingSoonOnly", Active(s.rectComingSoonOnly.Get())},
                {"bonus", Active(s.buttonBonusReward.Get())},
                {"menu", Seen(s.buttonMenu.Get())},
                {"hardMode", Seen(s.buttonHardMode.Get())},
                {"next", Seen(s.buttonNext.Get())},
            };
            // A time already noted is kept, so a step that hides and comes back does not move.
            for (const auto& [name, on] : steps)
                if (on && !seen.count(name)) seen[name] = t;
            for (std::size_t k = 0; k < s.collectibleList.size(); ++k) {
                const std::string name = "sticker" + std::to_string(k);
                // A sticker counts once the first child of its cell is active, not when the cell
                // itself is. The child count is tested first, since an empty cell has no child 0.
                const auto& cell = s.collectibleList[k];
                if (cell && cell->transform().childCount() > 0 && Active(&cell->transform().GetChild(0).gameObject()) &&
                    !seen.count(name))
                    seen[name] = t;
            }
        }
        return seen;
    }
};

TEST_F(ResultScreen, EachRevealStepComesAtItsTime) {
    // The played mode starts the level, while the selected mode and level are set afterwards and
    // are what the screen goes by. A step left out of the map must not come at all.
    struct Case {
        const char* name;
        const LevelMode* played;
        const LevelMode* selected;
        std::int64_t selectedLevel;
        bool boardHidden, newLevel, firstPlay;
        int collectibles;
        std::map<std::string, double> steps;
    };
    // The steps form a chain, so an extra one delays what follows. Hiding the board takes 0.25 s
    // off the rest; the hard label adds 0.25 s and a coming-soon notice 0.5 s. With collectibles
    // the caption comes at 2.0, the first sticker 0.5 s later and the others 0.35 s apart; the
    // bonus follows the last by 0.6 s. For three: 2.5, 2.85, 3.2, then bonus 3.8 and menu 4.05. No
    // case lists the next button, so it must stay unseen throughout.
    const Case cases[] = {
        {"next level", &LevelMode::Normal, &LevelMode::Normal, 1, false, true, false, 0,
         {{"board", 0.25}, {"confetti", 0.5}, {"thumb", 0.875}, {"complete", 1.25}, {"download", 1.625}, {"bonus", 2.0}, {"menu", 2.25}}},
        {"board hidden", &LevelMode::Normal, &LevelMode::Normal, 1, true, true, false, 0,
         {{"confetti", 0.25}, {"thumb", 0.625}, {"complete", 1.0}, {"download", 1.375}, {"bonus", 1.75}, {"menu", 2.0}}},
        {"one collectible", &LevelMode::Normal, &LevelMode::Normal, 1, false, true, false, 1,
         {{"board", 0.25}, {"confetti", 0.5}, {"thumb", 0.875}, {"complete", 1.25}, {"download", 1.625}, {"caption", 2.0},
          {"sticker0", 2.5}, {"bonus", 3.1}, {"menu", 3.35}}},
        {"three collectibles", &LevelMode::Normal, &LevelMode::Normal, 1, false, true, false, 3,
         {{"board", 0.25}, {"confetti", 0.5}, {"thumb", 0.875}, {"complete", 1.25}, {"download", 1.625}, {"caption", 2.0},
          {"sticker0", 2.5}, {"sticker1", 2.85}, {"sticker2", 3.2}, {"bonus", 3.8}, {"menu", 4.05}}},
        {"Normal 10 first play", &LevelMode::Normal, &LevelMode::Normal, 10, false, true, true, 0,
         {{"board", 0.25}, {"confetti", 0.5}, {"thumb", 0.875}, {"complete", 1.25}, {"download", 1.625}, {"hardLabel", 2.0},
          {"bonus", 2.25}, {"menu", 2.5}}},
        {"Normal 10 replayed", &LevelMode::Normal, &LevelMode::Normal, 10, false, true, false, 0,
         {{"board", 0.25}, {"confetti", 0.5}, {"thumb", 0.875}, {"complete", 1.25}, {"download", 1.625}, {"bonus", 2.0}, {"menu", 2.25}}},
        {"no next Normal", &LevelMode::Normal, &LevelMode::Normal, 1, false, false, false, 0,
         {{"board", 0.25}, {"confetti", 0.5}, {"thumb", 0.875}, {"complete", 1.25}, {"download", 1.625}, {"comingSoon", 2.0},
          {"bonus", 2.5}, {"menu", 2.75}}},
        {"last Normal", &LevelMode::Normal, &LevelMode::Normal, 6, false, false, false, 0,
         {{"board", 0.25}, {"confetti", 0.5}, {"thumb", 0.875}, {"complete", 1.25}, {"download", 1.625}, {"comingSoon", 2.0},
          {"bonus", 2.5}, {"hardMode", 2.75}}},
        {"no next Collection", &LevelMode::Normal, &LevelMode::Collection, 1, false, false, false, 0,
         {{"board", 0.25}, {"confetti", 0.5}, {"thumb", 0.875}, {"complete", 1.25}, {"download", 1.625}, {"comingSoon", 2.0},
          {"bonus", 2.5}, {"menu", 2.75}}},
        {"no next Hard", &LevelMode::Normal, &LevelMode::Hard, 1, false, false, false, 0,
         {{"board", 0.25}, {"confetti", 0.5}, {"thumb", 0.875}, {"complete", 1.25}, {"download", 1.625}, {"comingSoonOnly", 2.0},
          {"bonus", 2.5}, {"menu", 2.75}}},
        {"Hard with a next level", &LevelMode::Normal, &LevelMode::Hard, 1, false, true, false, 0,
         {{"board", 0.25}, {"confetti", 0.5}, {"thumb", 0.875}, {"complete", 1.25}, {"download", 1.625}, {"bonus", 2.0}, {"menu", 2.25}}},
        {"Premium", &LevelMode::Normal, &LevelMode::Premium, 1, false, false, false, 0,
         {{"board", 0.25}, {"confetti", 0.5}, {"thumb", 0.875}, {"complete", 1.25}, {"download", 1.625}, {"bonus", 2.0}, {"menu", 2.25}}},
        {"Vip", &LevelMode::Normal, &LevelMode::Vip, 1, false, false, false, 0,
         {{"board", 0.25}, {"confetti", 0.5}, {"thumb", 0.875}, {"complete", 1.25}, {"download", 1.625}, {"bonus", 2.0}, {"menu", 2.25}}},
        {"Daily", &LevelMode::Daily, &LevelMode::Daily, 1, false, false, false, 0,
         {{"board", 0.25}, {"confetti", 0.5}, {"thumb", 0.875}, {"complete", 1.25}, {"download", 1.625}, {"bonus", 2.0}, {"menu", 2.25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each case, since the controller was made in SetUp and would carry the value over
        // from the case before.
        Sticker::AppController::Instance()->hideResultUIBoard = c.boardHidden;
        GameController& gc = Play(*c.played, 1);
        SetCollectibles(gc, c.collectibles);
        // Selection and first-play flag are replaced after Play, so a case can show the screen for
        // a level that was never run.
        Select(*c.selected, c.selectedLevel);
        gc.IsFirstTimePlayLevel = c.firstPlay;
        ResultUIController& screen = Screen();
        screen.IsNewLevelAvailable = c.newLevel;
        int completed = 0;
        screen.Show([&] { ++completed; });
        // Six seconds outlast the latest step, at 4.05, and leave time for the completion callback
        // checked below.
        const auto seen = Reveal(screen, 6);
        // The tolerance of one and a half frames is 0.025 s, well under the shortest gap between
        // two steps, 0.25 s, so steps in the wrong order cannot pass.
        for (const auto& [step, at] : c.steps) {
            const auto it = seen.find(step);
            if (it == seen.end()) ADD_FAILURE() << step << " never came";
            // The download button is seen when its scale has grown, a frame after its pop.
            else EXPECT_NEAR(it->second, at + (step == "download" ? kFrame : 0), 1.5 * kFrame) << step;
        }
        // The reverse check: a step that was seen but not listed fails too, which is how the cases
        // prove that notices and labels stay away.
        for (const auto& [step, at] : seen)
            if (!c.steps.count(step)) ADD_FAILURE() << step << " came at " << at << " unasked";
        EXPECT_EQ(completed, 1);
        EXPECT_TRUE(screen.buttonMenu->IsInteractable() || screen.buttonHardMode->IsInteractable());
        // The screen is found through Instance, so the old scene has to be gone before the next
        // Play brings another.
        engine::SceneManager::UnloadScene("Game");
        app.Frames(2);
    }
}

TEST_F(ResultScreen, ASecondShowDoesNothingAndTheRevealAndConfettiRunOnRealTime) {
    GameController& gc = Play(LevelMode::Normal, 1);
    // A stored time is put in place so that the check after Show can see it dropped at once, not
    // at the end of the reveal.
    UserData::SaveLevelTime(LevelMode::Normal, 1, 90);
    ResultUIController& screen = Screen();
    screen.IsNewLevelAvailable = true;
    int first = 0, second = 0, confetti = 0;
    screen.onConfettiShown.Add([&] { ++confetti; }, this);
    screen.Show([&] { ++first; });
    EXPECT_TRUE(screen.IsShowing());
    EXPECT_FALSE(UserData::HasLevelTime(LevelMode::Normal, 1));
    // With game time stopped, a step that ran on scaled time would never come.
    engine::Time::SetTimeScale(0);
    app.Seconds(1);
    // Called 1 s into the reveal. Had it started over, Menu would come at 4.7 s and the check at
    // 3.9 s would fail.
    screen.Show([&] { ++second; });
    // The reveal goes on from the first Show: Normal 1's two collectibles put Menu at 3.7 s and
    // the end at 3.95 s.
    app.Seconds(2.9);
    EXPECT_TRUE(Seen(screen.buttonMenu.Get()));
    EXPECT_EQ(screen.collectibleList.size(), 2u);
    EXPECT_EQ(first, 0);
    // From 3.9 s to 4.1 s, across the end at 3.95 s, so the callback falls between the two checks.
    app.Seconds(0.2);
    EXPECT_EQ(first, 1);
    // The confetti leaves 2 s of real time after the end, in 0.25 s.
    app.Seconds(2.0);
    // At 6.1 s the confetti is still leaving: it starts at 5.95 s and is gone by 6.2 s. The next
    // check is at 6.4 s.
    EXPECT_TRUE(Active(screen.particleConfetti.Get()));
    app.Seconds(0.3);
    EXPECT_FALSE(Active(screen.particleConfetti.Get()));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(confetti, 1);
    // The handler refers to a local counter, so it is removed before the test returns.
    screen.onConfettiShown.RemoveAll(this);
    EXPECT_FALSE(Active(screen.buttonNext.Get()));
    // The scale is global to the engine, so it is put back for what runs next.
    engine::Time::SetTimeScale(1);
    (void)gc;
}

// In both cases the level is complete by the time of Show, so a screen that decided there would
// call both a replay. The difference lies in the score before Play.
TEST_F(ResultScreen, ReplayIsDecidedAtStartBeforeTheWinScores) {
    struct Case {
        bool completedBeforeStart;
        std::size_t collectibles;
    };
    for (const Case c : {Case{false, 2}, Case{true, 0}}) {
        SCOPED_TRACE(c.completedBeforeStart);
        if (c.completedBeforeStart) Kvt::Level::Complete("main", 1, 1, 10);
        Play(LevelMode::Normal, 1);
        // The win scores the level before the screen shows.
        Kvt::Level::Complete("main", 1, 1, 10);
        ResultUIController& screen = Screen();
        screen.Show(nullptr);
        // Normal 1 with its two collectibles ends at 3.95 s, so the whole reveal is over.
        app.Seconds(4);
        EXPECT_EQ(screen.isReplay, c.completedBeforeStart);
        // A replay shows none of the level's two collectibles, and the caption and margins go with
        // them.
        EXPECT_EQ(screen.collectibleList.size(), c.collectibles);
        EXPECT_EQ(Active(screen.collectibleStickerText.Get()), c.collectibles > 0);
        for (const auto& margin : screen.collectiblesMargin) EXPECT_EQ(Active(margin.Get()), c.collectibles > 0);
        engine::SceneManager::UnloadScene("Game");
        app.Frames(2);
        // The completion outlives the scene, so it is cleared here or it would reach the next
        // case.
        Kvt::Level::Reset("main");
    }
}

TEST_F(ResultScreen, TheBonusDoublesALevelRewardOrGrantsADrawnPowerUp) {
    UserData::AddNoAds(5, true, false);  // each advertisement is granted at once
    auto keys = std::make_shared<Sticker::RewardKeySO>();
    keys->amount = 3;
    struct Case {
        bool withReward;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.withReward);
        Play(LevelMode::Normal, 1);
        ResultUIController& screen = Screen();
        // The reward has to be set before Show; without one the bonus is a drawn power-up instead.
        if (c.withReward) screen.SetReward(keys);
        screen.Show(nullptr);
        app.Seconds(4);
        ASSERT_TRUE(Active(screen.buttonBonusReward.Get()));
        const std::int64_t keysBefore = UserData::Keys();
        // Which power-up is drawn is not fixed, so the three stocks are summed and the sum must
        // grow by exactly one.
        const int powerUpsBefore = UserData::Powerup(Sticker::PowerupType::Hint) + UserData::Powerup(Sticker::PowerupType::Compass) +
                                   UserData::Powerup(Sticker::PowerupType::Clock);
        screen.ButtonBonusReward_OnClick();
        app.Seconds(1);
        EXPECT_FALSE(Active(screen.buttonBonusReward.Get()));
        const int powerUps = UserData::Powerup(Sticker::PowerupType::Hint) + UserData::Powerup(Sticker::PowerupType::Compass) +
                             UserData::Powerup(Sticker::PowerupType::Clock) - powerUpsBefore;
        // The click adds the second half of the doubled reward: 3 keys here, while the cell below
        // shows the total, 3 x 2 = 6.
        EXPECT_EQ(UserData::Keys() - keysBefore, c.withReward ? 3 : 0);
        EXPECT_EQ(powerUps, c.withReward ? 0 : 1);
        if (c.withReward) {
            EXPECT_EQ(screen.textBonusReward->text, "Double");
            auto& cells = screen.rewardGroup->container->transform();
            ASSERT_EQ(cells.childCount(), 1);
            EXPECT_EQ(cells.GetChild(0).gameObject().GetComponent<Sticker::UI::RewardPopUpItem>()->textAmount->text, "x6");
            // The reward object is shared with the test, so the doubling must not be written into
            // it; otherwise a second use would start from 6.
            EXPECT_EQ(keys->amount, 3);
        }
        engine::SceneManager::UnloadScene("Game");
        app.Frames(2);
    }
}

TEST_F(ResultScreen, TheDownloadButtonFollowsTheCapturesAnswer) {
    UserData::AddNoAds(5, true, false);  // each advertisement is granted at once
    ASSERT_TRUE(DrawThirdSizeFrames());   // the capture reads the drawn frame
    struct Case {
        bool saved;
        const char* label;
    };
    for (const Case c : {Case{true, "Saved to the gallery"}, Case{false, "Could not save"}}) {
        SCOPED_TRACE(c.label);
        Play(LevelMode::Normal, 1);
        ResultUIController& screen = Screen();
        // The scene's capture hands the picture to a saver that answers when the test says.
        std::function<void()> saved;
        std::function<void(const std::string&)> refused;
        // The controller comes with the scene, so the saver is put in after each Play and before
        // the download click.
        Sticker::ScreenCaptureController::Instance()->albumSaver = [&](engine::TexturePtr, std::function<void()> ok,
                                                                       std::function<void(const std::string&)> fail) {
            saved = std::move(ok);
            refused = std::move(fail);
        };
        screen.Show(nullptr);
        app.Seconds(4);
        engine::Button& button = *screen.buttonDownload;
        ASSERT_TRUE(button.IsInteractable());
        screen.ButtonDownload_OnClick();
        app.Seconds(0.5);
        // While the answer is pending the button is shrunk to nothing and locked, so a second tap
        // cannot start another capture.
        EXPECT_FALSE(button.IsInteractable());
        EXPECT_EQ(button.transform().localScale().x, 0);
        EXPECT_FALSE(Active(screen.rectDownloadIconGroup.Get()));
        // Both being set proves that the picture reached the saver within the half second.
        ASSERT_TRUE(saved && refused);
        const auto answer = [&](bool ok) { ok ? saved() : refused("full"); };
        answer(c.saved);
        // The label follows half a second later; a second answer ends nothing more.
        answer(!c.saved);
        // The label is still hidden 0.4 s after the answer and shown at 0.8 s, which brackets its
        // half-second delay.
        app.Seconds(0.4);
        EXPECT_FALSE(Active(screen.rectDownloadSuccessGroup.Get()));
        app.Seconds(0.4);
        EXPECT_TRUE(Active(screen.rectDownloadSuccessGroup.Get()));
        // Success and failure share one group and differ in the text alone; the reason passed to
        // the refusal is not shown.
        EXPECT_EQ(screen.rectDownloadSuccessGroup->gameObject().GetComponentInChildren<engine::Text>(true)->text, c.label);
        // The button grows back to carry the label but stays locked, after a failure as well.
        EXPECT_GT(button.transform().localScale().x, 0.9f);
        EXPECT_FALSE(button.IsInteractable());
        engine::SceneManager::UnloadScene("Game");
        app.Frames(2);
    }
}

}  // namespace
}  // namespace screens_test
