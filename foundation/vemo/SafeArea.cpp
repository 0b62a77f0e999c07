/*
 * Fits a RectTransform to the padded safe area by turning pixel edges into anchors. Each frame
 * recomputes the area and touches the transform only on a change. The padding lives in the
 * engine's run-local storage, so all fitters of a run read the same one.
 */
#include "foundation/vemo/SafeArea.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace Vemo {

namespace {
struct Padding {
    engine::Rect rect{0, 0, 0, 0};
};
Padding& RunPadding() { return engine::Engine::Current().RunLocal<Padding>(); }
}  // namespace

engine::Rect SafeArea::globalSafeAreaPadding() { return RunPadding().rect; }
void SafeArea::SetGlobalSafeAreaPadding(engine::Rect padding) { RunPadding().rect = padding; }

void SafeArea::ReadFields(engine::FieldReader& fields) {
    fields.Read("simulateInEditor", simulateInEditor);
    fields.Read("safeAreaSimulation", safeAreaSimulation);
}

void SafeArea::OnStarted() {
    rectTransform = GetComponent<engine::RectTransform>();
    ResetSafeArea();
}

void SafeArea::OnFrame() { ResetSafeArea(); }

void SafeArea::ResetSafeArea() {
    engine::Rect area = GetSafeArea();
    if (area != lastSafeArea) ApplySafeArea(area);
}

engine::Rect SafeArea::GetSafeArea() {
    simulateInEditor = false;
    const engine::Rect device = engine::Screen::safeArea();
    const engine::Rect pad = globalSafeAreaPadding();
    // Padding is added to origin and size separately: {10, 0, -20, 0} trims 10 from the left and
    // right.
    return {device.x + pad.x, device.y + pad.y, device.width + pad.width, device.height + pad.height};
}

void SafeArea::ApplySafeArea(engine::Rect area) {
    // Returning before lastSafeArea is set makes the next frame try again.
    if (!rectTransform) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // On a 1000x2000 screen, area {0, 100, 1000, 1800} gives anchors (0, 0.05) and (1, 0.95).
    rectTransform->SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
    lastSafeArea = area;
}

}  // namespace Vemo
