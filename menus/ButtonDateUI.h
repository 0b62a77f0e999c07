#pragma once
// One day of the daily challenge calendar: the day number, its colours and background by state,
// the check mark of a completed day, and its button, whose clicks it passes on with itself. The
// state before the last switch is kept, so a selected day can go back to how it looked.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Sticker {

class ButtonDateUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.ButtonDateUI";
    enum class State { None = 0, Idle = 1, Active = 2, Complete = 3, NonActive = 4, Disable = 5 };

    // ---- scene data
    engine::Ref<engine::GameObject> goIconCheckMark;
    engine::Color colorTextIdle, colorTextActive, colorTextNonActive;
    engine::Color colorBgIdle, colorBgActive, colorBgComplete;
    engine::Ref<engine::Image> imageBg;
    engine::Ref<engine::Text> textDayNumber;
    engine::Ref<engine::Button> button;

    // Raised with this cell when its button is clicked.
    engine::Event<ButtonDateUI*> OnClick;

    int LevelNumber() const { return levelNumber; }
    int DayNumber() const { return dayNumber; }
    State CurrentState() const { return currentState; }
    State LastState() const { return lastState; }

    void SetDayNumber(int value);
    void SetLevelNumber(int value) { levelNumber = value; }
    // Nothing when already in that state; otherwise the state shown becomes the last state.
    void SwitchState(State newState);
    void SwitchToLastState() { SwitchState(lastState); }

    void SetIdle();
    void SetActive();
    void SetComplete();
    void SetNonActive();
    void SetDisable();
    void SetVisible(bool value);
    void SetButtonVisual(const engine::Color& textDayColor, const engine::Color& imageBgColor, bool isImageBgActive);

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void SetInteractable(bool value);
    void ShowCheckMark(bool value);

    int levelNumber = 0;
    int dayNumber = 0;
    State currentState = State::None;
    State lastState = State::None;
};

}  // namespace Sticker
