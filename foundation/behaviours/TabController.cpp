/*
 * Loads pages from scene data, maps their buttons to contents and switches between them.
 * Initialize must run before SelectPage, which accepts only buttons found in the map. Selection by
 * index ends in selection by button.
 */
#include "foundation/behaviours/TabController.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"

void TabData::Select() {
    if (TabIndicator* indicator = tabIndicator.Get()) indicator->Select();
    if (TabContent* content = tabContent.Get()) content->Select();
}

void TabData::Deselect() {
    if (TabIndicator* indicator = tabIndicator.Get()) indicator->Deselect();
    if (TabContent* content = tabContent.Get()) content->Deselect();
}

void TabIndicator::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("tabController", tabController);
    fields.Read("interactable", interactable);
}

void TabController::ReadFields(engine::FieldReader& fields) {
    if (!fields.Has("tabPages") || !fields.Json().at("tabPages").is_array()) return;
    const auto& pages = fields.Json().at("tabPages");
    tabPages.assign(pages.size(), TabData{});  // sized once: the refs are filled in later
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // A malformed entry stays as an empty page, so later pages keep their index.
        if (!pages[i].is_object()) continue;
        if (auto it = pages[i].find("tabIndicator"); it != pages[i].end()) fields.ReadRefValue(*it, tabPages[i].tabIndicator);
        if (auto it = pages[i].find("tabContent"); it != pages[i].end()) fields.ReadRefValue(*it, tabPages[i].tabContent);
    }
}

void TabController::Initialize() {
    if (tabPages.size() == 5) tabPages.resize(4);
    // Clearing first lets Initialize run again without leaving stale entries.
    dictionaryOfTabPages.clear();
    for (TabData& page : tabPages) {
        page.Deselect();
        // A button used by two pages keeps one entry, holding the later page's content. Pages
        // without a button share the null entry.
        auto known = std::find_if(dictionaryOfTabPages.begin(), dictionaryOfTabPages.end(),
                                  [&](const auto& entry) { return entry.first.Get() == page.tabIndicator.Get(); });
        if (known != dictionaryOfTabPages.end()) known->second = page.tabContent;
        else dictionaryOfTabPages.emplace_back(page.tabIndicator, page.tabContent);
    }
}

void TabController::SelectPage(TabIndicator* tabIndicator) {
    // Null is turned away first, since it would otherwise match the entry of pages without a
    // button.
    const bool known = tabIndicator && std::any_of(dictionaryOfTabPages.begin(), dictionaryOfTabPages.end(),
                                                   [&](const auto& entry) { return entry.first.Get() == tabIndicator; });
    if (!known) return;
    // Works in page order, so pages behind the chosen one are deselected after it was selected.
    for (TabData& page : tabPages) {
        if (page.tabIndicator.Get() == tabIndicator) page.Select();
        else page.Deselect();
    }
}

void TabController::SelectPage(std::int32_t tabId) {
    if (tabId < 0 || static_cast<std::size_t>(tabId) >= tabPages.size()) {
        engine::Log::Error("TabController.SelectPage: no page " + std::to_string(tabId));
        return;
    }
    // Calls the virtual overload, so a subclass's override also handles selection by index. A page
    // without a button passes null and changes nothing.
    SelectPage(tabPages[static_cast<std::size_t>(tabId)].tabIndicator.Get());
}
