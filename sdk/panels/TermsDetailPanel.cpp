/*
 * Loads the pictures of the terms and lays each into its own child of the scroll content. SetData
 * starts the loads, and each finished one calls ShowPage, which sizes the child and adds to the
 * shared _height. The loads may finish in any order, because the index picks the child and the sum
 * does not depend on order.
 */
#include "sdk/panels/TermsDetailPanel.h"

#include "engine/ui/RectTransform.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/ImageLoder.h"
#include "foundation/framework/Utility.h"
#include "foundation/framework/UtilityRectUI.h"
#include "sdk/SDKConfig.h"
#include "sdk/panels/PanelParts.h"

namespace TiravoSDK {

using Rect = TiravoFramework::Utility::RectUI;

std::string TermsDetailPanel::PageUrl(int n) {
    return TiravoFramework::FrameworkConfig::DataUrl + "comm/company/" + SDKConfig::CompanyName +
           "/app/src/main/assets/agreement_" + std::to_string(n) + ".jpg";
}

void TermsDetailPanel::OnCreated() {
    _okBtn = GetCompoentWithPath<engine::Button>("OKBtn");
    _scrollRect = GetCompoentWithPath<engine::ScrollRect>("ScrollView");
    panel_parts::Bind(_okBtn.Get(), [this] { OnOkBtnClick(); }, this);
}

void TermsDetailPanel::Init(const std::any& param) {
    Dialog::Init(param);
    SetData();
}

void TermsDetailPanel::SetData() {
    // Starts the sum afresh, or a second Init would add to the heights of the first.
    _height = 0;
    engine::Ref<TermsDetailPanel> self(this);
    auto& loader = TiravoFramework::HttpManager::Instance().GetImageLoder();
    for (int n = 1; n <= kPages; ++n)
        loader.GetTexture(
            PageUrl(n),
            TiravoFramework::ImageLoder::Callback([self, n](engine::TexturePtr picture) {
                // Addresses count from 1 and children from 0, so agreement_3.jpg goes to child 2.
                if (self) self->ShowPage(n - 1, picture);
            }),
            false, false);
}

void TermsDetailPanel::ShowPage(int index, const engine::TexturePtr& picture) {
    engine::ScrollRect* view = _scrollRect.Get();
    // A null picture or a missing child ends here, before _height grows, so it leaves no gap in
    // the content.
    if (!view || !view->content || !picture || index < 0 || index >= view->content->transform().childCount()) return;
    engine::GameObject& page = view->content->transform().GetChild(index).gameObject();
    if (auto* image = page.GetComponent<engine::Image>()) image->sprite = engine::Sprite::Create(picture);
    const auto width = static_cast<float>(picture->Width()), height = static_cast<float>(picture->Height());
    Rect::SetSize(page, {width, height});
    // Heights of 1000, 1200 and 800 make the content 1000, then 2200, then 3000 tall.
    _height += height;
    Rect::SetHeight(view->content->gameObject(), _height);
}

}  // namespace TiravoSDK
