// One headless frame at the portrait reference size on the GL renderer: a plain clear of the
// frame buffer, a scene of 300 sprites and 50 UI elements drawn through the whole frame loop, and
// the same with 2,000 sprites to show how the cost grows with the count. Each frame waits until
// the GPU (Mesa's llvmpipe headless) has finished it.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

constexpr int kWidth = 1242, kHeight = 2208;

// A pixel is filled when its centre lies inside the circle of radius size / 2, hence the
// half-pixel offsets. For size 128 (r = 64), pixel (0, 64) gives 63.5² + 0.5² = 4032.5, below
// 4096, so it is filled; corner (0, 0) gives 8064.5 and stays untouched. BleedEdges runs last
// because it needs the finished shape.
TexturePtr Disc(int size, Color32 c) {
    auto t = Texture::Create(size, size);
    float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            if (dx * dx + dy * dy < r * r) t->SetPixel(x, y, c);
        }
    t->BleedEdges();
    return t;
}

// The engine gets a plain pointer to the clock, so the clock is declared first: members are
// destroyed in reverse order and it outlives the engine. Moving a Scene would leave that pointer
// aimed at the old object.
struct Scene {
    SimClock clock;
    std::unique_ptr<Engine> engine;

    explicit Scene(int spriteCount) {
        EngineOptions o;
        o.clock = &clock;
        engine = std::make_unique<Engine>(o);
        UiSystem::Install(RenderDeviceSettings{kWidth, kHeight, true});
        auto& camGo = GameObject::Create("Main Camera");
        camGo.SetTag("MainCamera");
        camGo.transform().SetPosition({0, 0, -10});
        camGo.AddComponent<Camera>().orthographicSize = 11.04f;
        SpritePtr sprites[] = {Sprite::Create(Disc(128, {255, 255, 255, 255})),
                               Sprite::Create(Texture::Create(96, 160, {255, 255, 255, 255})),
                               Sprite::Create(Disc(200, {255, 255, 255, 255}))};
        auto grey = std::make_shared<Material>(Material::kGrey);
        // Rows of 15 up the screen; more sprites than rows go round again, shifted a little.
        for (int i = 0; i < spriteCount; ++i) {
            auto& go = GameObject::Create("Sprite");
            // Integer division counts the finished grids of 300, so each further grid is shifted
            // as a whole. Sprite 317 has shift 0.13, column 2 and row 1, which puts it at x = -5.5
            // + 1.6 + 0.13 = -3.77 and y = -10 + 1 + 0.13 = -8.87.
            float shift = static_cast<float>(i / 300) * 0.13f;
            go.transform().SetPosition({-5.5f + (i % 15) * 0.8f + shift, -10 + (i % 300 / 15) * 1.0f + shift, 0});
            go.transform().SetLocalEulerZ(static_cast<float>(i % 7) * 15);
            auto& sr = go.AddComponent<SpriteRenderer>();
            sr.sprite = sprites[i % 3];
            sr.color = {0.5f + (i % 5) * 0.1f, 0.4f, 1 - (i % 4) * 0.2f, i % 10 == 0 ? 0.6f : 1};
            // 11 and 3 share no factor, so each sorting order holds a mix of all three sprites
            // instead of one texture per layer.
            sr.sortingOrder = i % 11;
            // Multiples of 9 are also multiples of 3, so the grey material always lands on
            // sprites[0], the 128-pixel disc.
            if (i % 9 == 0) sr.SetSharedMaterial(grey);
        }
        auto& canvasGo = GameObject::Create("Canvas");
        canvasGo.AddComponent<Canvas>();
        auto& scaler = canvasGo.AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        canvasGo.AddComponent<GraphicRaycaster>();
        auto panel = Sprite::Create(Texture::Create(64, 64, {240, 240, 240, 255}));
        panel->border = {16, 16, 16, 16};
        for (int i = 0; i < 50; ++i) {
            auto& go = GameObject::Create("Element", &canvasGo.transform());
            auto& rt = go.AddComponent<RectTransform>();
            rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt.SetSizeDelta({360, 120});
            // Three columns 400 apart leave gaps of 40 between elements 360 wide, and rows 125
            // apart leave gaps of 5. Element 49 is in row 16, at y = -1000 + 16 * 125 = 1000.
            rt.SetAnchoredPosition({-400.0f + (i % 3) * 400, -1000.0f + (i / 3) * 125});
            // Six of every ten elements are images, so 50 give 30 images and 20 texts.
            if (i % 10 < 6) {
                auto& img = go.AddComponent<Image>();
                img.sprite = panel;
                img.type = i % 2 ? Image::Type::Sliced : Image::Type::Filled;
                img.fillMethod = Image::FillMethod::Horizontal;
                img.fillAmount = 0.7f;
                img.color = {0.3f, 0.6f, 0.9f, 0.9f};
                // Within the image branch this holds for i % 10 equal to 0 or 5, which makes ten
                // buttons, half on filled images and half on sliced ones.
                if (i % 5 == 0) go.AddComponent<Button>();
            } else {
                auto& text = go.AddComponent<Text>();
                text.text = i % 2 ? "Level 12 关卡" : "<color=#FFD040>闪光</color> Glimmer";
                text.fontSize = 48;
                text.alignment = TextAnchor::MiddleCenter;
            }
        }
        engine->Step(1.0f / 60);  // uploads and caches text before timing
    }
};

void BM_ClearFrame(benchmark::State& state) {
    auto device = RenderDevice::Create({kWidth, kHeight, true});
    for (auto _ : state) {
        device->BeginFrame(Color{0.9f, 0.85f, 0.8f, 1});
        device->Present();  // waits for the clear to be done
    }
}
BENCHMARK(BM_ClearFrame)->Unit(benchmark::kMillisecond);

// The scene is built before the timed loop, so its set-up and first step are not measured. The
// draw call count is read once after the loop, while the engine is still alive, and reported as it
// stands, not divided by the iterations.
void SceneFrame(benchmark::State& state, int sprites) {
    Scene scene(sprites);
    for (auto _ : state) scene.engine->Step(1.0f / 60);
    state.counters["drawCalls"] = RenderSystem::Current()->device().FrameStats().drawCalls;
}

void BM_SceneFrame300Sprites50Ui(benchmark::State& state) { SceneFrame(state, 300); }
BENCHMARK(BM_SceneFrame300Sprites50Ui)->Unit(benchmark::kMillisecond);

// Sprite 1999 falls in the seventh grid, with shift 6 * 0.13 = 0.78, still under the column
// spacing of 0.8, so the grids overlap without landing exactly on each other.
void BM_SceneFrame2000Sprites50Ui(benchmark::State& state) { SceneFrame(state, 2000); }
BENCHMARK(BM_SceneFrame2000Sprites50Ui)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
