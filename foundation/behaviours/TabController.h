#pragma once
// Pages selected by their tab buttons. The menus derive their tab buttons from TabIndicator and
// their pages from TabContent; a TabController holds the pages in order.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/ui/UiEvent.h"

class TabController;

class TabIndicator : public engine::Behaviour {
public:
    engine::Ref<TabController> tabController;
    bool interactable = true;

    virtual void Initialize() { Deselect(); }
    virtual void Select() = 0;
    virtual void Deselect() = 0;

    void ReadFields(engine::FieldReader& fields) override;
};

class TabContent : public engine::Behaviour {
public:
    bool isLocked = false;
    engine::UiEvent<> onSelected;  // subclasses raise it when shown

    bool IsSelected() const { return isSelected_; }
    void SetIsSelected(bool selected) { isSelected_ = selected; }

    virtual void Initialize() { Deselect(); }
    virtual void Select() = 0;
    virtual void Deselect() = 0;

    void ReadFields(engine::FieldReader& fields) override { fields.Read("isLocked", isLocked); }

private:
    bool isSelected_ = false;
};

// One page: its tab button and its content, either of which may be absent.
struct TabData {
    engine::Ref<TabIndicator> tabIndicator;
    engine::Ref<TabContent> tabContent;

    void Initialize() { Deselect(); }
    void Select();
    void Deselect();
};

class TabController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TabController";

    std::vector<TabData> tabPages;
    // The pages by their tab button, filled by Initialize.
    std::vector<std::pair<engine::Ref<TabIndicator>, engine::Ref<TabContent>>> dictionaryOfTabPages;

    // Exactly five pages are cut to the first four; every page is deselected and mapped.
    virtual void Initialize();
    // Selects the indicator's page and deselects the others; nothing for an unknown indicator.
    virtual void SelectPage(TabIndicator* tabIndicator);
    // The page at that place; an index outside the pages is logged and changes nothing.
    void SelectPage(std::int32_t tabId);

    // "tabPages": [{"tabIndicator": path, "tabContent": path}, ...].
    void ReadFields(engine::FieldReader& fields) override;
};
