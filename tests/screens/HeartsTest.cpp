// The hearts bar of a peel level: wrong peels empty the hearts from the last one, the last loses
// the level only when its shake has ended, and a revive fills them again.
#include "ScreensFixture.h"
#include "screens/HealthPointUI.h"

namespace screens_test {
namespace {

using Sticker::LevelMode;
using Sticker::UI::HealthPointUI;

class Hearts : public ScreensRun {
protected:
    std::vector<bool> Full(const HealthPointUI& bar) {
        std::vector<bool> out;
        for (const auto& heart : bar.heartUIList) out.push_back(heart->iconHeart->activeSelf() && !heart->iconEmptyHeart->activeSelf());
        return out;
    }
};

TEST_F(Hearts, TheLastHeartLosesTheLevelWhenItsShakeEnds) {
    Sticker::GameController& gc = Play(LevelMode::Daily, 1);
    Hud().ShowHealthPointUI();
    app.Frames(1);
    HealthPointUI& bar = *Hud().healthPointUI;
    ASSERT_EQ(bar.heartUIList.size(), 3u);
    EXPECT_EQ(Full(bar), (std::vector<bool>{true, true, true}));
    gc.onIncorrectPeel.Invoke();
    app.Seconds(0.7);
    EXPECT_EQ(Full(bar), (std::vector<bool>{true, true, false}));
    gc.onIncorrectPeel.Invoke();
    app.Seconds(0.7);
    EXPECT_EQ(Full(bar), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Hud().GetHealthPoint(), 1);

    gc.onIncorrectPeel.Invoke();
    app.Seconds(0.55);
    EXPECT_FALSE(gc.HasSimulationCompleted);  // still shaking
    app.Seconds(0.1);
    EXPECT_TRUE(gc.HasSimulationCompleted);
    EXPECT_EQ(Full(bar), (std::vector<bool>{false, false, false}));
    gc.onIncorrectPeel.Invoke();  // none left
    EXPECT_EQ(bar.HealthPoint(), 0);
}

TEST_F(Hearts, AReviveFillsTheMissingHearts) {
    Sticker::GameController& gc = Play(LevelMode::Daily, 1);
    Hud().ShowHealthPointUI();
    app.Frames(1);
    HealthPointUI& bar = *Hud().healthPointUI;
    gc.onIncorrectPeel.Invoke();
    gc.onIncorrectPeel.Invoke();
    app.Seconds(0.7);
    EXPECT_EQ(Full(bar), (std::vector<bool>{true, false, false}));
    gc.onRevived.Invoke();
    EXPECT_EQ(bar.HealthPoint(), 3);
    EXPECT_EQ(Full(bar), (std::vector<bool>{true, true, true}));
}

}  // namespace
}  // namespace screens_test
