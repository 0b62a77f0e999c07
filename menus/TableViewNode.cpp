/*
 * Fills a list page's table from the configuration list that its subclass names, in answer to that
 * subclass's SHOW event. OnCreated subscribes, EventSetData decides whether a fill is due, and
 * SetData gathers the rows and hands them to the table, then gives the cards their page. The
 * filled row vector is itself the sign that the work is done.
 */
#include "menus/TableViewNode.h"

#include "app/Events.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "menus/MenuPage.h"

namespace Sticker {

void TableViewNode::EventSetData() {
    // A list that came out empty leaves this test open, so the next SHOW event tries again.
    if (!_tableViewData.empty()) return;
    engine::Log::Info("eventSetTableView");
    StartRoutine(SetData());
}

engine::Routine TableViewNode::SetData() {
    const MetaDataConfig& lists = MetaDataConfig::GetInstance();
    const std::string_view word = modeTableView();
    _tableViewData.clear();
    const int count = lists.GetMetaDataCountByMode(word);
    for (int i = 0; i < count; ++i) _tableViewData.push_back(lists.GetMetaDataByModeIndex(word, i));
    if (TiravoFramework::TableView* table = _tableView.Get()) table->SetData(_tableViewData);
    // Only the cards shown now learn their page; cards the table makes later do not.
    MenuPage* page = GetComponent<MenuPage>();
    for (ListPageCard* card : gameObject().GetComponentsInChildren<ListPageCard>()) card->InitInOutSide(page);
    co_await engine::NextFrame();
}

float TableViewNode::GetNormalizedY(int metadataIndex) const {
    const TiravoFramework::TableView* table = _tableView.Get();
    // Without a table the answer is 1, the top.
    return table ? table->CalcuPosByObject(metadataIndex) : 1.0f;
}

void TableViewNode::ReadFields(engine::FieldReader& fields) { fields.ReadRef("_tableView", _tableView); }

void NormalNode::OnCreated() { Events::SHOWNORMAL().Add([this] { EventSetData(); }, this); }
// The handler captures this, so the event must drop it before the node goes.
void NormalNode::OnRemoved() { Events::SHOWNORMAL().RemoveAll(this); }
void HardNode::OnCreated() { Events::SHOWHARD().Add([this] { EventSetData(); }, this); }
void HardNode::OnRemoved() { Events::SHOWHARD().RemoveAll(this); }
void CollectionNode::OnCreated() { Events::SHOWCOLLECTION().Add([this] { EventSetData(); }, this); }
void CollectionNode::OnRemoved() { Events::SHOWCOLLECTION().RemoveAll(this); }

}  // namespace Sticker
