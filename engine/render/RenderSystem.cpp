/*
 * Draws the frame of a run by turning renderers and added sources into one sortable list per pass.
 * Open makes the device and hooks RenderFrame into the Render phase. A frame then runs the
 * pre-render steps, fills items_ for a camera, sorts and draws it, empties it for the next camera,
 * and ends with a pass that has no camera. The system, the registry and the default font are
 * run-local, so they are reached through the current engine.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <climits>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
struct FontState {
    FontPtr font;
    bool tried = false;
};
}  // namespace

RenderRegistry& RenderRegistry::Current() { return Engine::Current().RunLocal<RenderRegistry>(); }

RenderSystem* RenderSystem::Open(const RenderDeviceSettings& settings) {
    Engine& engine = Engine::Current();
    RenderSystem& rs = engine.RunLocal<RenderSystem>();
    // A later call in the same run gets the system already open and its settings are ignored, so
    // the hook is added once.
    if (rs.device_) return &rs;
    rs.device_ = RenderDevice::Create(settings);
    if (!rs.device_) return nullptr;
    Screen::SetSize(rs.device_->Width(), rs.device_->Height());
    rs.hook_ = engine.AddHook(Engine::Phase::Render, [&rs] { rs.RenderFrame(); });
    return &rs;
}

RenderSystem* RenderSystem::Current() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    RenderSystem& rs = e->RunLocal<RenderSystem>();
    return rs.device_ ? &rs : nullptr;
}

FontPtr RenderSystem::DefaultFont() {
    auto& s = Engine::Current().RunLocal<FontState>();
    if (!s.tried) {
        // Set before the attempt, so a font that fails to open is not tried again on each call;
        // the null result stays.
        s.tried = true;
        s.font = Font::Open();
    }
    return s.font;
}

int RenderSystem::AddSource(Source source) {
    // Sources and pre-render steps share one id counter and one list, so Remove takes an id from
    // either; an unknown id removes nothing.
    entries_.push_back({nextId_, std::move(source), nullptr});
    return nextId_++;
}

int RenderSystem::AddPreRender(std::function<void()> step) {
    entries_.push_back({nextId_, nullptr, std::move(step)});
    return nextId_++;
}

void RenderSystem::Remove(int id) {
    std::erase_if(entries_, [&](const Entry& e) { return e.id == id; });
}

Vector2 RenderSystem::WorldToFrame(const Camera& camera, Vector3 world) {
    Vector3 s = camera.WorldToScreenPoint(world);
    return Screen::ToFrame({s.x, s.y});
}

void RenderSystem::RenderFrame() {
    if (!device_) return;
    // A copy, because a step or source may add or remove entries while the loops run; such changes
    // take effect in the next frame.
    auto entries = entries_;
    for (auto& e : entries)
        if (e.pre) Engine::Guard("render pre-pass", e.pre);

    RenderDevice& d = *device_;
    d.BeginFrame(Color::Black());
    auto& reg = RenderRegistry::Current();
    auto sprites = reg.sprites.Live();
    auto particles = reg.particles.Live();
    auto meshes = reg.meshes.Live();
    auto drawSorted = [&] {
        // Stable, so items equal in layer, order and distance keep the order they were added:
        // sprites, meshes, particles, then sources. In one layer, an item with order 2 at distance
        // 1 is drawn before one with order 5 at distance 9, since distance only breaks ties.
        std::stable_sort(items_.begin(), items_.end(), [](const RenderItem& a, const RenderItem& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            return a.distance > b.distance;
        });
        for (auto& item : items_) item.draw(d);
        items_.clear();
    };

    for (Camera* cam : Camera::allCameras()) {
        bool clears = cam->clearFlags == CameraClearFlags::SolidColor || cam->clearFlags == CameraClearFlags::Skybox;
        TexturePtr target = cam->targetTexture;
        if (target) d.BeginTarget(*target, std::nullopt);
        if (clears) d.Clear(cam->backgroundColor);
        Vector3 camPos = cam->transform().position();
        Quaternion toCam = cam->transform().rotation().Inverse();
        // Depth along the camera's view axis, not straight-line distance: an unrotated camera at z
        // -10 gives 10 for an object at z 0, however far it is to the side.
        auto distance = [&](const Transform& t) { return (toCam * (t.position() - camPos)).z; };
        for (SpriteRenderer* sr : sprites) {
            if (!sr->sprite || !cam->Sees(sr->gameObject().layer())) continue;
            items_.push_back({sr->sortingLayerValue(), sr->sortingOrder, distance(sr->transform()),
                              [sr, cam](RenderDevice& dev) { sr->Draw(dev, *cam); }});
        }
        for (MeshRenderer* mr : meshes) {
            if (!mr->mesh || !cam->Sees(mr->gameObject().layer())) continue;
            items_.push_back({mr->sortingLayerValue(), mr->sortingOrderValue(), distance(mr->transform()),
                              [mr, cam](RenderDevice& dev) { mr->Draw(dev, *cam); }});
        }
        for (ParticleSystem* ps : particles) {
            if (ps->particleCount() == 0 || !cam->Sees(ps->gameObject().layer())) continue;
            items_.push_back({ps->sortingLayerValue(), ps->sortingOrder, distance(ps->transform()),
                              [ps, cam](RenderDevice& dev) { ps->Draw(dev, *cam); }});
        }
        for (auto& e : entries)
            if (e.source) e.source(cam, items_);
        drawSorted();
        if (target) d.EndTarget();
    }
    // A null camera marks this pass, whose items are drawn after those of the cameras.
    for (auto& e : entries)
        if (e.source) e.source(nullptr, items_);
    drawSorted();
    if (presentFrames) d.Present();
}

TexturePtr RenderSystem::CaptureFrame() const { return device_ ? device_->Capture() : nullptr; }

TexturePtr RenderSystem::ReadScreen(int x, int y, int width, int height) const {
    if (!device_ || height <= 0) return nullptr;
    // The rectangle's top edge, counted from the frame's top.
    const long long top = static_cast<long long>(device_->Height()) - y - height;
    // The subtraction is done in 64 bits because extreme y values would overflow int. On a
    // 2208-pixel-high frame, y 100 and height 200 give top 1908.
    if (top < INT_MIN || top > INT_MAX) return nullptr;
    return device_->ReadPixels(x, static_cast<int>(top), width, height);
}

bool RenderSystem::SaveScreenshot(const std::string& pngPath) const {
    if (!device_) {
        Log::Error("Screenshot: nothing is drawn in this run");
        return false;
    }
    return device_->SaveScreenshot(pngPath);
}

}  // namespace engine
