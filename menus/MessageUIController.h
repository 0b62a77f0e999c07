#pragma once
// One line of text over a dimmed screen ("UI/MessageUI"), made by the game base's ShowNoDataPop
// (which drops a message while one shows). It shows on its first active frame and destroys itself
// once hidden; all its tweens run on unscaled time, so it animates while the game is paused.
#include <string>

#include "engine/Object.h"
#include "foundation/kvt/KvtPopups.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Button;
}  // namespace engine

namespace Sticker {

class MessageUIController : public Kvt::MessagePopup {
public:
    static constexpr const char* kTypeName = "Sticker.MessageUIController";
    static void RegisterTypes();

    engine::Ref<engine::RectTransform> window;
    engine::Ref<engine::Image> imageOverlay;
    engine::Ref<engine::Text> info;
    engine::Ref<engine::Button> buttonClose;  // bound to Hide

    void Init(const std::string& message, Kvt::PopupAction showCallBack, Kvt::PopupAction hideCallBack) override;
    void Show();
    void Hide();

    void OnCreated() override;
    void OnStarted() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    Kvt::PopupAction _showCallBack, _hideCallBack;
    bool _hiding = false;
};

}  // namespace Sticker
