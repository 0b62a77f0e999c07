#pragma once
// The loading panel ("Prefabs/QD_LoadingPanel"): one reused panel that blocks the screen, with
// an optional text in its child "LoadingText".
#include <string>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "foundation/framework/BaseBehaviour.h"

namespace TiravoFramework {

class AlertLoading : public BaseBehaviour {
public:
    static constexpr const char* kTypeName = "TiravoFramework.AlertLoading";

    // Shown above everything on its canvas; an empty message hides the text.
    virtual void Show(const std::string& msg);
    virtual void Hide();

    engine::Text* loadingText() const { return _loadingText.Get(); }
    void OnCreated() override;

private:
    engine::Ref<engine::Text> _loadingText;
};

}  // namespace TiravoFramework
