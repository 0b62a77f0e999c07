/*
 * Hands a cell's wish to freeze or free scrolling to the table on the enclosing scroll view, and
 * does nothing when either is absent.
 */
#include "foundation/framework/TableViewCell.h"

#include "engine/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/framework/TableView.h"

namespace TiravoFramework {

void TableViewCell::SetListViewStatus(bool _canMove) {
    // The search starts above the cell itself.
    engine::GameObject* parent = gameObject().parentObject();
    engine::ScrollRect* scroll = parent ? parent->GetComponentInParent<engine::ScrollRect>() : nullptr;
    if (!scroll) return;
    if (TableView* table = scroll->gameObject().GetComponent<TableView>()) table->SetStatus(_canMove);
}

}  // namespace TiravoFramework
