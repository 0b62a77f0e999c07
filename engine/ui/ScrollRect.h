#pragma once
// A scroll view: dragging moves its content inside the viewport (itself when none is set),
// elastically or clamped at the edges, with inertia after release. It reports the position as
// 0..1 on each axis (0 is the left and the bottom) whenever it changes, once a frame.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    static constexpr const char* kTypeName = "ScrollRect";
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity left after a second
    UiEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnLateFrame() override;
    void ReadFields(FieldReader& fields) override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;  // in the view's space, at least as large as the view
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    void SetNormalized(float v, int axis);
    bool LocalCursor(const PointerEventData& e, Vector2& out) const;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_, contentStart_;
    Vector2 prevPosition_;
    Bounds prevView_, prevContent_;
    bool hasPrev_ = false;
};

}  // namespace engine
