/*
 * Collects quads, meshes and text as triangles and draws them with OpenGL ES 3.0 into an
 * off-screen frame, which is then shown letterboxed in a window or read back. The drawing calls
 * build vertices in frame pixels and hand them to Push, which joins neighbours with the same
 * texture, program and material into a batch that Flush sends. GL state takes effect when a batch
 * is sent, so changes of clip, mask, target or shader flush first. Create sets up the context; a
 * frame then runs from BeginFrame through the draws to Present.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/TextLayout.h"

namespace engine {

namespace {

constexpr const char* kDriverPackages = "libegl1 libgles2 libegl-mesa0 libgl1-mesa-dri";

// Rounds to the nearest step, so 0.5 becomes 128, and clamps first because colours may go beyond
// 0..1.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Rectangles that merely touch have no area in common and give nullopt.
std::optional<Rect> Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// The letterboxed place of a frame of w x h inside an output of ow x oh.
SDL_FRect Letterbox(int w, int h, float ow, float oh) {
    // The smaller ratio makes the whole frame fit. A 1600 x 900 frame in an 800 x 600 output gets
    // scale 0.5 and becomes 800 x 450, with bars of 75 above and below.
    float scale = std::min(ow / w, oh / h);
    float dw = w * scale, dh = h * scale;
    return {(ow - dw) / 2, (oh - dh) / 2, dw, dh};
}

// Points of a radial cut in the quad's own space (u right, v down, both 0..1), centre first.
std::vector<Vector2> RadialFan(float amount, FillOrigin origin, bool clockwise) {
    // Angles are measured clockwise from "up"; the quad's corners sit at odd multiples of 45.
    float start = std::array<float, 4>{180, 90, 0, 270}[std::clamp(origin, 0, 3)];
    // Origins 0 to 3 start at the bottom, right, top and left edge. The sweep is signed: a quarter
    // turn is 90 clockwise and -90 the other way.
    float sweep = amount * 360 * (clockwise ? 1 : -1);
    auto at = [](float deg) {
        float rad = deg * 3.14159265f / 180;
        float dx = std::sin(rad), dy = std::cos(rad);  // y up
        // Stretches the direction until it meets the quad's edge: 45 degrees gives the top right
        // corner (1, 0), not a point on a circle.
        float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
        return Vector2{0.5f + dx * t, 0.5f - dy * t};
    };
    std::vector<Vector2> fan{{0.5f, 0.5f}, at(start)};
    float end = start + sweep, dir = clockwise ? 1 : -1;
    // Every corner strictly inside the sweep, in order.
    float corner = clockwise ? std::floor((start - 45) / 90) * 90 + 45 + 90 : std::ceil((start - 45) / 90) * 90 + 45 - 90;
    // Without the corners the fan would cut straight across them. A clockwise quarter from the top
    // gives the centre, (0.5, 0), the corner (1, 0) and (1, 0.5), which makes two triangles.
    for (; clockwise ? corner < end : corner > end; corner += 90 * dir) fan.push_back(at(corner));
    fan.push_back(at(end));
    return fan;
}

// Frame pixels to clip space with the frame's top row at the bottom of GL's window space, so
// the frame buffer's first row in memory is the frame's top row (as Texture keeps its pixels).
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uFrame;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uFrame * 2.0 - 1.0, 0.0, 1.0);
}
)";

// What every fragment shader starts with, the game's own included.
constexpr const char* kFragmentHead = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
out vec4 fragColor;
)";

constexpr const char* kTintBody = "void main() { fragColor = texture(_MainTex, vUv) * vColor; }\n";

// The three weights add up to 1, so white stays white and the brightness range is kept.
constexpr const char* kGreyBody = R"(void main() {
    vec4 t = texture(_MainTex, vUv);
    fragColor = vec4(vec3(dot(t.rgb, vec3(0.299, 0.587, 0.114))), t.a) * vColor;
}
)";

// Mask shapes: only their visible pixels count.
constexpr const char* kMaskBody = R"(void main() {
    vec4 c = texture(_MainTex, vUv) * vColor;
    if (c.a < 0.01) discard;
    fragColor = c;
}
)";

// Returns 0 on failure, with the driver's log in error and the shader object already deleted.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
}

}  // namespace

// A linked program and the material properties it reads.
struct RenderDevice::Program {
    struct Uniform {
        std::string name;
        GLint location;
        GLenum type;
        int unit;  // samplers
    };
    GLuint id = 0;
    // GL ignores writes to location -1, so a program without the uniform does no harm.
    GLint frame = -1;
    bool builtIn = false;  // reads nothing from the material but _Color (already in the vertices)
    std::vector<Uniform> uniforms;
};

// Whichever way the GL context came: EGL on no display, or SDL2's for a window.
struct RenderDevice::Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext egl = EGL_NO_CONTEXT;
    SDL_GLContext sdl = nullptr;
    bool videoInitialised = false;
};

RenderDevice::RenderDevice() : context_(std::make_unique<Context>()) {}

std::unique_ptr<RenderDevice> RenderDevice::Create(const RenderDeviceSettings& settings) {
    if (settings.width <= 0 || settings.height <= 0) {
        Log::Error("RenderDevice: frame size must be positive");
        return nullptr;
    }
    // Without the GL libraries the loader would abort the program at the first call.
    for (const char* lib : {"libEGL.so.1", "libGLESv2.so.2"}) {
        // Just a probe: the handle is closed again at once and the loader opens the library itself
        // later.
        void* h = dlopen(lib, RTLD_LAZY | RTLD_LOCAL);
        if (!h) {
            Log::Error(std::string("RenderDevice: no OpenGL driver (") + lib + " is missing): install " + kDriverPackages);
            return nullptr;
        }
        dlclose(h);
    }
    // From here on an early return destroys the partly built device, and its destructor releases
    // whatever exists by then.
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->width_ = settings.width;
    d->height_ = settings.height;
    Context& c = *d->context_;
    if (settings.headless) {
        if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
            c.display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // No display server is needed. Drawing goes to the device's own frame buffer, so the
        // context is made current without a surface and created without a config.
        if (c.display == EGL_NO_DISPLAY || !eglInitialize(c.display, nullptr, nullptr)) {
            Log::Error(std::string("RenderDevice: no headless OpenGL (EGL's surfaceless platform): install ") +
                       kDriverPackages);
            return nullptr;
        }
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        c.egl = eglCreateContext(c.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (c.egl == EGL_NO_CONTEXT || !eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c.egl)) {
            Log::Error("RenderDevice: no OpenGL ES 3.0 context (EGL error " + std::to_string(eglGetError()) +
                       "): install " + kDriverPackages);
            return nullptr;
        }
    } else {
        // SDL on EGL too, so one loader serves both and contexts switch the same way.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("RenderDevice: no video: ") + SDL_GetError());
            return nullptr;
        }
        c.videoInitialised = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        float scale = settings.windowScale;
        // A scale of zero or less means fit the window into 95% of the usable desktop without
        // enlarging it. A 1920 x 1080 frame on 1920 x 1040 usable pixels gets about 0.915, a
        // window of roughly 1756 x 988. The rectangle starts as the frame size, so if the query
        // leaves it untouched the scale is 0.95.
        if (scale <= 0) {
            SDL_Rect usable{0, 0, d->width_, d->height_};
            SDL_GetDisplayUsableBounds(0, &usable);
            scale = std::min({1.0f, 0.95f * usable.w / d->width_, 0.95f * usable.h / d->height_});
        }
        int ww = std::max(1, static_cast<int>(d->width_ * scale)), wh = std::max(1, static_cast<int>(d->height_ * scale));
        d->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!d->window_) {
            Log::Error(std::string("RenderDevice: no window: ") + SDL_GetError());
            return nullptr;
        }
        c.sdl = SDL_GL_CreateContext(d->window_);
        if (!c.sdl) {
            Log::Error(std::string("RenderDevice: no OpenGL ES 3.0 context for the window (") + SDL_GetError() +
                       "): install " + kDriverPackages);
            return nullptr;
        }
        // The swap interval belongs to the current context, so this has to follow the context's
        // creation.
        SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    }
    if (!d->InitGl()) return nullptr;
    return d;
}

// Makes the objects that last as long as the device: the frame buffer, one vertex layout with its
// buffers, the white texture and the built-in programs. Returning false makes Create drop the
// device.
bool RenderDevice::InitGl() {
    MakeCurrent();
    auto text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    description_ = text(GL_VERSION) + ", " + text(GL_RENDERER);
    if (epoxy_gl_version() < 30) {
        Log::Error("RenderDevice: OpenGL ES 3.0 is needed, the driver gives " + description_);
        return false;
    }
    glGenFramebuffers(1, &frameBuffer_);
    glGenRenderbuffers(1, &colour_);
    // The stencil half holds the mask depth that WriteMask counts; the depth test is not used
    // here.
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("RenderDevice: the driver cannot make a frame buffer of " + std::to_string(width_) + " x " +
                   std::to_string(height_));
        return false;
    }
    glGenVertexArrays(1, &vao_);
    // The vertex array remembers the attribute layout and the index buffer binding, so Flush binds
    // just the vertex buffer again. Binding another index buffer while it is bound would replace
    // that memory.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    // Stands in where no texture is given: sampling white leaves the vertex colour unchanged, so
    // plain quads need no shader of their own.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Two layers of alpha 0.5 over a frame cleared to alpha 0 leave 0.5 and then 0.5 + 0.5 * 0.5 =
    // 0.75.
    glEnable(GL_BLEND);
    // Straight alpha over the frame; the frame's alpha gathers coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The sources must be stored before ProgramFor looks them up below. Tint has to build, because
    // it is what ProgramFor falls back to when another shader fails.
    sources_[Material::kTint] = std::string(kFragmentHead) + kTintBody;
    sources_[Material::kGrey] = std::string(kFragmentHead) + kGreyBody;
    maskProgram_ = Build("(mask)", std::string(kFragmentHead) + kMaskBody);
    if (!maskProgram_ || !ProgramFor(nullptr)) return false;
    BindFrame();
    return true;
}

// Also runs on a device whose creation failed halfway, where unset GL names are 0 and deleting
// them does nothing. GL objects need their context current to be deleted, so they go first, then
// the context, the window and last SDL's video.
RenderDevice::~RenderDevice() {
    Context& c = *context_;
    if (c.egl != EGL_NO_CONTEXT || c.sdl) {
        MakeCurrent();
        for (auto& [key, e] : cache_) {
            glDeleteTextures(1, &e.texture);
            if (e.framebuffer) glDeleteFramebuffers(1, &e.framebuffer);
            if (e.stencil) glDeleteRenderbuffers(1, &e.stencil);
        }
        for (auto& [name, p] : programs_)
            if (p) glDeleteProgram(p->id);
        GLuint buffers[] = {vbo_, ibo_};
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &vao_);
        glDeleteTextures(1, &white_);
        GLuint rbs[] = {colour_, depthStencil_};
        glDeleteRenderbuffers(2, rbs);
        glDeleteFramebuffers(1, &frameBuffer_);
    }
    if (c.egl != EGL_NO_CONTEXT) {
        eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(c.display, c.egl);
        // The display is shared by every headless device of the process; it stays initialised.
    }
    if (c.sdl) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(c.sdl);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (c.videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Several devices may share a thread, so methods that touch GL call this first. The comparison
// with EGL's current context makes the usual case cheap.
void RenderDevice::MakeCurrent() const {
    const Context& c = *context_;
    if (c.egl != EGL_NO_CONTEXT) {
        if (eglGetCurrentContext() != c.egl) eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c.egl);
    } else if (c.sdl && eglGetCurrentContext() != static_cast<EGLContext>(c.sdl)) {
        // SDL's own idea of the current context misses the headless ones made current here, and
        // it skips a switch to what it thinks is current: release first.
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_MakeCurrent(window_, c.sdl);
    }
}

void RenderDevice::BindFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glViewport(0, 0, width_, height_);
}

// The flush comes first because the pending batch may use a texture that is about to be released,
// and so that its draw call counts in the old statistics. Targets left open are closed before the
// clear, so that the clear lands on the frame.
void RenderDevice::BeginFrame(Color clear) {
    MakeCurrent();
    Flush();
    ReleaseDeadTextures();
    stats_ = {};
    while (!targets_.empty()) EndTarget();
    clips_.clear();
    masks_.clear();
    maskTest_ = MaskTest::Inside;
    ApplyClip();
    ApplyMask();
    Clear(clear);
}

void RenderDevice::Clear(Color c) {
    MakeCurrent();
    Flush();
    // The scissor would limit glClear to the current clip. ApplyClip turns it back on at the end.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(c.r, c.g, c.b, c.a);
    glClearStencil(0);
    // The stencil write mask applies to glClear too, and ApplyMask may have left it at 0, which
    // would keep the old mask depths.
    glStencilMask(0xff);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // A cleared stencil has no masks left.
    masks_.clear();
    ApplyMask();
    ApplyClip();
}

void RenderDevice::FillRect(Rect rect, Color c) {
    QuadDraw q;
    q.dest = rect;
    q.color = c;
    Draw(q);
}

// Turns a quad into four corners or a radial fan, rotates them around the pivot and maps them to
// the source rectangle. Quads that cannot show anything return before their texture is uploaded.
void RenderDevice::Draw(const QuadDraw& q) {
    Color c = q.color;
    if (q.material) c = Multiply(c, q.material->color());
    if (clipEmpty_ || (c.a <= 0 && !writingMask_) || q.dest.width == 0 || q.dest.height == 0) return;
    float amount = q.fill == FillMethod::None ? 1 : std::clamp(q.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    MakeCurrent();
    GLuint tex = q.texture ? TextureFor(*q.texture) : white_;
    if (!tex) return;

    // The shown part in the quad's own space (u right, v down, 0..1).
    std::vector<Vector2> fan;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (q.fill == FillMethod::Radial360 && amount < 1) {
        fan = RadialFan(amount, q.fillOrigin, q.fillClockwise);
    } else if (amount < 1 && q.fill == FillMethod::Horizontal) {
        // Origin 1 fills from the right edge: an amount of 0.25 shows u from 0.75 to 1. Position
        // and texture are both derived from this range, so the picture is cropped, not squeezed.
        u0 = q.fillOrigin == 1 ? 1 - amount : 0;
        u1 = u0 + amount;
    } else if (amount < 1 && q.fill == FillMethod::Vertical) {
        v0 = q.fillOrigin == 0 ? 1 - amount : 0;  // from the bottom edge
        v1 = v0 + amount;
    }
    std::array<Vector2, 4> corners{Vector2{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    std::span<const Vector2> points = fan.empty() ? std::span<const Vector2>(corners) : std::span<const Vector2>(fan);

    Rect src = q.source;
    float tw = q.texture ? static_cast<float>(q.texture->Width()) : 1, th = q.texture ? static_cast<float>(q.texture->Height()) : 1;
    // An empty source means the whole texture. Without a texture the size counts as 1 x 1.
    if (src.width <= 0 || src.height <= 0) src = {0, 0, tw, th};
    float rad = q.rotation * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
    // The pivot is an offset in pixels from the top left corner of dest, and rotation leaves that
    // point in place.
    Vector2 centre{q.dest.x + q.pivot.x, q.dest.y + q.pivot.y};
    Vertex out[16];
    std::vector<Vertex> many;
    Vertex* v = out;
    // The fixed array avoids an allocation: a fan has at most seven points, the centre, two ends
    // and four corners.
    if (points.size() > std::size(out)) {
        many.resize(points.size());
        v = many.data();
    }
    std::uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vector2 p = points[i];
        float dx = p.x * q.dest.width - q.pivot.x, dy = p.y * q.dest.height - q.pivot.y;
        // Flipping mirrors only where the texture is sampled, so the quad, its pivot and a partial
        // fill keep their place.
        float u = q.flipX ? 1 - p.x : p.x, w = q.flipY ? 1 - p.y : p.y;
        // The frame's y runs down, and these signs make a positive rotation turn counterclockwise
        // on screen: at 90 degrees a point to the right of the pivot moves above it.
        v[i] = {centre.x + dx * cs + dy * sn, centre.y - dx * sn + dy * cs, (src.x + u * src.width) / tw,
                (src.y + w * src.height) / th, r, g, b, a};
    }
    std::uint32_t idx[48];
    std::size_t n = 0;
    if (fan.empty()) {
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx[n++] = i;
    } else {
        // Triangles share the centre, point 0: four points give 0 1 2 and 0 2 3.
        for (std::uint32_t i = 1; i + 1 < points.size() && n + 3 <= std::size(idx); ++i) {
            idx[n++] = 0;
            idx[n++] = i;
            idx[n++] = i + 1;
        }
    }
    Push(tex, q.material, {v, points.size()}, {idx, n});
}

// Takes positions in frame pixels and texture coordinates already in 0..1. Left-over indices that
// do not make up a triangle are ignored. An index out of range drops the whole mesh, since nothing
// is pushed until the list has been checked.
void RenderDevice::DrawMesh(const Texture* texture, std::span<const MeshVertex> vertices,
                            std::span<const std::uint32_t> indices, const Material* material) {
    if (clipEmpty_ || vertices.empty() || indices.size() < 3) return;
    MakeCurrent();
    GLuint tex = texture ? TextureFor(*texture) : white_;
    if (!tex) return;
    Color m = material ? material->color() : Color::White();
    std::vector<Vertex> verts;
    verts.reserve(vertices.size());
    for (const MeshVertex& mv : vertices) {
        Color c = Multiply(mv.color, m);
        verts.push_back({mv.position.x, mv.position.y, mv.uv.x, mv.uv.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
    }
    std::vector<std::uint32_t> idx;
    idx.reserve(indices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size()) {
            Log::Error("RenderDevice: a mesh index is past its vertices");
            return;
        }
        idx.insert(idx.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    Push(tex, material, verts, idx);
}

void RenderDevice::DrawText(const TextLayout& layout, Vector2 origin, Color tint, float rotation, Vector2 pivot) {
    for (auto& piece : layout.Pieces()) {
        if (!piece.texture) continue;  // an inline picture: the label draws it
        QuadDraw q;
        q.texture = piece.texture.get();
        q.dest = {origin.x + piece.rect.x, origin.y + piece.rect.y, piece.rect.width, piece.rect.height};
        q.color = Multiply(piece.color, tint);
        q.rotation = rotation;
        // Moves the pivot into the piece's own coordinates. Its position is then origin + pivot
        // for every piece, so the text turns as one block.
        q.pivot = {pivot.x - piece.rect.x, pivot.y - piece.rect.y};
        Draw(q);
    }
}

// Appends to the batch, or sends the old one first if the texture, program or material differs,
// which keeps the drawing order. The material is kept as a pointer and read at the flush, so with
// a custom shader it must stay alive and unchanged until then.
void RenderDevice::Push(unsigned texture, const Material* material, std::span<const Vertex> verts,
                        std::span<const std::uint32_t> idx) {
    Program* program = writingMask_ ? maskProgram_ : ProgramFor(material);
    // Built-in shaders read nothing from the material but the colour already in the vertices.
    const Material* key = program->builtIn ? nullptr : material;
    if (!verts_.empty() && (texture != batchTexture_ || program != batchProgram_ || key != batchMaterial_)) Flush();
    batchTexture_ = texture;
    batchProgram_ = program;
    batchMaterial_ = key;
    // Indices count from the start of the batch: after one quad, the next quad's 0 1 2 0 2 3
    // become 4 5 6 4 6 7.
    auto base = static_cast<std::uint32_t>(verts_.size());
    verts_.insert(verts_.end(), verts.begin(), verts.end());
    for (std::uint32_t i : idx) indices_.push_back(base + i);
}

// Sends the batch under the GL state of this moment. A caller about to change that state must
// flush before the change, or earlier draws would come out under the new state.
void RenderDevice::Flush() {
    if (indices_.empty()) {
        verts_.clear();
        return;
    }
    Program& p = *batchProgram_;
    glUseProgram(p.id);
    // The size is the frame's even while a target is bound, so drawing into a target uses frame
    // coordinates, stretched to the target's size.
    glUniform2f(p.frame, static_cast<float>(width_), static_cast<float>(height_));
    // Parameters of types without a case below stay at the zero GL gives them at link time, so
    // shaders should take theirs as float, int, vec2, vec4 or sampler2D.
    for (const auto& u : p.uniforms) {
        const Material* m = batchMaterial_;
        switch (u.type) {
            case GL_FLOAT: glUniform1f(u.location, m ? m->GetFloat(u.name) : 0); break;
            case GL_INT: glUniform1i(u.location, m ? m->GetInt(u.name) : 0); break;
            case GL_FLOAT_VEC2: {
                // A vec2 is stored in the material as a colour, of which r and g are used.
                Color c = m ? m->GetColor(u.name, {0, 0, 0, 0}) : Color{0, 0, 0, 0};
                glUniform2f(u.location, c.r, c.g);
                break;
            }
            case GL_FLOAT_VEC4: {
                Color c = m ? m->GetColor(u.name) : Color::White();
                glUniform4f(u.location, c.r, c.g, c.b, c.a);
                break;
            }
            case GL_SAMPLER_2D: {
                TexturePtr t = m ? m->GetTexture(u.name) : nullptr;
                // Fetched while unit 0 is still active, so an upload does not disturb the textures
                // already bound to the other units.
                GLuint id = t ? TextureFor(*t) : white_;
                glActiveTexture(GL_TEXTURE0 + u.unit);
                glBindTexture(GL_TEXTURE_2D, id ? id : white_);
                glActiveTexture(GL_TEXTURE0);
                break;
            }
            default: break;
        }
    }
    // After the material's textures: uploading one binds it on unit 0.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)), verts_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    verts_.clear();
    indices_.clear();
}

// Builds a program on first use, from a registered source or else from the resource file. A
// failure is remembered as a null entry, so the error is logged once and not at every draw.
RenderDevice::Program* RenderDevice::ProgramFor(const Material* material) {
    const std::string& name = material ? material->Shader() : std::string(Material::kTint);
    auto it = programs_.find(name);
    if (it == programs_.end()) {
        auto src = sources_.find(name);
        std::string fragment;
        if (src != sources_.end()) {
            fragment = src->second;
        } else if (Engine::TryCurrent() && Resources::IsSafePath(name)) {
            if (auto text = Resources::LoadText("Shaders/" + name + ".frag")) fragment = *text;
        }
        Program* p = nullptr;
        if (fragment.empty()) Log::Error("RenderDevice: no shader \"" + name + "\"; drawing it as tint");
        else p = Build(name, fragment);
        // Build adds its result to the map itself, so the entry is looked up again.
        it = programs_.find(name);
        if (!p) {
            programs_[name] = nullptr;
            it = programs_.find(name);
        }
    }
    if (it->second) return it->second.get();
    // The fallback goes one level deep: when tint itself is missing this returns null instead of
    // calling itself again.
    return name == Material::kTint ? nullptr : ProgramFor(nullptr);
}

// Returns null and logs the driver's message on failure, leaving no GL objects behind. On success
// the map owns the program and the caller gets a plain pointer, valid until RegisterShader
// replaces that name.
RenderDevice::Program* RenderDevice::Build(const std::string& name, const std::string& fragment) {
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    GLuint id = 0;
    if (fs) {
        id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            error = log;
            glDeleteProgram(id);
            id = 0;
        }
    }
    // A linked program keeps what it needs, so the shader objects can go whether or not linking
    // worked.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!id) {
        Log::Error("RenderDevice: shader \"" + name + "\" does not build: " + error);
        return nullptr;
    }
    auto p = std::make_unique<Program>();
    p->id = id;
    p->builtIn = name == Material::kTint || name == Material::kGrey || name == "(mask)";
    p->frame = glGetUniformLocation(id, "uFrame");
    glUseProgram(id);
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    // Unit 0 belongs to the batch's own texture, so the material's samplers are numbered from 1.
    // Sampler units are stored in the program, so setting them once here is enough.
    int unit = 1;
    for (GLint i = 0; i < count; ++i) {
        char uname[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof uname, nullptr, &size, &type, uname);
        std::string n = uname;
        if (n == "uFrame") continue;
        GLint loc = glGetUniformLocation(id, uname);
        if (n == Material::kMainTex) {
            glUniform1i(loc, 0);
            continue;
        }
        Program::Uniform u{n, loc, type, 0};
        if (type == GL_SAMPLER_2D) {
            u.unit = unit++;
            glUniform1i(loc, u.unit);
        }
        p->uniforms.push_back(u);
    }
    Program* raw = p.get();
    programs_[name] = std::move(p);
    return raw;
}

// Stores the source as given, without adding kFragmentHead, so it needs its own version line,
// inputs and sampler. It is compiled on first use, so errors show up then.
void RenderDevice::RegisterShader(const std::string& name, std::string fragmentSource) {
    MakeCurrent();
    // The waiting batch may use the program that is deleted below.
    Flush();
    if (auto it = programs_.find(name); it != programs_.end()) {
        if (it->second) glDeleteProgram(it->second->id);
        programs_.erase(it);
    }
    sources_[name] = std::move(fragmentSource);
}

bool RenderDevice::HasShader(const std::string& name) {
    MakeCurrent();
    Material probe(name);
    Program* p = ProgramFor(&probe);
    auto it = programs_.find(name);
    // ProgramFor answers with tint for a shader that failed, so the result counts only if it is
    // the entry stored under this very name.
    return p && it != programs_.end() && it->second.get() == p;
}

// Gives the GL copy of a texture, uploading on first use and again when its version has changed. A
// texture that was drawn into keeps its GL picture: the pixels in memory are not uploaded over it.
unsigned RenderDevice::TextureFor(const Texture& texture) {
    auto& c = cache_[texture.Id()];
    if (c.texture && (c.rendered || c.version == texture.Version())) return c.texture;
    if (c.texture && c.texture == batchTexture_) Flush();  // the batch still samples the old picture
    if (!c.texture) {
        glGenTextures(1, &c.texture);
        glBindTexture(GL_TEXTURE_2D, c.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps linear filtering from mixing in the opposite edge at the border.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        c.life = texture.LifeToken();
        c.width = texture.Width();
        c.height = texture.Height();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.Pixels().data());
    } else {
        glBindTexture(GL_TEXTURE_2D, c.texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        texture.Pixels().data());
    }
    c.version = texture.Version();
    ++stats_.uploads;
    return c.texture;
}

// The life token expires with its texture, which is how the cache notices without owning it. A
// pending batch may still name a GL texture deleted here, so callers flush first.
void RenderDevice::ReleaseDeadTextures() {
    std::erase_if(cache_, [](const auto& entry) {
        const Cached& c = entry.second;
        if (!c.life.expired()) return false;
        glDeleteTextures(1, &c.texture);
        if (c.framebuffer) glDeleteFramebuffers(1, &c.framebuffer);
        if (c.stencil) glDeleteRenderbuffers(1, &c.stencil);
        return true;
    });
}

void RenderDevice::PushClip(Rect rect) {
    clips_.push_back(rect);
    ApplyClip();
}

void RenderDevice::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

// Nullopt means no clip at all, while an empty Rect means that nothing is visible; ApplyClip
// relies on the difference. Clips nest, so the result is what they all have in common, within the
// frame.
std::optional<Rect> RenderDevice::CurrentClip() const {
    if (clips_.empty()) return std::nullopt;
    std::optional<Rect> r = Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    for (auto& c : clips_) {
        r = Intersect(*r, c);
        if (!r) return Rect{};
    }
    return r;
}

void RenderDevice::ApplyClip() {
    MakeCurrent();
    Flush();
    auto clip = CurrentClip();
    // With an empty clip the scissor is switched off and the drawing calls skip their work
    // instead.
    clipEmpty_ = clip && (clip->width <= 0 || clip->height <= 0);
    if (!clip || clipEmpty_) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Whole pixels that the clip covers at least half of, as the rasteriser counts them (in a
    // target's own pixels while drawing into one).
    float sx = targets_.empty() ? 1 : static_cast<float>(targets_.back()->Width()) / width_;
    float sy = targets_.empty() ? 1 : static_cast<float>(targets_.back()->Height()) / height_;
    int x0 = static_cast<int>(std::lround(clip->x * sx)), y0 = static_cast<int>(std::lround(clip->y * sy));
    int x1 = static_cast<int>(std::lround(clip->xMax() * sx)), y1 = static_cast<int>(std::lround(clip->yMax() * sy));
    // Rounding can leave nothing of a thin clip: one from x = 10.1 to 10.4 becomes 10 to 10.
    clipEmpty_ = x1 <= x0 || y1 <= y0;
    if (clipEmpty_) return glDisable(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);  // the frame's rows run up GL's window space
}

// The stencil holds, per pixel, how many nested masks cover it. With two masks a pixel inside both
// has 2, inside the first alone 1, inside the second alone 0. ApplyMask compares that number with
// the number of masks.
void RenderDevice::PushMask(std::function<void()> shape) {
    // Where every mask so far holds, the shape adds one (once, however often it covers a pixel).
    WriteMask(static_cast<int>(masks_.size()), true, shape);
    masks_.push_back(std::move(shape));
    ApplyMask();
}

void RenderDevice::PopMask() {
    if (masks_.empty()) return;
    // The shape is drawn a second time to undo its count, so it must cover the same pixels as at
    // the push, and what it refers to must still exist. Pixels that reached the depth of this mask
    // go back by one.
    auto shape = std::move(masks_.back());
    masks_.pop_back();
    WriteMask(static_cast<int>(masks_.size()) + 1, false, shape);
    if (masks_.empty()) maskTest_ = MaskTest::Inside;
    ApplyMask();
}

// Draws the shape into the stencil alone, with colour writes off. Changed pixels no longer equal
// depth, so overlapping parts of the shape count once. The stencil state is left set for writing,
// so callers follow with ApplyMask.
void RenderDevice::WriteMask(int depth, bool add, const std::function<void()>& shape) {
    MakeCurrent();
    Flush();
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    glStencilFunc(GL_EQUAL, depth, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, add ? GL_INCR : GL_DECR);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    writingMask_ = true;
    if (shape) shape();
    // The shape's quads have to be sent while colour writes are still off, or they would show up
    // in the picture.
    Flush();
    writingMask_ = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void RenderDevice::SetMaskTest(MaskTest test) {
    if (test == maskTest_) return;
    MakeCurrent();
    Flush();
    maskTest_ = test;
    ApplyMask();
}

// Sets the test for ordinary drawing and forbids stencil writes. It does not flush, so its callers
// do that first. Outside passes pixels that at least one of the masks leaves out.
void RenderDevice::ApplyMask() {
    if (masks_.empty()) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(maskTest_ == MaskTest::Inside ? GL_EQUAL : GL_NOTEQUAL, static_cast<GLint>(masks_.size()), 0xff);
}

// Redirects drawing into a texture until EndTarget. Calls may nest; the outer clips and masks are
// put aside and the target starts without any.
void RenderDevice::BeginTarget(Texture& target, std::optional<Color> clear) {
    MakeCurrent();
    Flush();
    auto& c = cache_[target.Id()];
    // Storage is made on first use and again when the size changes. The target has a stencil of
    // its own, so masks in it leave the counts of the outer one intact.
    if (!c.framebuffer || c.width != target.Width() || c.height != target.Height()) {
        if (!c.texture) glGenTextures(1, &c.texture);
        glBindTexture(GL_TEXTURE_2D, c.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.Width(), target.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (!c.stencil) glGenRenderbuffers(1, &c.stencil);
        glBindRenderbuffer(GL_RENDERBUFFER, c.stencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target.Width(), target.Height());
        if (!c.framebuffer) glGenFramebuffers(1, &c.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, c.stencil);
        c.width = target.Width();
        c.height = target.Height();
        c.life = target.LifeToken();
    }
    c.rendered = true;
    // Kept as a bare pointer, so the texture must live until the matching EndTarget.
    targets_.push_back(&target);
    saved_.push_back({std::move(clips_), std::move(masks_), maskTest_});
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    glViewport(0, 0, target.Width(), target.Height());
    clips_.clear();
    masks_.clear();
    maskTest_ = MaskTest::Inside;
    ApplyClip();
    ApplyMask();
    if (clear) Clear(*clear);
}

void RenderDevice::EndTarget() {
    if (targets_.empty()) return;
    MakeCurrent();
    Flush();
    // The target is taken off before ApplyClip runs, because the scissor is scaled by the target
    // on top of the stack.
    targets_.pop_back();
    clips_ = std::move(saved_.back().clips);
    masks_ = std::move(saved_.back().masks);
    maskTest_ = saved_.back().maskTest;
    saved_.pop_back();
    if (targets_.empty()) {
        BindFrame();
    } else {
        Texture& t = *targets_.back();
        glBindFramebuffer(GL_FRAMEBUFFER, cache_[t.Id()].framebuffer);
        glViewport(0, 0, t.Width(), t.Height());
    }
    ApplyClip();
    ApplyMask();
}

// Copies the drawn picture into the texture's own pixels. Returns false for a texture that has not
// been a target.
bool RenderDevice::ReadTarget(Texture& target) {
    auto it = cache_.find(target.Id());
    if (it == cache_.end() || !it->second.framebuffer) return false;
    MakeCurrent();
    Flush();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, it->second.framebuffer);
    glReadPixels(0, 0, target.Width(), target.Height(), GL_RGBA, GL_UNSIGNED_BYTE, target.MutablePixels().data());
    // Reading needed another binding, so the one in use for drawing is put back.
    GLuint drawing = targets_.empty() ? frameBuffer_ : cache_[targets_.back()->Id()].framebuffer;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawing);
    it->second.version = target.Version();
    return true;
}

void RenderDevice::Present() {
    MakeCurrent();
    Flush();
    if (!window_) {
        glFinish();
        ReleaseDeadTextures();
        return;
    }
    int ow = 0, oh = 0;
    // The size in real pixels, which on high-density displays is larger than the window size that
    // mouse positions use.
    SDL_GL_GetDrawableSize(window_, &ow, &oh);
    SDL_FRect box = Letterbox(width_, height_, static_cast<float>(ow), static_cast<float>(oh));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    // The scissor also applies to clears and blits, and would cut the picture down to the last
    // clip.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, ow, oh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The frame's top row is its first; the window's top is at the far end of GL's y.
    auto x0 = static_cast<GLint>(box.x), x1 = static_cast<GLint>(box.x + box.w);
    auto yTop = static_cast<GLint>(oh - box.y), yBottom = static_cast<GLint>(oh - box.y - box.h);
    // The target's y range is given upside down, which flips the picture. For a 1600 x 900 frame
    // in an 800 x 600 window, row 0 goes to y = 525 and the last row to 75.
    glBlitFramebuffer(0, 0, width_, height_, x0, yTop, x1, yBottom, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(window_);
    BindFrame();
    ApplyClip();
}

TexturePtr RenderDevice::Capture() {
    auto shot = ReadPixels(0, 0, width_, height_);
    if (shot) shot->SetName("Screenshot");
    return shot;
}

// Reads from the frame even while a target is open. The result has the requested size, and the
// part outside the frame stays as Texture::Create made it.
TexturePtr RenderDevice::ReadPixels(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto part = Texture::Create(width, height);
    if (!part) return nullptr;
    // Only the part inside the frame is read; GL leaves pixels outside it undefined.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The sum is done in long long because x + width may overflow an int. With x = -10 and width
    // 100, columns 0 to 90 are read.
    const int x1 = static_cast<int>(std::max<long long>(std::min<long long>(static_cast<long long>(x) + width, width_), x0));
    const int y1 = static_cast<int>(std::max<long long>(std::min<long long>(static_cast<long long>(y) + height, height_), y0));
    if (x1 <= x0 || y1 <= y0) return part;
    MakeCurrent();
    Flush();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    // Makes GL step a full row of the result after each row read, so a narrower part lands in the
    // right columns. It has to go back to 0, or later reads would be spaced wrongly.
    glPixelStorei(GL_PACK_ROW_LENGTH, width);
    // The frame's top row is GL's first, so the rows come out top first, as a texture holds them.
    Color32* first = part->MutablePixels().data() + static_cast<std::size_t>(y0 - y) * width + (x0 - x);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, first);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    if (!targets_.empty()) glBindFramebuffer(GL_READ_FRAMEBUFFER, cache_[targets_.back()->Id()].framebuffer);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        Log::Error("RenderDevice: cannot read the frame (GL error " + std::to_string(e) + ")");
        return nullptr;
    }
    return part;
}

bool RenderDevice::SaveScreenshot(const std::string& pngPath) {
    auto shot = Capture();
    return shot && shot->SavePng(pngPath);
}

// Undoes the letterboxing for a position in window units. With a 1600 x 900 frame in an 800 x 600
// window, (400, 300) becomes (800, 450), while (0, 0) lies in the top bar and gives (0, -150), so
// callers must expect results outside the frame.
Vector2 RenderDevice::WindowToFrame(Vector2 p) const {
    if (!window_) return p;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_FRect box = Letterbox(width_, height_, static_cast<float>(ww), static_cast<float>(wh));
    return {(p.x - box.x) * width_ / box.w, (p.y - box.y) * height_ / box.h};
}

}  // namespace engine
