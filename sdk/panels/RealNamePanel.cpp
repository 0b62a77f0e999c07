/*
 * Checks the typed name and number locally, posts them to the server and acts on the reply.
 * OnConfirmBtnClick turns away unusable input, and AuthenticationRequest then sets _pending and
 * switches the button off until Answered undoes both. Close sets _closing, which makes later
 * clicks and replies end without effect.
 */
#include "sdk/panels/RealNamePanel.h"

#include "foundation/framework/AlertManager.h"
#include "foundation/framework/GI.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/Utility.h"
#include "sdk/DataStruct.h"
#include "sdk/JsonRecord.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"
#include "sdk/panels/PanelParts.h"

namespace TiravoSDK {

using TiravoFramework::HttpManager;

namespace {
constexpr float kToastSeconds = 1.6f;
void Log(const std::string& line) { TiravoFramework::Utility::Debug::LogSDK(line); }
void LogError(std::string_view what) { Log("RealNamePanel.AuthenticationRequest.error " + HttpManager::LogBody(what)); }
}  // namespace

// Counts characters by skipping UTF-8 continuation bytes, those of the form 10xxxxxx. Six Chinese
// characters take 18 bytes but count as 6 and fail, while 17 digits and an "X" count as 18 and
// pass. Only the length is tested; digits and checksum are left to the server.
bool RealNamePanel::IdLengthFits(const std::string& id) {
    std::size_t characters = 0;
    for (unsigned char c : id)
        if ((c & 0xC0) != 0x80) ++characters;
    return characters == 15 || characters == 18;
}

void RealNamePanel::OnCreated() {
    _nameInput = GetCompoentWithPath<engine::InputField>("NameInput");
    _idCardInput = GetCompoentWithPath<engine::InputField>("IDCardInput");
    _cofirmBtn = GetCompoentWithPath<engine::Button>("ConfirmBtn");
    panel_parts::Bind(_cofirmBtn.Get(), [this] { OnConfirmBtnClick(); }, this);
}

void RealNamePanel::OnConfirmBtnClick() {
    if (_pending || _closing) return;  // one check at a time
    // A missing input field reads as empty text, so it ends in the same toast as a field left
    // blank.
    const std::string name = _nameInput ? _nameInput->text() : std::string();
    const std::string id = _idCardInput ? _idCardInput->text() : std::string();
    auto& alerts = TiravoFramework::GI::Alert();
    if (name.empty()) {
        Log("RealNamePanel.OnConfirmBtnClick.name is null");
        alerts.ShowLan("sdk_name_cant_null", kToastSeconds);
        return;
    }
    if (id.empty() || !IdLengthFits(id)) {
        Log("RealNamePanel.OnConfirmBtnClick.id is invalid");
        alerts.ShowLan("sdk_idcard_cant_null", kToastSeconds);
        return;
    }
    AuthenticationRequest(name, id);
}

void RealNamePanel::AuthenticationRequest(const std::string& name, const std::string& id) {
    _pending = true;
    if (engine::Button* confirm = _cofirmBtn.Get()) confirm->SetInteractable(false);
    TiravoFramework::GI::Alert().ShowLoading(5);
    TQSDKBase* sdk = TQ::SDK();
    // Without an SDK object the request still goes out, with an empty uuid and an empty header.
    HttpManager::Dictionary body{{"idNum", id}, {"realName", name}, {"uuid", sdk ? sdk->GetUUID() : std::string()}};
    engine::Ref<RealNamePanel> self(this);
    HttpManager::Instance().Post1(
        kPath, std::move(body),
        [self](const std::string& reply) {
            if (!self || self->_closing) return;
            // Runs before the reply is parsed, so the button works again whichever way the parsing
            // ends.
            self->Answered();
            auto& alerts = TiravoFramework::GI::Alert();
            alerts.HideLoading();
            try {
                const std::optional<DataStruct::AuthenticationCheckRespon> answer =
                    ParseRecord<DataStruct::AuthenticationCheckRespon>(reply);
                // A pass needs a parsed record, code 200 and a data part. Code 200 without data
                // counts as a refusal and shows the server's msg.
                if (answer && answer->code == 200 && answer->data) {
                    self->AuthenticationSuc();
                    return;
                }
                LogError(reply);
                alerts.Show(answer ? answer->msg : std::string(), kToastSeconds);
            } catch (const RecordError& e) {
                LogError(e.what());
                alerts.ShowLan("sdk_unknown_error", kToastSeconds);
            }
        },
        [self](const std::string& error) {
            if (!self || self->_closing) return;
            self->Answered();
            // The loading panel stays until its own 5 s are over.
            LogError(error);
            TiravoFramework::GI::Alert().ShowLan("sdk_unknown_error", kToastSeconds);
        },
        sdk ? HttpManager::Header(sdk->GetHttpHeader()) : HttpManager::Header(HttpManager::Dictionary{}), 1, 0);
}

void RealNamePanel::Answered() {
    _pending = false;
    if (engine::Button* confirm = _cofirmBtn.Get()) confirm->SetInteractable(true);
}

void RealNamePanel::AuthenticationSuc() {
    StoragerManager::Instance().SetInt(StoragerManager::tq_isVerified, 1, true);
    TiravoFramework::GI::Alert().ShowLan("sdk_auth_suc", kToastSeconds);
    Close(true);
}

// The flag is set before the base class starts closing, so a reply that arrives during the closing
// animation is already dropped.
void RealNamePanel::Close(bool anim) {
    _closing = true;
    Dialog::Close(anim);
}

}  // namespace TiravoSDK
