// The picture saved to the album: the read rectangle, the quarter turn, and the shipped "Game"
// scene's capture drawn headless (framing, read at the end of the frame, the saver's answer
// reaching the completion event and the HUD's saved panel, everything put back afterwards).
#include <regex>
#include <stdexcept>

#include "ScreensFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "play/CameraController.h"
#include "play/ScreenCaptureController.h"

namespace screens_test {
namespace {

using Sticker::LevelMode;
using Sticker::ScreenCaptureController;
using engine::Color32;
using PixelRect = ScreenCaptureController::PixelRect;

TEST(ScreenCaptureMaths, ALandscapePictureOnAPortraitScreenIsReadFromOneRowHigherAndOneRowShorter) {
    struct Case {
        bool landscape, portraitScreen;
        PixelRect want;
    } cases[] = {
        {true, true, {10, 21, 300, 199}},
        {true, false, {10, 20, 300, 200}},
        {false, true, {10, 20, 300, 200}},
        {false, false, {10, 20, 300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.landscape << " " << c.portraitScreen);
        EXPECT_EQ(ScreenCaptureController::ReadRect({10.7f, 20.2f}, {310.9f, 220.5f}, c.landscape, c.portraitScreen), c.want);
    }
    // Only wider than high counts as landscape.
    EXPECT_TRUE(ScreenCaptureController::IsLandscape({3, 2}));
    EXPECT_FALSE(ScreenCaptureController::IsLandscape({2, 2}));
    EXPECT_FALSE(ScreenCaptureController::IsLandscape({2, 3}));
    EXPECT_FALSE(ScreenCaptureController::IsLandscape({2, 0}));
}

TEST(ScreenCaptureMaths, RotationTakesColumnXRowYFromTheBottomToColumnHMinus1MinusYRowX) {
    // 3 x 2, every pixel its own: r = column, g = row from the bottom.
    const int w = 3, h = 2;
    auto source = engine::Texture::Create(w, h);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) source->SetPixel(x, h - 1 - y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
    const std::vector<Color32> before(source->Pixels().begin(), source->Pixels().end());

    auto turned = ScreenCaptureController::RotateTexture(*source);
    ASSERT_TRUE(turned);
    ASSERT_EQ(turned->Width(), h);
    ASSERT_EQ(turned->Height(), w);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            // Column h - 1 - y, row x from the bottom of the w-high result.
            const Color32 got = turned->GetPixel(h - 1 - y, w - 1 - x);
            EXPECT_EQ(got, (Color32{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255})) << x << "," << y;
        }
    EXPECT_EQ(std::vector<Color32>(source->Pixels().begin(), source->Pixels().end()), before);
}

constexpr Color32 kDark{0, 0, 0, 255}, kLight{255, 255, 255, 255}, kMid{128, 128, 128, 255};

// A picture of w x h units at 10 pixels a unit: left half dark, right half light, its top fifth mid.
engine::SpritePtr Marked(int w, int h) {
    auto t = engine::Texture::Create(w * 10, h * 10, kDark);
    for (int y = 0; y < h * 10; ++y)
        for (int x = 0; x < w * 10; ++x) t->SetPixel(x, y, y < h * 2 ? kMid : x >= w * 5 ? kLight : kDark);
    return engine::Sprite::Create(std::move(t), {0.5f, 0.5f}, 10);
}

bool Near(Color32 a, Color32 b) { return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24; }

// The "Game" scene drawn headless on a small portrait frame, with the album saver replaced by
// one the test answers for.
class CaptureRun : public ScreensRun {
protected:
    void SetUp() override {
        ScreensRun::SetUp();
        ASSERT_TRUE(DrawThirdSizeFrames());
    }
    // Plays the level with the marked picture (w x h units) as its page's first layer.
    void Start(const LevelMode& mode, std::int64_t level, int w = 8, int h = 10) {
        Sticker::GameController& gc = Play(mode, level);
        engine::SpriteRenderer* r = gc.MainBook()->Backgrounds().front()->Renderer();
        r->sprite = Marked(w, h);
        r->SetSharedMaterial(nullptr);  // drawn as it is, not greyed
        capture = ScreenCaptureController::Instance();
        ASSERT_NE(capture, nullptr);
        capture->albumSaver = [this](engine::TexturePtr t, std::function<void()> ok, std::function<void(const std::string&)> fail) {
            ++handedOver;
            saved = std::move(t);
            if (answer) answer(ok, fail);
        };
        capture->onCaptureCompleted.Add([this](bool ok) { completed.push_back(ok); }, this);
        cam = engine::Camera::main();
        cameraBefore = cam->transform().position();
        sizeBefore = cam->orthographicSize;
    }
    std::string SavedText() { return Hud().textSaved ? Hud().textSaved->text : "(no label)"; }
    // What a capture changes is all back.
    void ExpectRestored() {
        auto* camera = Sticker::CameraController::Instance();
        EXPECT_FALSE(capture->isCaptureInProcess);
        EXPECT_FALSE(camera->isCaptureInProcess);
        EXPECT_EQ(cam->transform().position(), cameraBefore);
        EXPECT_FLOAT_EQ(cam->orthographicSize, sizeBefore);
        auto* gc = Sticker::GameController::Instance();
        EXPECT_NEAR(gc->transform().rotation().z, 0, 1e-5);
        EXPECT_NEAR(gc->stage->transform().rotation().z, 0, 1e-5);
        EXPECT_TRUE(Hud().canvas->enabled());
        EXPECT_TRUE(Hud().canvasInGameButton->enabled());
    }

    ScreenCaptureController* capture = nullptr;
    engine::Camera* cam = nullptr;
    engine::Vector3 cameraBefore;
    float sizeBefore = 0;
    int handedOver = 0;
    engine::TexturePtr saved;
    std::function<void(const std::function<void()>&, const std::function<void(const std::string&)>&)> answer =
        [](const std::function<void()>& ok, const std::function<void(const std::string&)>&) { ok(); };
    std::vector<bool> completed;
};

TEST_F(CaptureRun, ALandscapePictureOnAPortraitScreenIsFramedTurnedReadAtTheEndOfTheFrameAndSavedUpright) {
    Start(LevelMode::Normal, 1, 12, 8);
    capture->Capture(false);
    // The framing is on before the frame is drawn, the read waits for its end.
    EXPECT_TRUE(capture->isCaptureInProcess);
    EXPECT_NEAR(std::abs(Sticker::GameController::Instance()->transform().rotation().z), std::sqrt(0.5f), 1e-4);
    EXPECT_FALSE(Hud().canvas->enabled());
    EXPECT_EQ(handedOver, 0);
    // The framed picture's rows on screen; the read leaves out the bottom one.
    const engine::Rect b = Sticker::GameController::Instance()->MainBook()->Backgrounds().front()->Renderer()->bounds();
    const float bottom = cam->WorldToScreenPoint({b.x, b.y, 0}).y, top = cam->WorldToScreenPoint({b.x, b.yMax(), 0}).y;
    app.Frames(1);
    ASSERT_EQ(handedOver, 1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(completed, std::vector<bool>{true});
    ExpectRestored();

    // Upright: wider than high, dark left, light right, mid along the top.
    ASSERT_GT(saved->Width(), saved->Height());
    const int w = saved->Width(), h = saved->Height();
    EXPECT_TRUE(Near(saved->GetPixel(w / 4, h * 3 / 4), kDark));
    EXPECT_TRUE(Near(saved->GetPixel(w * 3 / 4, h * 3 / 4), kLight));
    EXPECT_TRUE(Near(saved->GetPixel(w / 2, h / 20), kMid));
    EXPECT_EQ(w, static_cast<int>(top - (bottom + 1)));
    EXPECT_NEAR(static_cast<float>(w) / h, 12.0f / 8, 0.05f);
}

TEST_F(CaptureRun, APortraitOrSquarePictureIsSavedAsShownAndTheSavedPanelFollowsHalfASecondLater) {
    for (int size : {10, 8}) {
        SCOPED_TRACE(size);
        Start(LevelMode::Normal, 1, 8, size);
        capture->Capture(false);
        EXPECT_NEAR(Sticker::GameController::Instance()->transform().rotation().z, 0, 1e-5);  // not turned
        app.Frames(1);
        ASSERT_TRUE(saved);
        EXPECT_GE(saved->Height(), saved->Width());
        EXPECT_TRUE(Near(saved->GetPixel(saved->Width() / 4, saved->Height() / 2), kDark));
        EXPECT_TRUE(Near(saved->GetPixel(saved->Width() * 3 / 4, saved->Height() / 2), kLight));
        EXPECT_TRUE(Near(saved->GetPixel(saved->Width() / 2, 2), kMid));
        ExpectRestored();
        EXPECT_FALSE(Hud().panelSaved->gameObject().activeSelf());
        app.Seconds(0.55);
        EXPECT_TRUE(Hud().panelSaved->gameObject().activeSelf());
        EXPECT_EQ(SavedText(), "Saved to the gallery");
        engine::SceneManager::UnloadScene("Game");
        app.Frames(2);
        completed.clear();
        saved.reset();
    }
}

TEST_F(CaptureRun, ARequestDuringACaptureIsDroppedAndTheAnswerDecidesTheEventEvenWhenItComesLater) {
    std::function<void()> later;
    answer = [&](const std::function<void()>& ok, const std::function<void(const std::string&)>&) { later = ok; };
    Start(LevelMode::Normal, 1);
    capture->Capture(false);
    capture->Capture(false);
    app.Frames(1);
    capture->Capture(false);  // handed over, no answer yet: still capturing
    app.Frames(2);
    EXPECT_EQ(handedOver, 1);
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(capture->isCaptureInProcess);
    ASSERT_TRUE(later);
    later();
    later();  // a second answer is no second capture end
    EXPECT_EQ(completed, std::vector<bool>{true});
    ExpectRestored();
    capture->Capture(false);
    app.Frames(1);
    EXPECT_EQ(handedOver, 2);  // a new capture once it ended
}

TEST_F(CaptureRun, ARefusalOrAThrowingStepEndsTheCaptureWithFalseShowsSaveFailAndPutsEverythingBack) {
    using Answer = std::function<void(const std::function<void()>&, const std::function<void(const std::string&)>&)>;
    const Answer answers[] = {
        [](auto&, auto& fail) { fail("disk full"); },
        [](auto&, auto&) { throw std::runtime_error("saver broke"); },
    };
    auto& results = engine::GameObject::Create("Result").AddComponent<FakeResult>();
    for (const Answer& a : answers) {
        answer = a;
        Start(LevelMode::Normal, 1, 12, 8);
        auto* indicator = &engine::GameObject::Create("Indicator").AddComponent<engine::SpriteRenderer>();
        Sticker::CameraController::Instance()->RegisterIndicatorContainer(&indicator->gameObject());
        auto& resultCanvas = engine::GameObject::Create("ResultCanvas", &results.transform()).AddComponent<engine::Canvas>();
        capture->lastSavedFilePath = "earlier.png";
        capture->Capture(false);
        EXPECT_FALSE(indicator->enabled());
        EXPECT_FALSE(resultCanvas.enabled());
        app.Frames(1);
        EXPECT_EQ(completed, std::vector<bool>{false});
        EXPECT_EQ(capture->lastSavedFilePath, "");
        ExpectRestored();
        EXPECT_TRUE(indicator->enabled());
        EXPECT_TRUE(resultCanvas.enabled());
        app.Seconds(0.55);
        EXPECT_EQ(SavedText(), "Could not save");
        engine::SceneManager::UnloadScene("Game");
        app.Frames(2);
        completed.clear();
    }
}

TEST_F(CaptureRun, ADailyResultKeepsTheButtonWhereItIsShowsNoPanelAndColoursTheSlotsOnlyForTheRead) {
    Start(LevelMode::Daily, 1);
    auto& button = Hud().buttonDownload->transform();
    const engine::Vector3 at = button.localPosition();
    auto* slot = Slot(0)->SpriteRenderer();
    capture->Capture(true);
    EXPECT_TRUE(slot->enabled());  // coloured for the picture
    app.Frames(1);
    EXPECT_EQ(completed, std::vector<bool>{true});
    ExpectRestored();
    EXPECT_FALSE(slot->enabled());
    app.Seconds(1.5);
    EXPECT_EQ(button.localPosition(), at);
    EXPECT_FALSE(Hud().panelSaved->gameObject().activeSelf());
    // The name the gallery operations would use: the title and the profile's clock.
    EXPECT_TRUE(std::regex_match(capture->fileName("Daily_1"), std::regex(R"(Daily_1_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png)")))
        << capture->fileName("Daily_1");
}

TEST_F(CaptureRun, AFinishedLevelOpensInPreviewWithTheDownloadButtonAndCapturesByItself3SecondsInWhenAsked) {
    Sticker::UserData::SaveLevel(LevelMode::Normal, 1, {0, 1, 3, 4, 5}, {0, 0, -20}, 9);
    ScreenCaptureController::SetShouldDownloadImageOnPreviewInit(true);
    Start(LevelMode::Normal, 1);
    EXPECT_TRUE(Sticker::GameController::Instance()->isPreview);
    EXPECT_TRUE(Hud().buttonDownload->gameObject().activeSelf());
    EXPECT_FALSE(ScreenCaptureController::ShouldDownloadImageOnPreviewInit());  // used once
    app.Seconds(2.8);
    EXPECT_EQ(handedOver, 0);
    app.Seconds(0.3);
    EXPECT_EQ(handedOver, 1);
    EXPECT_EQ(completed, std::vector<bool>{true});
}

TEST_F(CaptureRun, TheHudsDownloadCapturesAfterTheVideoSlidesItsButtonOutAndMakesItUsableAtTheEnd) {
    engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
    Sticker::UserData::AddNoAds(1, true, false);  // the video is granted at once
    std::function<void()> later;
    answer = [&](const std::function<void()>& ok, const std::function<void(const std::string&)>&) { later = ok; };
    Start(LevelMode::Normal, 1);
    engine::Button& button = *Hud().buttonDownload;
    button.gameObject().SetActive(true);
    const engine::Vector3 in = button.transform().localPosition();
    button.onClick.Invoke();
    EXPECT_FALSE(button.interactable());
    app.Frames(1);
    ASSERT_EQ(handedOver, 1);
    app.Seconds(1);
    EXPECT_LT(button.transform().localPosition().y, in.y - 700);  // slid out
    EXPECT_FALSE(button.interactable());
    later();
    EXPECT_TRUE(button.interactable());
    EXPECT_EQ(completed, std::vector<bool>{true});
}

}  // namespace
}  // namespace screens_test
