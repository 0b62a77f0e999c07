#pragma once
// A list page of the main menu: it fills its table view from one of MetaDataConfig's lists the
// first time its page is shown (the page's SHOW event) and keeps the rows for the scene's life.
// NormalNode, HardNode and CollectionNode are the three lists. Being made before the menu's
// controller in the scene, they answer a SHOW event before the menu scrolls the list.
#include <string_view>
#include <vector>

#include "app/MetaDataConfig.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/framework/TableView.h"

namespace Sticker {

class MenuPage;

// A card under a list page that takes the page it lies on when the page fills (the book cards).
class ListPageCard {
public:
    virtual ~ListPageCard() = default;
    virtual void InitInOutSide(MenuPage* page) = 0;
};

class TableViewNode : public engine::Behaviour {
public:
    engine::Ref<TiravoFramework::TableView> _tableView;
    std::vector<MetaData> _tableViewData;

    // The list word of MetaDataConfig: "normal", "hard" or "collection"; none in the base.
    virtual std::string_view modeTableView() const { return {}; }
    // The SHOW handler: fills the page once.
    void EventSetData();
    // The normalised scroll position (1 top) of the row holding that index.
    float GetNormalizedY(int metadataIndex) const;

    void ReadFields(engine::FieldReader& fields) override;

protected:
    engine::Routine SetData();
};

class NormalNode : public TableViewNode {
public:
    static constexpr const char* kTypeName = "Sticker.NormalNode";
    std::string_view modeTableView() const override { return "normal"; }
    void OnCreated() override;
    void OnRemoved() override;
};

class HardNode : public TableViewNode {
public:
    static constexpr const char* kTypeName = "Sticker.HardNode";
    std::string_view modeTableView() const override { return "hard"; }
    void OnCreated() override;
    void OnRemoved() override;
};

class CollectionNode : public TableViewNode {
public:
    static constexpr const char* kTypeName = "Sticker.CollectionNode";
    std::string_view modeTableView() const override { return "collection"; }
    void OnCreated() override;
    void OnRemoved() override;
};

}  // namespace Sticker
