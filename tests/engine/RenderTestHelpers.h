#pragma once
// Pixel probes for the headless render tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/render/RenderDevice.h"

namespace render_test {

inline std::unique_ptr<engine::RenderDevice> Headless(int w, int h) {
    engine::RenderDeviceSettings s;
    s.width = w;
    s.height = h;
    s.headless = true;
    return engine::RenderDevice::Create(s);
}

inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// Pixels in [x0, x1) x [y0, y1) that are near `c`.
inline int Count(const engine::Texture& t, int x0, int y0, int x1, int y1, engine::Color32 c, int tolerance = 3) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += Near(t.GetPixel(x, y), c, tolerance);
    return n;
}

inline testing::AssertionResult PixelIs(const engine::Texture& t, int x, int y, engine::Color32 want, int tolerance = 3) {
    auto got = t.GetPixel(x, y);
    if (Near(got, want, tolerance)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << int(got.r) << "," << int(got.g) << ","
                                       << int(got.b) << "," << int(got.a) << " not " << int(want.r) << "," << int(want.g)
                                       << "," << int(want.b) << "," << int(want.a);
}

constexpr engine::Color32 kBlack{0, 0, 0, 255};
constexpr engine::Color32 kWhite{255, 255, 255, 255};
constexpr engine::Color32 kRed{255, 0, 0, 255};
constexpr engine::Color32 kGreen{0, 255, 0, 255};
constexpr engine::Color32 kBlue{0, 0, 255, 255};

// A white disc filling a size x size texture, transparent around it.
inline engine::TexturePtr Disc(int size) {
    auto t = engine::Texture::Create(size, size);
    float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x + 0.5f - r) * (x + 0.5f - r) + (y + 0.5f - r) * (y + 0.5f - r) < r * r) t->SetPixel(x, y, kWhite);
    return t;
}

}  // namespace render_test

// --- Scenes for the UI and sprite tests ---
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/TestEngine.h"

namespace render_test {

// A run on the simulated clock whose content folder is `contentDir` (no render device).
struct ContentRun {
    engine::SimClock clock;
    std::unique_ptr<engine::Engine> engine;
    explicit ContentRun(const std::string& contentDir) {
        engine::EngineOptions o;
        o.clock = &clock;
        o.contentDir = contentDir;
        engine = std::make_unique<engine::Engine>(o);
    }
};

// A simulated run that draws headless at the given size, with input and UI joined to its frame.
struct UiRun {
    testing_support::TestEngine run;
    explicit UiRun(int w = 240, int h = 400) {
        engine::RenderDeviceSettings s;
        s.width = w;
        s.height = h;
        EXPECT_TRUE(engine::UiSystem::Install(s));
    }
    engine::RenderSystem& render() { return *engine::RenderSystem::Current(); }
    // One frame, then the picture it drew.
    engine::TexturePtr Frame() {
        run.Frames(1);
        return render().CaptureFrame();
    }
};

inline engine::Canvas& MakeCanvas(const char* name, int sortingOrder = 0, bool raycaster = true,
                                  engine::Transform* parent = nullptr) {
    auto& go = engine::GameObject::Create(name, parent);
    auto& c = go.AddComponent<engine::Canvas>();
    c.sortingOrder = sortingOrder;
    if (raycaster) go.AddComponent<engine::GraphicRaycaster>();
    return c;
}

inline engine::CanvasScaler& AddScaler(engine::Canvas& c, float match) {
    auto& s = c.gameObject().AddComponent<engine::CanvasScaler>();
    s.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1242, 2208};
    s.matchWidthOrHeight = match;
    return s;
}

// An image under `parent` with the given anchors, anchored position and size delta.
inline engine::Image& MakeImage(engine::Component& parent, const char* name, engine::Color color,
                                engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 position,
                                engine::Vector2 size, engine::Vector2 pivot = {0.5f, 0.5f}) {
    auto& go = engine::GameObject::Create(name, &parent.transform());
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    auto& img = go.AddComponent<engine::Image>();
    img.color = color;
    return img;
}

// A label stretched over its parent.
inline engine::Text& MakeLabel(engine::Component& parent, const char* text, int fontSize,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto& go = engine::GameObject::Create("Label", &parent.transform());
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({});
    auto& label = go.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    return label;
}

// The bounding box of the pixels near `c`, as {x, y, w, h} in frame pixels; empty when none.
inline engine::Rect Extent(const engine::Texture& t, engine::Color32 c, int tolerance = 10) {
    int x0 = t.Width(), y0 = t.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            if (Near(t.GetPixel(x, y), c, tolerance)) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
}

}  // namespace render_test
