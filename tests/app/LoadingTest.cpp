// The loading screen on the simulated clock: the page turning in and out, the unload, the wait for
// the SDK, the additive load, and for "Game" the wait for the level's set-up and 2 s more; the
// cold-start and resume progress bars; the page geometry.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "LoadingTestFixture.h"
#include "app/Events.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace loading_test {
namespace {

using engine::Device;
using Sticker::Events;
using Sticker::LoadingController;
using Sticker::ScreenOrientationController;

constexpr float kDt = 1.0f / 60.0f;

class LoadingTest : public LoadingRun {
protected:
    void SetUp() override {
        LoadingRun::SetUp();
        Events::STARTGAMETIME().Add([this](bool on) {
            Note(on ? "countdown on" : "countdown off");
            countdownAt = engine::Time::time();
        });
    }
    // A tablet, so that the lock during a change is visible in the landscape permissions.
    void Tablet() {
        engine::Screen::SetSize(1536, 2048);
        ScreenOrientationController::InitializeOrientation(false);
        ScreenOrientationController::SetupScreenOrientation();
    }
    bool PageTurning() const {
        return engine::TweenSystem::Current().IsTweening(static_cast<const engine::Object*>(loading));
    }
    bool RunUntilNoted(const std::string& what, int maxFrames = 600) {
        return run.engine().RunUntil([&] { return FrameOf(what) >= 0; }, maxFrames, kDt);
    }
    double countdownAt = -1;
};

TEST_F(LoadingTest, ToGameThePageTurnsInTheOldSceneGoesAndThePageStaysUntilTheLevelIsSetUpAnd2sMore) {
    Tablet();
    CreateGeneralManager();
    CreateLoading();
    engine::SceneManager::LoadScene("Menu", engine::LoadSceneMode::Additive);
    InitGameOver() = true;  // as the last level left it
    onGameBuilt = [&] {
        EXPECT_FALSE(InitGameOver());  // cleared before the load was asked for
        EXPECT_EQ(Turn(), 0);
        EXPECT_FALSE(PageTurning());
    };

    loading->SceneTransition("Menu", "Game", false, [&] {
        Note("page in");
        EXPECT_TRUE(Loaded("Menu"));  // the caller saves while the old scene is still there
        EXPECT_EQ(Turn(), 0);
    });
    EXPECT_EQ(Turn(), 45);
    EXPECT_TRUE(loading->targetCamera->enabled());
    EXPECT_FALSE(Device::autorotateToLandscapeLeft());  // locked in portrait
    run.Frames(1);
    EXPECT_FALSE(CanvasShown());  // the first step of the turn
    EXPECT_LT(Turn(), 45);
    run.Frames(1);
    EXPECT_TRUE(CanvasShown());

    ASSERT_TRUE(RunUntilNoted("page in"));
    EXPECT_NEAR(engine::Time::time(), LoadingController::kPageTurnSeconds, 2 * kDt);
    ASSERT_TRUE(RunUntilNoted("Game built", 5));
    EXPECT_FALSE(Loaded("Menu"));
    EXPECT_EQ(FrameOf("Game built") - FrameOf("page in"), 2);  // unload, then at once the load

    // The level takes its time: the page stays in.
    run.Seconds(5);
    InitGameOver() = true;
    run.Seconds(1);
    EXPECT_EQ(FrameOf("countdown on"), -1);
    EXPECT_TRUE(CanvasShown());
    EXPECT_EQ(Turn(), 0);

    level->isInit = true;
    const double setUpAt = engine::Time::time();
    ASSERT_TRUE(RunUntilNoted("countdown on", 200));
    EXPECT_NEAR(countdownAt - setUpAt, LoadingController::kGameSettleSeconds, 2 * kDt);
    EXPECT_TRUE(PageTurning());

    run.Seconds(LoadingController::kPageTurnSeconds + 0.1);
    EXPECT_FALSE(CanvasShown());
    EXPECT_EQ(Turn(), 45);
    EXPECT_FALSE(loading->targetCamera->enabled());
    EXPECT_FALSE(loading->MainPageFlip()->gameObject().activeSelf());
    EXPECT_TRUE(Device::autorotateToLandscapeLeft());  // unlocked
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const std::string& l) { return l.rfind("countdown", 0) == 0; }), 1);
}

TEST_F(LoadingTest, ToMenuThePageStartsTurningOutInTheStepOfTheLoadRequest) {
    CreateGeneralManager();
    CreateLoading();
    engine::SceneManager::LoadScene("Game", engine::LoadSceneMode::Additive);
    bool turningAtBuild = false;
    onMenuBuilt = [&] { turningAtBuild = PageTurning(); };

    loading->SceneTransition("Game", "Menu", true, [&] { Note("page in"); });
    EXPECT_FALSE(loading->tiravoShow->activeSelf());
    EXPECT_TRUE(loading->readyShow->gameObject().activeSelf());
    auto tweening = [](const engine::Object* o) { return engine::TweenSystem::Current().IsTweening(o); };
    EXPECT_TRUE(tweening(loading->readyShow.Get()));  // the caption pulses while the page shows
    ASSERT_TRUE(RunUntilNoted("Menu built"));
    EXPECT_TRUE(turningAtBuild);
    EXPECT_FALSE(Loaded("Game"));
    EXPECT_EQ(Sticker::LevelSession::Instance(), nullptr);
    run.Seconds(LoadingController::kPageTurnSeconds + 0.1);
    EXPECT_FALSE(CanvasShown());
    EXPECT_FALSE(tweening(loading->readyShow.Get()));  // and stops once nobody can see it
    EXPECT_EQ(FrameOf("countdown on"), -1);
}

TEST_F(LoadingTest, OnAWideScreenThePageKeepsAPortraitShapeInTheMiddle) {
    engine::Screen::SetSize(1920, 1080);
    CreateGeneralManager();
    CreateLoading();
    loading->Preloader("");
    run.Frames(1);
    auto* page = loading->MainPageFlip()->GetComponent<engine::RectTransform>();
    const float share = (1080.0f / 1920) * (1080.0f / 1920);
    EXPECT_NEAR(page->anchorMin().x, (1 - share) / 2, 1e-4f);
    EXPECT_NEAR(page->anchorMax().x, (1 + share) / 2, 1e-4f);
    EXPECT_EQ(page->anchorMin().y, 0);
    EXPECT_EQ(page->anchorMax().y, 1);
}

TEST_F(LoadingTest, WithoutTheSdkThePageStaysInAndTheNextSceneLoadsOnceTheFlagIsSet) {
    CreateLoading();  // the start-up object comes later: the boot scene's order is not fixed
    engine::SceneManager::LoadScene("Menu", engine::LoadSceneMode::Additive);
    loading->SceneTransition("Menu", "Game", false, [&] { Note("page in"); });
    ASSERT_TRUE(RunUntilNoted("page in"));
    run.Seconds(3);
    EXPECT_FALSE(Loaded("Menu"));
    EXPECT_FALSE(Loaded("Game"));
    EXPECT_TRUE(CanvasShown());

    CreateGeneralManager();
    run.Frames(1);
    EXPECT_FALSE(Loaded("Game"));  // asked for in this step, built at the start of the next
    run.Frames(1);
    EXPECT_TRUE(Loaded("Game"));
}

TEST_F(LoadingTest, ALevelThatSetsItselfUpAtOnceStillLetsThePageOut) {
    CreateGeneralManager();
    CreateLoading();
    InitGameOver() = true;
    onGameBuilt = [&] {
        level->isInit = true;
        InitGameOver() = true;
    };
    loading->LoadSceneReadly("Game");
    ASSERT_TRUE(RunUntilNoted("Game built", 5));
    const double builtAt = engine::Time::time();
    ASSERT_TRUE(RunUntilNoted("countdown on", 200));
    EXPECT_NEAR(countdownAt - builtAt, LoadingController::kGameSettleSeconds, 2 * kDt);
    run.Seconds(LoadingController::kPageTurnSeconds + 0.1);
    EXPECT_FALSE(CanvasShown());
}

TEST_F(LoadingTest, AGameSceneWithoutALevelSessionWaitsOnlyForTheFlag) {
    CreateGeneralManager();
    CreateLoading();
    engine::SceneManager::Register("Game", [&](engine::Scene&) { Note("Game built"); });
    loading->LoadSceneReadly("Game");
    ASSERT_TRUE(RunUntilNoted("Game built", 5));
    run.Seconds(3);
    EXPECT_EQ(FrameOf("countdown on"), -1);
    InitGameOver() = true;
    const double setAt = engine::Time::time();
    ASSERT_TRUE(RunUntilNoted("countdown on", 200));
    EXPECT_NEAR(countdownAt - setAt, LoadingController::kGameSettleSeconds, 2 * kDt);
}

TEST_F(LoadingTest, TheColdStartBarFollowsTheCurveFor3sThenFillsAtOneUnitPerSecondOfGameTimeAndLoadsNothing) {
    CreateGeneralManager();
    CreateLoading();
    loading->preloaderProgressCurve = {{0, 0}, {1, 0.5f}};
    loading->Preloader("");
    EXPECT_TRUE(CanvasShown());
    EXPECT_EQ(Turn(), 0);
    EXPECT_TRUE(loading->downloadStatus->gameObject().activeSelf());
    engine::Slider& bar = *loading->downloadProgressBar;

    run.Seconds(1.5);
    EXPECT_NEAR(bar.value(), 0.25f, 0.02f);
    EXPECT_FLOAT_EQ(loading->downloadStatus->alpha, 1);  // faded in over 0.75 s
    run.Seconds(1.5);
    EXPECT_NEAR(bar.value(), 0.5f, 0.02f);
    engine::Time::SetTimeScale(0);  // the remainder runs on game time
    run.Seconds(1);
    const float held = bar.value();
    EXPECT_LT(held, 0.6f);
    engine::Time::SetTimeScale(1);
    run.Seconds(0.6);
    EXPECT_FLOAT_EQ(bar.value(), 1);
    EXPECT_EQ(loading->downloadProgressText->text, "100%");

    run.Seconds(2);
    EXPECT_TRUE(CanvasShown());  // the first scene's load turns the page out, not the preloader
    EXPECT_FALSE(Loaded("Game"));
    EXPECT_FALSE(Loaded("Menu"));
}

TEST_F(LoadingTest, ThePreloaderWithASceneLoadsItWhenTheBarIsFull) {
    CreateGeneralManager();
    CreateLoading();
    loading->Preloader("Menu");
    run.Seconds(2.9);
    EXPECT_FALSE(Loaded("Menu"));
    ASSERT_TRUE(RunUntilNoted("Menu built", 120));
    EXPECT_EQ(loading->downloadProgressText->text, "100%");
    run.Seconds(LoadingController::kPageTurnSeconds + 0.1);
    EXPECT_FALSE(CanvasShown());
    EXPECT_FALSE(loading->downloadStatus->gameObject().activeSelf());  // faded out with the page
}

TEST_F(LoadingTest, TheResumeScreenFillsItsBarThenTurnsOutAndIsIgnoredWhileTheScreenShows) {
    CreateGeneralManager();
    CreateLoading();
    loading->ShowResume(1);
    EXPECT_TRUE(CanvasShown());
    run.Seconds(0.5);
    loading->HideResume();  // only noted: the bar still fills
    run.Seconds(0.4);
    EXPECT_TRUE(CanvasShown());
    run.Seconds(0.2 + LoadingController::kPageTurnSeconds + 0.2);
    EXPECT_FALSE(CanvasShown());
    EXPECT_FALSE(loading->isHidingResume);

    loading->Preloader("");
    run.Seconds(1);
    loading->ShowResume(1);  // the loading screen is up: nothing changes
    EXPECT_TRUE(loading->downloadStatus->gameObject().activeSelf());
    EXPECT_GT(loading->downloadProgressBar->value(), 0.1f);
}

struct PageLanguageTest : LoadingTest, ::testing::WithParamInterface<engine::SystemLanguage> {};

TEST_P(PageLanguageTest, OnePageIsKeptForTheSystemLanguageAndTheOthersAreDropped) {
    const bool chinese = GetParam() != engine::SystemLanguage::English;
    Device::SetSystemLanguage(GetParam());
    CreateLoading();
    engine::Ref<engine::GameObject> kept = chinese ? loading->chAndroidMesh : loading->enMesh;
    EXPECT_EQ(loading->MainPageFlip(), (chinese ? loading->zhAndroidPageFlip : loading->pageFlip).Get());
    run.Frames(1);
    EXPECT_NE(kept, nullptr);
    int pages = 0;
    for (auto* mesh : {&loading->enMesh, &loading->chMesh, &loading->chAndroidMesh}) pages += *mesh != nullptr;
    EXPECT_EQ(pages, 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, PageLanguageTest,
                         ::testing::Values(engine::SystemLanguage::English, engine::SystemLanguage::ChineseSimplified,
                                           engine::SystemLanguage::ChineseTraditional));

TEST(LoadingFormulas, PercentIsTheCeilingAndWideScreensGetAPortraitPage) {
    for (auto [value, text] : std::vector<std::pair<float, const char*>>{
             {0, "0%"}, {0.001f, "1%"}, {0.5f, "50%"}, {0.991f, "100%"}, {1, "100%"}})
        EXPECT_EQ(LoadingController::PercentText(value), text) << value;

    struct Case {
        float ortho, width, height;
        engine::Vector3 scale;
    };
    for (const Case& c : {Case{5, 1080, 1920, {10 * 1080.0f / 1920 / 10, 0.1f, 1}},
                          Case{5, 1000, 1000, {1, 0.1f, 1}},
                          Case{5, 1920, 1080, {10 * (10 / (10 * 1920.0f / 1080)) / 10, 0.1f, 1}},
                          Case{11.04f, 1242, 2208, {22.08f * 1242 / 2208 / 10, 0.1f, 2.208f}}}) {
        engine::Vector3 s = LoadingController::PageScale(c.ortho, c.width, c.height);
        EXPECT_NEAR(s.x, c.scale.x, 1e-4f) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(s.y, c.scale.y);
        EXPECT_NEAR(s.z, c.scale.z, 1e-4f);
    }
}

// Draws the cold-start screen in a phone-shaped frame. With GLIMMER_SHOT_DIR set the picture is
// written there as loading-screen.png for a person to look at.
TEST_F(LoadingTest, TheColdStartScreenDrawsThePageAndTheBar) {
    engine::RenderDeviceSettings display;
    display.width = 621;
    display.height = 1104;
    display.headless = true;
    ASSERT_TRUE(engine::UiSystem::Install(display));
    CreateGeneralManager();
    CreateLoading();
    loading->Preloader("");
    run.Seconds(1.5);
    engine::TexturePtr frame = engine::RenderSystem::Current()->CaptureFrame();
    ASSERT_NE(frame, nullptr);

    auto near = [](engine::Color32 a, engine::Color32 b) {
        return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12;
    };
    const engine::Color32 paper = engine::Color32::From({0.99f, 0.95f, 0.86f, 1});
    const engine::Color32 fill = engine::Color32::From({0.95f, 0.58f, 0.26f, 1});
    int paperPixels = 0, fillPixels = 0;
    for (int y = 0; y < frame->Height(); y += 3)
        for (int x = 0; x < frame->Width(); x += 3) {
            paperPixels += near(frame->GetPixel(x, y), paper);
            fillPixels += near(frame->GetPixel(x, y), fill);
        }
    const int samples = (frame->Width() / 3 + 1) * (frame->Height() / 3 + 1);
    EXPECT_GT(paperPixels, samples / 2);  // the page covers the screen
    EXPECT_GT(fillPixels, 50);            // the bar is partly filled
    if (const char* dir = std::getenv("GLIMMER_SHOT_DIR")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(frame->SavePng(std::string(dir) + "/loading-screen.png"));
    }
}

}  // namespace
}  // namespace loading_test

namespace loading_test {
namespace {

using Sticker::PageFlip;

TEST(PageFlipFold, FlatAtNoTurnEdgeOnAtTheFullTurnAndCurledBetween) {
    auto flat = PageFlip::Fold(0, 45, 16);
    ASSERT_EQ(flat.size(), 17u);
    for (std::size_t i = 0; i < flat.size(); ++i) {
        EXPECT_NEAR(flat[i].x, i / 16.0f, 1e-5f);
        EXPECT_NEAR(flat[i].z, 0, 1e-5f);
        EXPECT_NEAR(flat[i].light, 1, 1e-5f);
    }
    for (const auto& c : PageFlip::Fold(45, 45, 16)) EXPECT_NEAR(c.x, 0, 1e-5f) << "edge-on";
    auto mid = PageFlip::Fold(20, 45, 16);
    // The free edge has lifted and come in, and bends more than the part near the spine.
    EXPECT_LT(mid.back().x, 0.8f);
    EXPECT_GT(mid.back().z, 0.5f);
    EXPECT_LT(mid.back().light, mid.front().light);
    EXPECT_GT(mid.back().z - mid[15].z, mid[1].z - mid[0].z) << "curls: steeper towards the edge";
}

// The page part way over in a phone-shaped frame: the fold bends the page (and its title)
// towards the viewer, the uncovered screen shows beneath, the lifted edge is shaded. With
// GLIMMER_SHOT_DIR set the picture is written there as page-turn.png for a person to look at.
TEST_F(LoadingTest, ThePageTurnsOverWithItsFold) {
    engine::RenderDeviceSettings display;
    display.width = 621;
    display.height = 1104;
    ASSERT_TRUE(engine::UiSystem::Install(display));
    CreateGeneralManager();
    CreateLoading();
    loading->Preloader("");
    run.Frames(2);
    loading->MainPageFlip()->SetTurn(18);
    run.Frames(1);
    engine::TexturePtr frame = engine::RenderSystem::Current()->CaptureFrame();
    ASSERT_NE(frame, nullptr);
    // Paper (warm, light) along the middle row: where it still shows and how lit it is.
    auto paperLight = [&](int x) {
        engine::Color32 c = frame->GetPixel(x, 700);
        return c.r > 80 && c.r > c.b + 15 ? c.r : 0;
    };
    int edge = 0;
    for (int x = 0; x < 621; ++x)
        if (paperLight(x)) edge = x;
    EXPECT_GT(paperLight(60), 215) << "near the spine the page is nearly flat and lit";
    EXPECT_LT(edge, 590) << "the free edge has come in";
    EXPECT_GT(edge, 300) << "but the page is only part way over";
    EXPECT_EQ(paperLight(615), 0) << "the screen beneath is uncovered";
    EXPECT_LT(paperLight(edge - 5), paperLight(60) - 40) << "the lifted edge is in shade";
    if (const char* dir = std::getenv("GLIMMER_SHOT_DIR")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(frame->SavePng(std::string(dir) + "/page-turn.png"));
    }
}

}  // namespace
}  // namespace loading_test
