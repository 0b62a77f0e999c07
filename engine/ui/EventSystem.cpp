/*
 * Turns a frame's pointer events into calls on the handlers under each pointer. Process brings
 * layout up to date, raycasts at the event's position, then passes the topmost hit to the press,
 * move or release step. What a press finds is kept in that pointer's PointerEventData, and later
 * moves and the release act on it, until the release or cancel erases it. Since a handler may
 * destroy objects, targets are held as Refs and read again between calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

float CameraDepth(const Camera* c) { return c ? c->depth : 0; }

// Topmost first: overlay UI above everything a camera draws; then cameras drawn later; then
// sorting layer, order, nearness and drawing order.
bool Above(const RaycastResult& a, const RaycastResult& b) {
    bool oa = a.fromUi && !a.camera, ob = b.fromUi && !b.camera;
    if (oa != ob) return oa;
    // Cameras of equal depth are not told apart here; the sorting layer decides next.
    if (!oa && a.camera != b.camera && CameraDepth(a.camera) != CameraDepth(b.camera))
        return CameraDepth(a.camera) > CameraDepth(b.camera);
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.depth > b.depth;
}

}  // namespace

EventSystem& EventSystem::current() { return Engine::Current().RunLocal<EventSystem>(); }

// The old object gets OnDeselect while it still counts as selected; the new one gets OnSelect
// after selected_ has changed. Passing null clears the selection.
void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.Get() == go) return;
    if (GameObject* old = selected_.Get())
        for (auto& c : old->components())
            if (auto* h = dynamic_cast<IDeselectHandler*>(c.get())) Engine::Guard("OnDeselect", [&] { h->OnDeselect(); });
    selected_ = go;
    if (go)
        for (auto& c : go->components())
            if (auto* h = dynamic_cast<ISelectHandler*>(c.get())) Engine::Guard("OnSelect", [&] { h->OnSelect(); });
}

// Entries go away when a pointer is released, so a lifted finger counts as over nothing.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId >= 0) {
        auto it = overUi_.find(pointerId);
        return it != overUi_.end() && it->second;
    }
    return std::any_of(overUi_.begin(), overUi_.end(), [](auto& e) { return e.second; });
}

int EventSystem::AddRaycaster(Raycaster raycaster) {
    raycasters_[nextRaycaster_] = std::move(raycaster);
    return nextRaycaster_++;
}

void EventSystem::RemoveRaycaster(int id) { raycasters_.erase(id); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
    std::vector<RaycastResult> out;
    UiSystem::RaycastGraphics(screen, out);
    // A copy, so a raycaster may add or remove raycasters while this loop runs.
    auto raycasters = raycasters_;
    for (auto& [id, r] : raycasters) {
        std::size_t before = out.size();
        Engine::Guard("world raycast", [&] { r(screen, out); });
        for (std::size_t i = before; i < out.size(); ++i) out[i].fromUi = false;
    }
    std::erase_if(out, [](const RaycastResult& r) { return !r.isValid(); });
    // Stable, so full ties keep UI hits first, then raycasters in the order of their ids.
    std::stable_sort(out.begin(), out.end(), Above);
    return out;
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
    if (!enabled) return;
    UiSystem::UpdateLayout();
    for (const PointerEvent& ev : events) {
        PointerEventData& e = pointers_[ev.pointerId];
        e.pointerId = ev.pointerId;
        e.delta = ev.action == PointerAction::Press ? Vector2{} : ev.position - e.position;
        e.position = ev.position;
        auto hits = RaycastAll(ev.position);
        e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        overUi_[ev.pointerId] = e.pointerCurrentRaycast.isValid() && e.pointerCurrentRaycast.fromUi;
        if (ev.pointerId == 0) SendMouseEvents(ev.action, hits);
        switch (ev.action) {
        case PointerAction::Press: Press(e); break;
        case PointerAction::Move: Move(e); break;
        case PointerAction::Release:
        case PointerAction::Cancel:
            // e refers to the map entry, so this must be finished before the erase.
            Release(e, ev.action == PointerAction::Cancel);
            pointers_.erase(ev.pointerId);
            overUi_.erase(ev.pointerId);
            break;
        }
    }
}

namespace {
// Collects the components first and checks each again before its call, since an earlier message
// may have destroyed or disabled it.
void SendToBehaviours(GameObject* go, void (Behaviour::*fn)(), const char* what) {
    if (!go || !go->activeInHierarchy()) return;
    std::vector<Ref<Component>> refs;
    for (auto& c : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) refs.emplace_back(c.get());
    for (auto& r : refs)
        if (auto* b = static_cast<Behaviour*>(r.Get()); b && b->isActiveAndEnabled()) Engine::Guard(what, [&] { (b->*fn)(); });
}
}  // namespace

// Press on A, slide to B, release: A gets OnMouseDown, then OnMouseExit on the move, then
// OnMouseUp, because the release goes to what was pressed rather than what is under the pointer.
void EventSystem::SendMouseEvents(PointerAction action, const std::vector<RaycastResult>& hits) {
    GameObject* over = nullptr;
    for (const RaycastResult& r : hits)
        if (!r.fromUi) {
            over = r.gameObject.Get();
            break;
        }
    if (GameObject* left = mouseOver_.Get(); left && left != over) {
        mouseOver_ = nullptr;
        SendToBehaviours(left, &Behaviour::OnMouseExit, "OnMouseExit");
    }
    switch (action) {
    case PointerAction::Press:
        mouseOver_ = over;
        mouseDown_ = over;
        SendToBehaviours(over, &Behaviour::OnMouseDown, "OnMouseDown");
        break;
    case PointerAction::Move: mouseOver_ = over; break;
    case PointerAction::Release:
        SendToBehaviours(mouseDown_.Get(), &Behaviour::OnMouseUp, "OnMouseUp");
        mouseOver_ = mouseDown_ = nullptr;
        break;
    case PointerAction::Cancel:
        // The pointer is gone without a release: what it was over is left, nothing released.
        if (GameObject* left = mouseOver_.Get()) SendToBehaviours(left, &Behaviour::OnMouseExit, "OnMouseExit");
        mouseOver_ = mouseDown_ = nullptr;
        break;
    }
}

void EventSystem::Press(PointerEventData& e) {
    GameObject* over = e.pointerCurrentRaycast.gameObject.Get();
    e.eligibleForClick = true;
    e.dragging = false;
    // Reset before the potential-drag call below, where a handler can turn it off for this press.
    e.useDragThreshold = true;
    e.used = false;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    // Pressing somewhere that cannot be selected clears the selection.
    if (GetEventHandler<ISelectHandler>(over) != selected_.Get()) SetSelectedGameObject(nullptr);
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(over, &IPointerDownHandler::OnPointerDown, e);
    // With no down handler, the click handler becomes the pressed object, so one that takes clicks
    // alone still gets them.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
    double now = Time::unscaledTime();
    if (pressed && pressed == e.pointerPress.Get() && now - e.clickTime < 0.3) ++e.clickCount;
    else e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = pressed;
    e.rawPointerPress = over;
    // Looked up apart from the press, so a child can be pressed while its parent takes the drag.
    e.pointerDrag = GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = e.pointerDrag.Get())
        Execute<IInitializePotentialDragHandler>(drag, &IInitializePotentialDragHandler::OnInitializePotentialDrag, e);
}

void EventSystem::Move(PointerEventData& e) {
    GameObject* drag = e.pointerDrag.Get();
    if (!drag) return;
    if (!e.dragging) {
        Vector2 moved = e.position - e.pressPosition;
        // Measured from the press in screen pixels: at the default threshold of 10, a move by (6,
        // 8) has length 10 and starts the drag.
        bool far = !e.useDragThreshold || moved.Length() >= static_cast<float>(pixelDragThreshold);
        if (!far) return;
        Execute<IBeginDragHandler>(drag, &IBeginDragHandler::OnBeginDrag, e);
        e.dragging = true;
    }
    // A drag that began elsewhere than the press ends the press: no click follows.
    if (GameObject* pressed = e.pointerPress.Get(); pressed && pressed != drag) {
        Execute<IPointerUpHandler>(pressed, &IPointerUpHandler::OnPointerUp, e);
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    // Read again, as the handlers called above may have destroyed the object. The move that starts
    // a drag also sends its first OnDrag.
    if ((drag = e.pointerDrag.Get())) Execute<IDragHandler>(drag, &IDragHandler::OnDrag, e);
}

void EventSystem::Release(PointerEventData& e, bool cancelled) {
    GameObject* over = e.pointerCurrentRaycast.gameObject.Get();
    if (GameObject* pressed = e.pointerPress.Get()) {
        Execute<IPointerUpHandler>(pressed, &IPointerUpHandler::OnPointerUp, e);
        // The release point is resolved to its nearest click handler, so letting go over a plain
        // child of the pressed button still clicks it. pointerPress is read again in case
        // OnPointerUp destroyed the object.
        if (!cancelled && e.eligibleForClick && (pressed = e.pointerPress.Get()) && pressed == GetEventHandler<IPointerClickHandler>(over))
            Execute<IPointerClickHandler>(pressed, &IPointerClickHandler::OnPointerClick, e);
    }
    // The drop goes out before OnEndDrag and before pointerDrag is cleared, so its handler can see
    // what was dropped. A cancelled drag skips it but still gets OnEndDrag.
    if (!cancelled && e.dragging && e.pointerDrag)
        ExecuteHierarchy<IDropHandler>(over, &IDropHandler::OnDrop, e);
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging)
        Execute<IEndDragHandler>(drag, &IEndDragHandler::OnEndDrag, e);
    e.dragging = false;
    e.pointerDrag = nullptr;
}

}  // namespace engine
