/*
 * Switches one reused panel on and off; Show also makes it the last sibling, and a panel that
 * lacks the text child still appears, just without a message.
 */
#include "foundation/framework/AlertLoading.h"

#include "engine/ui/Text.h"

namespace TiravoFramework {

void AlertLoading::OnCreated() { _loadingText = GetCompoentWithPath<engine::Text>("LoadingText"); }

void AlertLoading::Show(const std::string& msg) {
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    engine::Text* label = _loadingText.Get();
    if (!label) return;
    label->gameObject().SetActive(!msg.empty());
    if (!msg.empty()) label->text = msg;
}

void AlertLoading::Hide() { gameObject().SetActive(false); }

}  // namespace TiravoFramework
