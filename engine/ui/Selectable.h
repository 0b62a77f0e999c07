#pragma once
// Base of the controls: interactable (and allowed by the canvas groups above), the press and
// selection states, and the colour tint of its target graphic for each state.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable, enabled, and no canvas group above forbids it.
    bool IsInteractable() const;
    State currentState() const { return state_; }
    void Select();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    void OnCreated() override;
    void OnStarted() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnLateFrame() override;
    void ReadFields(FieldReader& fields) override;

protected:
    void UpdateState();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool selected_ = false;
    State state_ = State::Normal;
    bool applied_ = false;
};

}  // namespace engine
