#pragma once
// The render device: a frame buffer in pixels (origin top-left, y down) and the few draw calls
// everything on screen is made of. One OpenGL ES 3.0 renderer with two ways to get a context: a
// window (SDL2's GL context, vsync) or headless (an EGL context on no display, Mesa's
// surfaceless platform). Either way the frame is drawn into an off-screen frame buffer, so it
// stays readable after it is shown; the window gets it scaled in at Present.
//
// Draws are batched: consecutive quads and meshes that share a texture, a shader program (and,
// for the game's own shaders, a material), a clip and a mask go out in one draw call.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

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

// A corner of a mesh: where it lands (frame pixels), where it samples (0..1 across the texture,
// v down) and its tint.
struct MeshVertex {
    Vector2 position;
    Vector2 uv;
    Color color = Color::White();
};

// Which pixels a draw may touch with respect to the masks pushed by PushMask.
enum class MaskTest { Inside, Outside };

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
    // Null, with the reason in the log (naming the package to install when no GL driver is
    // found), when no GL context can be made.
    static std::unique_ptr<RenderDevice> Create(const RenderDeviceSettings& settings = {});
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Headless() const { return window_ == nullptr; }
    SDL_Window* Window() const { return window_; }
    // "OpenGL ES 3.0 Mesa ..., llvmpipe ..." and the like.
    const std::string& Description() const { return description_; }

    // Starts a frame: clears the frame buffer, the masks and the clip stack.
    void BeginFrame(Color clear = Color::Black());
    void Clear(Color color);
    void FillRect(Rect rect, Color color);
    void Draw(const QuadDraw& quad);
    // Triangles (three indices each) over `texture` (none: flat colour), drawn with `material`.
    void DrawMesh(const Texture* texture, std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices,
                  const Material* material = nullptr);
    // Text laid out by TextLayout, its box's top-left corner at `origin`, tinted by `tint`.
    void DrawText(const TextLayout& layout, Vector2 origin, Color tint = Color::White(), float rotation = 0,
                  Vector2 pivot = {});

    // Drawing is clipped to the intersection of the pushed rects (frame pixels).
    void PushClip(Rect rect);
    void PopClip();
    std::optional<Rect> CurrentClip() const;

    // Masks by shape: `shape` draws the mask (its visible pixels, alpha above a small cut, make
    // the mask; nothing reaches the colour). Until PopMask, draws show only inside the
    // intersection of the pushed masks, or outside it after SetMaskTest(Outside).
    void PushMask(std::function<void()> shape);
    void PopMask();
    void SetMaskTest(MaskTest test);
    int MaskDepth() const { return static_cast<int>(masks_.size()); }

    // Draws go into `target` until EndTarget, in the frame's coordinates scaled to the target's
    // size (a camera's whole view lands in it). The texture may then be drawn like any other;
    // ReadTarget copies its pixels back into memory. Clips and masks start afresh in the target
    // and come back at EndTarget.
    void BeginTarget(Texture& target, std::optional<Color> clear = Color{0, 0, 0, 0});
    void EndTarget();
    bool ReadTarget(Texture& target);

    // Shaders by name: "tint" and "grey" are built in; any other name is a fragment shader in
    // GLSL ES 3.00 read from the resources at "Shaders/<name>.frag" (or registered here first).
    // It gets `vUv`, `vColor` and `_MainTex`; its other uniforms come from the material's
    // properties of the same name (float, vec2/vec4 from a colour, sampler2D from a texture).
    void RegisterShader(const std::string& name, std::string fragmentSource);
    bool HasShader(const std::string& name);

    // Shows the frame (window back end); headless it waits for the frame to be finished. The
    // frame stays readable until the next BeginFrame.
    void Present();

    // The frame buffer as it is now.
    TexturePtr Capture();
    // A rectangle of the frame buffer (frame pixels, top-left origin) as it is now, its top row
    // first; what lies outside the frame stays transparent. Null for an empty rectangle.
    TexturePtr ReadPixels(int x, int y, int width, int height);
    bool SaveScreenshot(const std::string& pngPath);

    // Window coordinates (as SDL reports the mouse) to frame pixels, through the window's
    // letterboxing; the identity headless.
    Vector2 WindowToFrame(Vector2 windowPoint) const;

    struct Stats {
        int drawCalls = 0;
        int uploads = 0;       // textures sent to the GPU this frame
        std::size_t cachedTextures = 0;
    };
    Stats FrameStats() const {
        Stats s = stats_;
        s.cachedTextures = cache_.size();
        return s;
    }

private:
    struct Program;
    struct Context;
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    struct Cached {
        unsigned texture = 0;
        unsigned framebuffer = 0;  // a render target's
        unsigned stencil = 0;
        std::uint64_t version = 0;
        bool rendered = false;  // drawn into on the GPU: never overwritten from memory
        int width = 0, height = 0;
        std::weak_ptr<void> life;
    };

    RenderDevice();
    bool InitGl();
    void MakeCurrent() const;
    unsigned TextureFor(const Texture& texture);
    Program* ProgramFor(const Material* material);
    Program* Build(const std::string& name, const std::string& fragment);
    void Push(unsigned texture, const Material* material, std::span<const Vertex> verts, std::span<const std::uint32_t> idx);
    void Flush();
    void ApplyClip();
    void ApplyMask();
    // Draws a mask shape into the stencil where it holds `depth`: adding one there, or taking it away.
    void WriteMask(int depth, bool add, const std::function<void()>& shape);
    void ReleaseDeadTextures();
    void BindFrame();

    int width_ = 0, height_ = 0;
    std::unique_ptr<Context> context_;
    SDL_Window* window_ = nullptr;
    std::string description_;
    unsigned frameBuffer_ = 0, colour_ = 0, depthStencil_ = 0;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    std::unordered_map<std::uint64_t, Cached> cache_;
    std::map<std::string, std::unique_ptr<Program>, std::less<>> programs_;
    std::map<std::string, std::string, std::less<>> sources_;
    Program* maskProgram_ = nullptr;

    // The batch being gathered.
    std::vector<Vertex> verts_;
    std::vector<std::uint32_t> indices_;
    unsigned batchTexture_ = 0;
    Program* batchProgram_ = nullptr;
    const Material* batchMaterial_ = nullptr;

    std::vector<Rect> clips_;
    bool clipEmpty_ = false;
    std::vector<std::function<void()>> masks_;
    MaskTest maskTest_ = MaskTest::Inside;
    bool writingMask_ = false;
    std::vector<Texture*> targets_;
    struct Saved {
        std::vector<Rect> clips;
        std::vector<std::function<void()>> masks;
        MaskTest maskTest;
    };
    std::vector<Saved> saved_;  // what drawing into a target set aside
    Stats stats_;
};

}  // namespace engine
