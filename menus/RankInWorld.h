#pragma once
// The world ranking's panel: the ranking service's rows in a recycling list and the player's own
// row under it. It starts hidden; the rank screen's events mark it shown or hide it.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/framework/TableView.h"
#include "menus/RankWorldItem.h"
#include "sdk/RankManager.h"

namespace Sticker {

class RankInWorld : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.RankInWorld";
    using RankInfos = TiravoSDK::RankManager::RankInfos;

    engine::Ref<TiravoFramework::TableView> _tableView;
    engine::Ref<RankWorldItem> _myRankInfo;
    std::vector<RankInfos> _tableViewData;
    bool isGetFromWeb = false;

    void ShowRank(const std::string& type);
    void HideRank(const std::string& type);
    void Hide();
    void Show() {}
    // Asks the ranking service for the world ranking of the player's completed levels and shows
    // it; a failure opens the "Message1" message.
    engine::Routine SetData();
    void ShowWorldRank(const std::vector<RankInfos>& rows);
    void CreatNoDataPop();

    bool IsShown() const { return _isShow; }

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    bool _isShow = false;
};

}  // namespace Sticker
