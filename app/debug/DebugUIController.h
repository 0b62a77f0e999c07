#pragma once
// The debug panel of development builds: its entry shows on Events::OPENGM (the tap gesture) or,
// when the SDK logs, from the start, and only while GeneralManager's debug flag is on; the popup
// grants keys and power-ups, flushes the cloud archive, places stickers, takes time off the
// countdown, empties the energy and switches the log on.
#include <array>
#include <cstddef>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace Sticker {

class DebugUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.DebugUI";
    static constexpr int kDebugAmount = 100;
    static constexpr std::size_t kButtons = 12;

    engine::Ref<engine::RectTransform> window;
    engine::Ref<engine::Image> imageOverlay;

    void Show();
    void Hide();
    void Button_Stroage();
    void Button_Key();
    void Button_Hint();
    void Button_Compress();
    void Button_Clock();
    void Button_PartComplate();
    void Button_AllPartComplate();
    void Button_OneComplate();
    void Button_SubGameTime5();
    void Button_SubGameTime1();
    void Button_ClearEnergy();
    void Button_OpenLog();

    void OnCreated() override;
    void ReadFields(engine::FieldReader& fields) override;

    const std::array<engine::Ref<engine::Button>, kButtons>& buttons() const { return buttons_; }

private:
    // The buttons in the order of the handlers above, each bound to the handler of its name.
    std::array<engine::Ref<engine::Button>, kButtons> buttons_;
};

class DebugUIController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.DebugUIController";
    static void RegisterTypes();

    engine::Ref<engine::GameObject> window;
    engine::Ref<DebugUI> debugPop;
    engine::Ref<engine::Button> buttonShow;

    void ShowGM();
    void Button_Show();

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker
