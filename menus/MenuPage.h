#pragma once
// A menu page shown and hidden through its canvas group (never deactivated by the tabs), with a
// locked variant. The list pages "newNormalMode", "newHardMode" and "newCollection" announce that
// they were shown through the SHOW events, which fill and scroll their lists.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/behaviours/TabController.h"

namespace Sticker {

class MenuPage : public TabContent {
public:
    static constexpr const char* kTypeName = "Sticker.MenuPage";

    engine::Ref<engine::GameObject> goContentPage;
    engine::Ref<engine::GameObject> goLockedPage;
    engine::Ref<engine::RectTransform> rectContent;

    void Select() override;
    void Deselect() override;

    void OnCreated() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void SetVisible(bool visible);

    engine::Ref<engine::CanvasGroup> canvasGroup_;
};

}  // namespace Sticker
