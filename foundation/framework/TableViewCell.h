#pragma once
// Base of the cells of a TableView: turns one item into its display. A subclass that overrides
// one SetData should bring the other into scope (using TableViewCell::SetData).
#include <any>
#include <cstdint>

#include "engine/Component.h"

namespace TiravoFramework {

class TableViewCell : public engine::Behaviour {
public:
    // The cell is hidden for reuse: drop what belongs to its item.
    virtual void ResetStatus() {}
    // The cell shows item _index; the base passes the item on.
    virtual void SetData(const std::any& _data, std::int32_t _index) { SetData(_data); }
    virtual void SetData(const std::any& _data) {}

    // Lets the list this cell is in scroll, or freezes it (while the player works inside the cell).
    void SetListViewStatus(bool _canMove);
};

}  // namespace TiravoFramework
