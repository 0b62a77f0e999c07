#pragma once
// A notice about the daily challenges: an accept button, a close button and a check box whose
// state is stored at every click. Hidden from creation until shown.
#include <functional>

#include "engine/Object.h"
#include "foundation/vemo/SceneSingleton.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace Sticker {

class DailyChallengePopUpUI : public Vemo::SceneSingleton<DailyChallengePopUpUI> {
public:
    static constexpr const char* kTypeName = "Sticker.DailyChallengePopUpUI";

    // ---- scene data
    engine::Ref<engine::GameObject> goCanvas, goPopUp, goCheckMark;
    engine::Ref<engine::Button> buttonAccept, buttonCheckBox, buttonClose;
    engine::Ref<engine::Image> imageBg;

    std::function<void()> onAccept;

    bool IsChecked() const { return isChecked; }

    void Show();
    void Hide();
    void ButtonAccept_OnClick();
    void ButtonCheckBox_OnClick();

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    bool isChecked = false;
    float defaultBgOpacity = 1;
};

}  // namespace Sticker
