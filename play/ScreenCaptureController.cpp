/*
 * Takes a picture of the finished book from the screen and hands it to an album saver. A capture
 * marks itself as running, draws a new id, frames the camera and starts a routine that waits for
 * the end of the frame, reads the pixels and passes the texture on with two callbacks. Success,
 * failure and exceptions meet in one finishing step, which the id and the running flag keep from
 * acting twice or for an outdated capture. The wish to capture a coming preview is held by the
 * engine's run, so it outlasts a scene change.
 */
#include "play/ScreenCaptureController.h"

#include <climits>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "app/Glimmerfold_UserProfile.h"
#include "app/LevelScreens.h"
#include "app/Tuning.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/vemo/Wait.h"
#include "play/CameraController.h"
#include "play/GameController.h"
#include "play/items/Background.h"
#include "play/items/Book.h"
#include "sdk/TQSDKManager.h"
#include "sdk/TimeText.h"

namespace Sticker {

namespace {

struct PreviewDownload {
    bool requested = false;
};

// The picture: the first layer of the main book.
engine::SpriteRenderer* PictureRenderer() {
    GameController* gc = GameController::Instance();
    Items::Book* book = gc ? gc->MainBook() : nullptr;
    if (!book) return nullptr;
    const std::vector<Items::Background*> layers = book->Backgrounds();
    return layers.empty() ? nullptr : layers.front()->Renderer();
}

// Whole pixels of a projected coordinate; a value no int can hold fails the capture.
int WholePixels(float v) {
    // INT_MAX rounds up to 2147483648 as a float, which no int holds, hence >= at the upper end
    // but < at the lower. The cast itself drops the fraction, so 12.9 becomes 12.
    if (!std::isfinite(v) || v < static_cast<float>(INT_MIN) || v >= static_cast<float>(INT_MAX))
        throw std::runtime_error("the picture lies off any screen");
    return static_cast<int>(v);
}

}  // namespace

void ScreenCaptureController::OnCreated() { SceneSingleton::OnCreated(); }

void ScreenCaptureController::OnRemoved() {
    // A saver's late answer finds no capture to finish.
    ++captureId_;
    SceneSingleton::OnRemoved();
}

bool ScreenCaptureController::ShouldDownloadImageOnPreviewInit() {
    return engine::Engine::Current().RunLocal<PreviewDownload>().requested;
}

void ScreenCaptureController::SetShouldDownloadImageOnPreviewInit(bool value) {
    engine::Engine::Current().RunLocal<PreviewDownload>().requested = value;
}

engine::Routine ScreenCaptureController::DownloadOnPreview() {
    while (!Tuning::GetInstance().InitGameOver) co_await engine::NextFrame();
    co_await Vemo::Wait::For(kPreviewDownloadDelay);
    Capture(false);
}

bool ScreenCaptureController::IsPortraitScreen() { return engine::Device::IsPortrait(engine::Device::orientation()); }

std::string ScreenCaptureController::fileName(const std::string& levelName) const {
    // The date fills indices 0 to 9, so index 10 is the hyphen before the time; a shorter stamp is
    // left as it is.
    std::string stamp = TiravoSDK::TimeText::FileStamp(Glimmerfold_UserProfile::GetInstance().NowTimeDateTime());
    // "yyyy-MM-dd-HH-mm-ss" -> "yyyy-MM-dd_HH-mm-ss"
    if (stamp.size() > 10) stamp[10] = '_';
    return levelName + "_" + stamp + ".png";
}

ScreenCaptureController::PixelRect ScreenCaptureController::ReadRect(engine::Vector2 min, engine::Vector2 max,
                                                                     bool isLandscape, bool isPortraitScreen) {
    const float y = min.y + (isLandscape && isPortraitScreen ? 1.0f : 0.0f);
    // The size comes from the unrounded corners. Corners (10, 20) and (110, 220) give 10, 20, 100,
    // 200, and with the extra row 10, 21, 100, 199.
    return {WholePixels(min.x), WholePixels(y), WholePixels(max.x - min.x), WholePixels(max.y - y)};
}

engine::TexturePtr ScreenCaptureController::RotateTexture(const engine::Texture& texture) {
    const int w = texture.Width(), h = texture.Height();
    // The sides swap: a 3 x 2 source becomes 2 x 3, turned a quarter counter-clockwise, so its
    // top-left pixel ends at the bottom left and its top-right one at the top left.
    engine::TexturePtr turned = engine::Texture::Create(h, w);
    if (!turned) return nullptr;
    // Rows counted from the bottom: (x, y) -> (h - 1 - y, x). A texture counts its rows from the
    // top, so the source's top row t = h - 1 - y lands in column t, row w - 1 - x from the top.
    for (int t = 0; t < h; ++t)
        for (int x = 0; x < w; ++x) turned->SetPixel(t, w - 1 - x, texture.GetPixel(x, t));
    return turned;
}

void ScreenCaptureController::Capture(bool isDailyResult) {
    if (isCaptureInProcess) return;
    // Set before the steps that can throw, because Finish ignores a capture that is not marked as
    // running.
    isCaptureInProcess = true;
    const std::uint64_t id = ++captureId_;
    try {
        engine::SpriteRenderer* picture = PictureRenderer();
        // Without a picture the rectangle is empty and counts as not landscape; the routine then
        // throws on the missing picture and ends the capture with false.
        const engine::Rect bounds = picture ? picture->bounds() : engine::Rect{};
        const bool isLandscape = IsLandscape({bounds.width, bounds.height});
        if (!isDailyResult)
            if (InGameUIController* hud = InGameUIController::Instance()) hud->MoveDownloadImageButton(false);
        // The camera must be framed before the routine starts, since the routine reads what this
        // frame draws.
        if (CameraController* camera = CameraController::Instance()) camera->ZoomToCapture(isLandscape, isDailyResult);
        GameController* gc = GameController::Instance();
        std::string title = gc && gc->Metadata ? gc->Metadata->title : std::string();
        StartRoutine(CaptureRoutine(id, std::move(title), picture, isLandscape, isDailyResult));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ScreenCaptureController: the capture failed: ") + e.what());
        Finish(id, false, isDailyResult);
    }
}

engine::Routine ScreenCaptureController::CaptureRoutine(std::uint64_t id, std::string title,
                                                        engine::Ref<engine::SpriteRenderer> picture, bool isLandscape,
                                                        bool isDailyResult) {
    // Everything of this frame, the capture's framing included, is drawn first.
    co_await Vemo::Wait::ForEndOfFrame();
    // Removal during the wait changes the id; the routine then ends without raising the event.
    if (id != captureId_) co_return;
    try {
        engine::Camera* cam = engine::Camera::main();
        engine::RenderSystem* render = engine::RenderSystem::Current();
        if (!picture || !cam || !render) throw std::runtime_error("no picture, camera or drawn screen to read");
        const engine::Rect b = picture->bounds();
        const engine::Vector3 min = cam->WorldToScreenPoint({b.x, b.y, 0});
        const engine::Vector3 max = cam->WorldToScreenPoint({b.xMax(), b.yMax(), 0});
        // Read once, so the rectangle and the turn below agree on the orientation.
        const bool portrait = IsPortraitScreen();
        const PixelRect r = ReadRect({min.x, min.y}, {max.x, max.y}, isLandscape, portrait);
        engine::TexturePtr shot = render->ReadScreen(r.x, r.y, r.width, r.height);
        if (!shot) throw std::runtime_error("the screen could not be read");
        if (portrait && isLandscape) shot = RotateTexture(*shot);
        if (!shot) throw std::runtime_error("the picture could not be turned");
        shot->SetName(title);
        engine::Ref<ScreenCaptureController> self(this);
        // The saver may answer after this controller is gone, so the callbacks hold a checked
        // reference and the id by value.
        auto success = [self, id, isDailyResult] {
            engine::Log::Info("Save album Success");
            if (self) self->Finish(id, true, isDailyResult);
        };
        auto failure = [self, id, isDailyResult](const std::string& why) {
            engine::Log::Info("Save album Fail");
            engine::Log::Error("ScreenCaptureController: the album saver refused the picture: " + why);
            if (self) self->Finish(id, false, isDailyResult);
        };
        if (albumSaver)
            albumSaver(std::move(shot), std::move(success), std::move(failure));
        else
            TiravoSDK::TQSDKManager::Instance().SaveImageToAlbum(std::move(shot), std::move(success), std::move(failure));
    } catch (const std::exception& e) {
        // If the saver has already answered before it throws, Finish finds the capture closed and
        // drops this call.
        engine::Log::Error(std::string("ScreenCaptureController: the capture failed: ") + e.what());
        Finish(id, false, isDailyResult);
    }
}

void ScreenCaptureController::Finish(std::uint64_t id, bool completed, bool isDailyResult) {
    if (id != captureId_ || !isCaptureInProcess) return;
    // Cleared before the event, so a listener may start the next capture from inside it.
    isCaptureInProcess = false;
    if (!completed) lastSavedFilePath.clear();
    onCaptureCompleted.Invoke(completed);
    if (!isDailyResult) StartRoutine(SavedPanel(completed));
}

engine::Routine ScreenCaptureController::SavedPanel(bool completed) {
    co_await Vemo::Wait::For(kSavedPanelDelay);
    // The HUD is looked up after the wait, as it may have gone meanwhile.
    if (InGameUIController* hud = InGameUIController::Instance()) hud->MoveSavedPanel(true, completed);
}

}  // namespace Sticker
