#pragma once
// What the UI event system tells handlers about one pointer, and the handler interfaces a
// component implements to hear it. Events go to the first object, from the one hit upwards,
// that has an enabled handler for them.
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Camera;
class GameObject;

struct RaycastResult {
    Ref<GameObject> gameObject;
    const Camera* camera = nullptr;  // the camera that sees it; null for overlay canvases
    int sortingLayer = 0;            // sorting layer value
    int sortingOrder = 0;
    int depth = 0;                   // drawing order within its canvas (higher is on top)
    float distance = 0;              // from the camera, for world objects
    bool fromUi = true;              // a UI graphic, not a world collider
    Vector2 screenPosition;
    Vector3 worldPosition;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position;       // screen pixels
    Vector2 delta;          // since the last event of this pointer
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // the object hit by the press
    Ref<GameObject> pointerDrag;      // the object that takes the drag
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;

    GameObject* pointerEnter() const { return pointerCurrentRaycast.gameObject.Get(); }
    const Camera* pressEventCamera() const { return pointerPressRaycast.camera; }
    const Camera* enterEventCamera() const { return pointerCurrentRaycast.camera; }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    void Use() { used = true; }
};

struct IEventHandler {
    virtual ~IEventHandler() = default;
};
struct IPointerDownHandler : virtual IEventHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler : virtual IEventHandler {
    virtual void OnDrop(PointerEventData& e) = 0;
};
struct ISelectHandler : virtual IEventHandler {
    virtual void OnSelect() = 0;
};
struct IDeselectHandler : virtual IEventHandler {
    virtual void OnDeselect() = 0;
};

}  // namespace engine
