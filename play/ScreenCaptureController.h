#pragma once
// Saves the finished picture to the player's album: the board camera frames it, the picture's
// rectangle is read from the screen at the end of the frame (turned upright when a landscape
// picture was shown turned on a portrait screen) and handed to the platform's album saver. The
// completion event and the HUD's saved panel follow the saver's answer; any failure on the way
// ends the capture with false, and the camera's framing is always undone.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/render/Texture.h"
#include "foundation/vemo/SceneSingleton.h"

namespace engine {
class SpriteRenderer;
}

namespace Sticker {

class ScreenCaptureController : public Vemo::SceneSingleton<ScreenCaptureController> {
public:
    static constexpr const char* kTypeName = "Sticker.ScreenCaptureController";
    // The saved panel follows the answer after this long (scaled time).
    static constexpr float kSavedPanelDelay = 0.5f;

    enum class RequestPermissionResult { Granted = 0, Declined = 1, NoPermission = 2 };

    // Whole screen pixels from the bottom-left corner.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
        constexpr bool operator==(const PixelRect&) const = default;
    };

    // Only ever cleared (to the empty text) by a failed capture.
    std::string lastSavedFilePath;
    bool isCaptureInProcess = false;
    // Raised once per capture: true when the album saver stored the picture.
    engine::Event<bool> onCaptureCompleted;
    engine::Event<> onShareCompleted;
    // Where the picture goes; empty: the platform's album saver (TQSDKManager).
    using AlbumSaver = std::function<void(engine::TexturePtr, std::function<void()> success,
                                          std::function<void(const std::string&)> failure)>;
    AlbumSaver albumSaver;

    // Ignored while a capture runs. A Daily result neither slides the HUD's download button
    // out nor shows the saved panel.
    void Capture(bool isDailyResult);
    // The next level opened in preview captures its picture by itself; the set-up clears it. Set
    // before the "Game" scene loads, so it belongs to the run, not to this controller.
    static bool ShouldDownloadImageOnPreviewInit();
    static void SetShouldDownloadImageOnPreviewInit(bool value);
    // After a preview's start: once the level reports ready, 3 s, then a capture (not Daily).
    static constexpr float kPreviewDownloadDelay = 3;
    engine::Routine DownloadOnPreview();

    // levelName + "_" + the profile's clock as "yyyy-MM-dd_HH-mm-ss" + ".png".
    std::string fileName(const std::string& levelName) const;

    // A landscape picture counts only when wider than high.
    static bool IsLandscape(engine::Vector2 worldSize) { return worldSize.y > 0 && worldSize.x / worldSize.y > 1; }
    static bool IsPortraitScreen();
    // The rectangle to read for the picture's projected corners (screen pixels): a landscape
    // picture on a portrait screen starts one row higher, and so is one row shorter.
    static PixelRect ReadRect(engine::Vector2 min, engine::Vector2 max, bool isLandscape, bool isPortraitScreen);
    // A new texture, height x width: the pixel at column x, row y counted from the bottom goes
    // to column h - 1 - y, row x. The source is left as it is.
    static engine::TexturePtr RotateTexture(const engine::Texture& texture);

    void OnCreated() override;
    void OnRemoved() override;

private:
    engine::Routine CaptureRoutine(std::uint64_t id, std::string title, engine::Ref<engine::SpriteRenderer> picture,
                                   bool isLandscape, bool isDailyResult);
    engine::Routine SavedPanel(bool completed);
    // Ends capture `id` once: the flag, the event, and (unless Daily) the saved panel.
    void Finish(std::uint64_t id, bool completed, bool isDailyResult);

    // Which capture a late answer belongs to.
    std::uint64_t captureId_ = 0;
};

}  // namespace Sticker
