/*
 * Keeps an age badge in step with the platform's age. SetData does all the drawing and runs at
 * start and again on each online-data event, so a badge hidden or left unchanged at first can
 * still appear later. The button leads to the age panel.
 */
#include "sdk/panels/AgeWidget.h"

#include "engine/Resources.h"
#include "engine/GameObject.h"
#include "foundation/framework/DialogManager.h"
#include "foundation/framework/GI.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/framework/Utility.h"
#include "sdk/SDKConfig.h"
#include "sdk/SDKEvent.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"

namespace TiravoSDK {

void AgeWidget::OnCreated() {
    if (engine::Button* button = _ageBtn.Get()) button->onClick.AddListener([this] { OnAgeBtnClick(); }, this);
    SDKEvent::GetOnlineDataSuc().Add([this](const DataStruct::LoginData& data) { OnlineDataSuc(data); }, this);
}

// The subscription captures this widget, so it must not outlast it.
void AgeWidget::OnRemoved() { SDKEvent::GetOnlineDataSuc().RemoveAll(this); }

void AgeWidget::SetData() {
    engine::Image* badge = _ageImage.Get();
    if (!badge) return;
    const std::int32_t age = TQ::SDK() ? TQ::SDK()->GetAge() : 0;
    if (age == 0) {
        badge->gameObject().SetActive(false);
        return;
    }
    engine::SpritePtr sprite = TiravoFramework::LanguageManager::Instance().GetSprite("age" + std::to_string(age), true);
    if (!sprite) {
        TiravoFramework::Utility::Debug::LogSDK("AgeWidget.SetData.fail: sp == null age = " + std::to_string(age));
        // A missing picture leaves the badge as it was, neither hidden nor shown anew.
        return;
    }
    badge->sprite = std::move(sprite);
    // Needed when an earlier pass with age 0 switched the object off.
    badge->gameObject().SetActive(true);
}

void AgeWidget::OnAgeBtnClick() {
    TiravoFramework::GI::DialogMgr().CreateDialog(SDKConfig::PanelPath(SDKPanel::Age), {},
                                                  TiravoFramework::PanelMaskMode::Block, {});
}

// The event serves only as a signal; the age is read from the platform object, not from the data
// passed in.
void AgeWidget::OnlineDataSuc(const DataStruct::LoginData&) { SetData(); }

void AgeWidget::ReadFields(engine::FieldReader& fields) {
    // The names must match the keys in the scene data.
    fields.ReadRef("_ageImage", _ageImage);
    fields.ReadRef("_ageBtn", _ageBtn);
}

}  // namespace TiravoSDK
