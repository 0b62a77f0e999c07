#pragma once
// The real-name check: the player types a name and an identity-card number, the API server checks
// them; a pass is stored ("tq_isVerified" = 1), toasted, and closes the panel. Confirm is off while
// a check is under way, and a reply that comes after the panel began to close is dropped. Neither
// the typed texts nor the request and its reply reach the log unmasked.
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "foundation/framework/Dialog.h"

namespace TiravoSDK {

class RealNamePanel : public TiravoFramework::Dialog {
public:
    static constexpr const char* kTypeName = "TiravoSDK.RealNamePanel";
    static constexpr const char* kPath = "app/antiAddiction/authenticationCheck";

    engine::Ref<engine::InputField> _nameInput;
    engine::Ref<engine::InputField> _idCardInput;
    engine::Ref<engine::Button> _cofirmBtn;

    // An identity-card number of 15 or 18 characters (UTF-8 characters, not bytes).
    static bool IdLengthFits(const std::string& id);

    void OnCreated() override;
    void OnConfirmBtnClick();
    void AuthenticationRequest(const std::string& name, const std::string& id);
    void AuthenticationSuc();
    void Close(bool anim) override;

    bool pending() const { return _pending; }

private:
    void Answered();
    bool _pending = false;
    bool _closing = false;
};

}  // namespace TiravoSDK
