#pragma once
// Base of every framework dialog: its close path (close button, click on a ClickDisappear mask,
// animated or at once) and the result handed to the opener. DialogManager opens dialogs by
// resource path, one per path.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "foundation/framework/BaseBehaviour.h"
#include "foundation/framework/DialogShowHideBaseAnim.h"

namespace TiravoFramework {

enum class PanelMaskMode : std::int32_t { None = 0, Block = 1, ClickDisappear = 2 };
enum class UIResult : std::int32_t { None = 0, OK = 1, Cancel = 2, Yes = 3, No = 4, Replay = 5, Next = 6 };

class Dialog : public BaseBehaviour {
public:
    static constexpr const char* kTypeName = "TiravoFramework.Dialog";
    using ClosedCallback = std::function<void(const std::any&)>;

    engine::Ref<engine::Button> CloseButton;
    // Subclasses store a UIResult here.
    std::any Result;
    std::string DialogPath;
    bool touchEnable = true;

    // Collects the show/hide animations of its own object and wires the close button.
    virtual void Init(const std::any& param);
    // At once when not animated or without show/hide animations; otherwise the animation with the
    // longest durationOut removes the dialog when it ends.
    virtual void Close(bool anim);

    void InitMask(engine::GameObject* maskObj, bool clickDisappear);
    void InitCallback(ClosedCallback callback) { _closedCallback = std::move(callback); }
    void FadeInMask(float time);
    void SetMaskColor(engine::Color color);
    void OnCloseBtnClick() { Close(true); }
    void OnClickMask();
    // Destroys the dialog, releases its mask, then calls the close callback with Result.
    void DestaroyPanel();

    engine::GameObject* mask() const { return mask_.Get(); }

    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    friend class DialogManager;
    ClosedCallback _closedCallback;
    engine::Ref<engine::GameObject> mask_;
    std::vector<engine::Ref<DialogShowHideBaseAnim>> _showHideEffects;
    bool registered_ = false;  // DialogManager holds its path
    bool closed_ = false;      // DestaroyPanel ran
};

}  // namespace TiravoFramework
