#pragma once
// The render pass of a run. Each frame (the engine's Render phase) it draws every enabled camera
// in rising depth, each with the sprite renderers, particle systems and camera canvases it sees,
// sorted by sorting layer, order in layer and distance (farther first); then the overlay
// canvases; then shows the frame. Other systems (the UI) add what they draw as sources.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;

struct RenderItem {
    int layer = 0;         // sorting layer value
    int order = 0;         // order in layer
    float distance = 0;    // from the camera
    std::function<void(RenderDevice&)> draw;
};

class RenderSystem {
public:
    // Makes the render device of the current run (once) and joins the engine's Render phase.
    // The screen takes the device's size. Null, logged, when no device could be made.
    static RenderSystem* Open(const RenderDeviceSettings& settings = {});
    // The current run's render system when one was opened, else null.
    static RenderSystem* Current();

    RenderDevice& device() { return *device_; }

    // Draws one frame and shows it (Present); called by the Render phase every frame.
    void RenderFrame();
    bool presentFrames = true;

    // The last frame drawn, as pixels or as a PNG file (--screenshot).
    TexturePtr CaptureFrame() const;
    bool SaveScreenshot(const std::string& pngPath) const;
    // A rectangle of the last frame drawn, in screen pixels (bottom-left origin, as the camera's
    // screen points), its top row first; null when nothing is drawn or the rectangle is empty.
    // Read at the end of a frame it holds everything of that frame.
    TexturePtr ReadScreen(int x, int y, int width, int height) const;

    // camera == null asks for the overlay pass after every camera.
    using Source = std::function<void(const Camera* camera, std::vector<RenderItem>& out)>;
    int AddSource(Source source);
    int AddPreRender(std::function<void()> step);  // runs before anything is drawn (layout)
    void Remove(int id);

    // World point through a camera to frame pixels (top-left origin).
    static Vector2 WorldToFrame(const Camera& camera, Vector3 world);

    // The font labels use unless they name one: Latin and simplified Chinese. Works without
    // a render device too (layout needs it).
    static FontPtr DefaultFont();

private:
    std::unique_ptr<RenderDevice> device_;
    struct Entry {
        int id;
        Source source;
        std::function<void()> pre;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
    int hook_ = 0;
    std::vector<RenderItem> items_;
};

}  // namespace engine
