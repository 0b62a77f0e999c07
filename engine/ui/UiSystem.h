#pragma once
// Joins the UI to the frame. Input phase: Input::Update, then the event system dispatches the
// frame's pointer events. Render phase, before drawing: every canvas is fitted to the screen and
// laid out (layout groups, size fitters, anchors); the canvases are then drawn as render
// sources: overlay canvases after the cameras, camera canvases among their camera's sprites.
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/render/LiveList.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;

struct UiRegistry {
    LiveList<Canvas> canvases;
};

class UiSystem {
public:
    // Once per run. With display settings it opens the render device too (RenderSystem::Open);
    // false when that failed (input and UI still run, nothing is drawn).
    static bool Install(std::optional<RenderDeviceSettings> display = RenderDeviceSettings{});
    static bool Installed();

    static UiRegistry& Registry();
    // Fits and lays out every canvas now, or the root canvas above `inside`.
    static void UpdateLayout();
    static void UpdateLayout(Canvas& inside);
    // UI graphics under a screen point, for canvases that have a GraphicRaycaster (unsorted).
    static void RaycastGraphics(Vector2 screen, std::vector<RaycastResult>& out);
    // Draws every canvas straight onto a device, overlay and camera ones in their sorting order
    // (for tools and tests that draw no cameras).
    static void DrawAll(RenderDevice& device);
};

// Registers the UI, render, input and physics component types for templates.
void RegisterUiTypes();

}  // namespace engine
