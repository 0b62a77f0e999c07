#pragma once
// A canvas: the root of a UI tree, drawn as one batch in its sorting place. An overlay canvas
// covers the screen in screen pixels and draws after every camera; a camera canvas stands
// planeDistance in front of its camera and sorts with the sprites that camera draws; a world
// canvas is placed by its own transform. A nested canvas draws with its parent unless it
// overrides the sorting.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Camera.h"

namespace engine {


class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
public:
    static constexpr const char* kTypeName = "Canvas";

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    bool overrideSorting = false;
    float referencePixelsPerUnit = 100;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Canvas units to screen pixels (from the scaler; 1 without one).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s) { scaleFactor_ = s > 0 ? s : 1; }
    // The camera this canvas is drawn by: null for overlay, and for a camera canvas that has
    // none (it then draws as an overlay).
    Camera* renderCamera() const;
    int sortingLayerValue() const;
    RectTransform& rectTransform() const;

    // Screen point (pixels, bottom-left origin) to a world point on the plane of `onPlane`.
    Vector3 ScreenToWorld(Vector2 screen, const Transform& onPlane) const;
    // World point to screen pixels, as this canvas is drawn.
    Vector2 WorldToScreen(Vector3 world) const;

    // A screen point in the space of `rt` (through the canvas `rt` is drawn in); false when
    // `rt` is on no canvas.
    static bool ScreenPointToLocal(const RectTransform& rt, Vector2 screen, Vector2& local);

    // Places a root canvas over the screen (size, position, scale) for its render mode.
    void FitToScreen();
    // Lays out every canvas now (what waiting for the end of the frame would do).
    static void ForceUpdateCanvases();

    void OnCreated() override;
    void ReadFields(FieldReader& fields) override;

private:
    float scaleFactor_ = 1;
};

}  // namespace engine
