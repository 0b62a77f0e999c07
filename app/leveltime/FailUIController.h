#pragma once
// The popup that opens when a level's time runs out for the first time ("UI/FailUI" under
// "UICanvas", opened by the in-level display): more time for a rewarded video (300 s, once per
// level), or giving up, which forgets the level's progress and saved time and goes to the menu.
#include <functional>

#include "engine/Object.h"
#include "foundation/vemo/SceneSingleton.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace Sticker {

class FailUIController : public Vemo::SceneSingleton<FailUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.FailUIController";
    static constexpr const char* kTemplate = "UI/FailUI";
    static constexpr const char* kVideoPlacement = "failRevive";
    static void RegisterTypes();

    // A fail popup is showing and not on its way out: the countdown must not run.
    static bool IsOpen();
    // The level is lost for good: not saved, its progress and saved time forgotten, back to the menu.
    static void GiveUpLevel();

    engine::Ref<engine::RectTransform> window;
    engine::Ref<engine::Image> imageOverlay;
    engine::Ref<engine::Button> buttonVideo;
    engine::Ref<engine::Button> buttonCancel;

    void Show();
    void Hide(std::function<void()> cb);
    void ButtonClick_Video();
    void ButtonClick_Canel();

    void OnCreated() override;
    void OnStarted() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    bool hiding_ = false;
};

}  // namespace Sticker
