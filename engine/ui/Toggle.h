#pragma once
// An on/off control. Its graphic (the check mark) shows while it is on. In a group, turning one
// on turns the others off, and the last one on stays on unless the group allows none.
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Toggle";

    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(FieldReader& fields) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Behaviour {
public:
    static constexpr const char* kTypeName = "ToggleGroup";
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& on, bool sendCallback = true);
    void ReadFields(FieldReader& fields) override;

private:
    friend class Toggle;
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
