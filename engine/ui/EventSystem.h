#pragma once
// The UI event system of a run: each frame it takes the pointer events input gathered, finds
// what each one hits (UI graphics of canvases that have a GraphicRaycaster, and world objects
// through the raycasters physics adds) in drawing order, topmost first, and sends press,
// release, click and drag events to the handlers there. It keeps the selected object. The
// primary pointer also presses, releases and leaves the topmost world collider under it
// (Behaviour::OnMouseDown/Up/Exit), whatever UI lies above it.
#include <functional>
#include <map>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem {
public:
    static EventSystem& current();

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* go);
    // Whether the pointer (any pointer for -1) is over a UI graphic now.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Everything at a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screen) const;

    // World objects under a screen point (physics fills these in); results carry their
    // sorting layer value, order and distance so they sort with the UI.
    using Raycaster = std::function<void(Vector2 screen, std::vector<RaycastResult>& out)>;
    int AddRaycaster(Raycaster raycaster);
    void RemoveRaycaster(int id);

    // Handles one frame's pointer events (called after Input::Update in the Input phase).
    void Process(const std::vector<PointerEvent>& events);
    bool enabled = true;
    int pixelDragThreshold = 10;

    // Sends an event up from `start` to the first object with an enabled handler; returns it.
    template <typename H> static GameObject* ExecuteHierarchy(GameObject* start, void (H::*fn)(PointerEventData&), PointerEventData& e);
    // Sends it to the handlers on `target` only; false when it has none.
    template <typename H> static bool Execute(GameObject* target, void (H::*fn)(PointerEventData&), PointerEventData& e);
    template <typename H> static GameObject* GetEventHandler(GameObject* start);

private:
    void Press(PointerEventData& e);
    void Move(PointerEventData& e);
    void Release(PointerEventData& e, bool cancelled);
    void SendMouseEvents(PointerAction action, const std::vector<RaycastResult>& hits);
    template <typename H> static std::vector<H*> HandlersOn(GameObject* go);

    Ref<GameObject> selected_;
    Ref<GameObject> mouseOver_, mouseDown_;  // world objects of the primary pointer
    std::map<int, PointerEventData> pointers_;
    std::map<int, bool> overUi_;
    std::map<int, Raycaster> raycasters_;
    int nextRaycaster_ = 1;
};

}  // namespace engine

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

template <typename H> std::vector<H*> EventSystem::HandlersOn(GameObject* go) {
    std::vector<H*> out;
    if (!go || !go->activeInHierarchy()) return out;
    for (auto& c : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && !b->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->Alive()) out.push_back(h);
    }
    return out;
}

template <typename H> GameObject* EventSystem::GetEventHandler(GameObject* start) {
    for (GameObject* go = start; go; go = go->parentObject())
        if (!HandlersOn<H>(go).empty()) return go;
    return nullptr;
}

template <typename H> bool EventSystem::Execute(GameObject* target, void (H::*fn)(PointerEventData&), PointerEventData& e) {
    auto handlers = HandlersOn<H>(target);
    std::vector<Ref<Component>> refs;
    for (H* h : handlers) refs.emplace_back(dynamic_cast<Component*>(h));
    for (std::size_t i = 0; i < handlers.size(); ++i)
        if (refs[i]) Engine::Guard("UI event", [&] { (handlers[i]->*fn)(e); });
    return !handlers.empty();
}

template <typename H> GameObject* EventSystem::ExecuteHierarchy(GameObject* start, void (H::*fn)(PointerEventData&), PointerEventData& e) {
    GameObject* target = GetEventHandler<H>(start);
    if (target) Execute<H>(target, fn, e);
    return target;
}

}  // namespace engine
