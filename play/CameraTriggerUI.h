#pragma once
// The invisible touch area behind the HUD that feeds the board camera: it hands itself to the
// camera at start, and raises its three events with the pointer's screen position. Its object
// needs a raycast target (a clear image) on a layer other than the HUD's, so that board taps
// through it still reach the board.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ui/PointerEventData.h"

namespace Sticker {

class CameraTriggerUI : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IInitializePotentialDragHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
public:
    static constexpr const char* kTypeName = "Sticker.CameraTriggerUI";

    engine::Event<engine::Vector2> OnClicked;
    engine::Event<engine::Vector2> OnDragged;
    engine::Event<engine::Vector2> OnReleased;

    void OnClickEventTrigger(engine::PointerEventData& data) { OnClicked.Invoke(data.position); }
    void OnDragEventTrigger(engine::PointerEventData& data) { OnDragged.Invoke(data.position); }
    void OnReleasedEventTrigger(engine::PointerEventData& data) { OnReleased.Invoke(data.position); }

    void OnPointerDown(engine::PointerEventData& e) override { OnClickEventTrigger(e); }
    // The camera has its own threshold in inches: every move is a drag here.
    void OnInitializePotentialDrag(engine::PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(engine::PointerEventData& e) override { OnDragEventTrigger(e); }
    void OnPointerUp(engine::PointerEventData& e) override { OnReleasedEventTrigger(e); }

    void OnStarted() override;
    void OnRemoved() override {
        OnClicked.Clear();
        OnDragged.Clear();
        OnReleased.Clear();
    }
};

}  // namespace Sticker
