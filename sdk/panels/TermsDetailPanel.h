#pragma once
// The terms of service: three pictures from the data server, each in its own child of the scroll
// content, sized to the picture; the content is as tall as the pictures that have arrived.
#include <any>
#include <string>

#include "engine/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/framework/Dialog.h"

namespace TiravoSDK {

class TermsDetailPanel : public TiravoFramework::Dialog {
public:
    static constexpr const char* kTypeName = "TiravoSDK.TermsDetailPanel";
    static constexpr int kPages = 3;

    engine::Ref<engine::Button> _okBtn;
    engine::Ref<engine::ScrollRect> _scrollRect;

    // DataUrl + "comm/company/" + the company + "/app/src/main/assets/agreement_" + n + ".jpg".
    static std::string PageUrl(int n);

    void OnCreated() override;
    void Init(const std::any& param) override;
    // Starts the three loads at once; a page that fails adds nothing.
    void SetData();
    // Picture `index` (0..2) arrived.
    void ShowPage(int index, const engine::TexturePtr& picture);
    void OnOkBtnClick() { Close(true); }

private:
    float _height = 0;
};

}  // namespace TiravoSDK
