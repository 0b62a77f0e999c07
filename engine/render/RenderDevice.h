#pragma once
// The render device: a frame buffer in pixels (origin top-left, y down) and the few draw calls
// everything on screen is made of. Two back ends draw the same picture: a window (SDL2's
// accelerated renderer drawing into an off-screen target that is scaled into the window), and
// headless (SDL2's software renderer into a surface in memory, no display needed).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class TextLayout;

// How an image is cut by its fill amount.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

// One textured (or flat) quad.
struct QuadDraw {
    const Texture* texture = nullptr;  // none: a flat quad of `color`
    Rect source;                       // texture pixels from the top-left; empty: the whole texture
    Rect dest;                         // frame pixels before rotation
    float rotation = 0;                // degrees, counter-clockwise on screen, about `pivot`
    Vector2 pivot;                     // rotation centre, frame pixels from dest's top-left
    bool flipX = false, flipY = false;
    Color color = Color::White();      // tint and alpha
    const Material* material = nullptr;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;
};

struct RenderDeviceSettings {
    int width = 1242;   // frame buffer size (the portrait reference resolution)
    int height = 2208;
    bool headless = true;
    std::string title = "Glimmerfold";
    float windowScale = 0;  // window size / frame size; 0 fits the window on the desktop
    bool vsync = true;
};

class RenderDevice {
public:
    // Null, with the reason in the log, when SDL cannot give us a renderer.
    static std::unique_ptr<RenderDevice> Create(const RenderDeviceSettings& settings = {});
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Headless() const { return window_ == nullptr; }
    SDL_Window* Window() const { return window_; }

    // Starts a frame: clears the frame buffer and the clip stack.
    void BeginFrame(Color clear = Color::Black());
    void Clear(Color color);
    void FillRect(Rect rect, Color color);
    void Draw(const QuadDraw& quad);
    // Text laid out by TextLayout, its box's top-left corner at `origin`, tinted by `tint`.
    void DrawText(const TextLayout& layout, Vector2 origin, Color tint = Color::White(), float rotation = 0,
                  Vector2 pivot = {});

    // Drawing is clipped to the intersection of the pushed rects (frame pixels).
    void PushClip(Rect rect);
    void PopClip();
    std::optional<Rect> CurrentClip() const;

    // Shows the frame (window back end); a no-op headless. The frame stays readable until the
    // next BeginFrame.
    void Present();

    // The frame buffer as it is now.
    TexturePtr Capture() const;
    bool SaveScreenshot(const std::string& pngPath) const;

    // Window coordinates (as SDL reports the mouse) to frame pixels, through the window's
    // letterboxing; the identity headless.
    Vector2 WindowToFrame(Vector2 windowPoint) const;

    struct Stats {
        int drawCalls = 0;
        int uploads = 0;       // textures sent to the renderer this frame
        std::size_t cachedTextures = 0;
    };
    Stats FrameStats() const {
        Stats s = stats_;
        s.cachedTextures = cache_.size();
        return s;
    }

private:
    RenderDevice() = default;
    SDL_Texture* Upload(const Texture& texture, bool grey);
    void ApplyClip();
    void DrawGeometry(const QuadDraw& quad, SDL_Texture* tex, Color c);
    void ReleaseDeadTextures();

    struct Cached {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::weak_ptr<void> life;
    };

    int width_ = 0, height_ = 0;
    bool videoInitialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;      // headless frame buffer
    SDL_Texture* target_ = nullptr;       // window back end's frame buffer
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<std::uint64_t, Cached> cache_;
    std::vector<Rect> clips_;
    bool clipEmpty_ = false;
    Stats stats_;
};

}  // namespace engine
