/*
 * Runs the world ranking panel from two shared events and fills it from the ranking service. The
 * events carry a ranking's name, and names other than the world's are ignored. SetData starts the
 * request; its answer arrives in a callback that passes the rows to ShowWorldRank and fills the
 * player's own row, or opens a message on failure. The _isShow flag makes a repeated show or hide
 * event do nothing.
 */
#include "menus/RankInWorld.h"

#include "engine/Resources.h"

#include "app/Events.h"
#include "app/Tuning.h"
#include "app/UserData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/kvt/KvtController.h"
#include "sdk/TQ.h"

namespace Sticker {
namespace {
bool IsWorld(const std::string& type) { return type == Tuning::RankName(Tuning::RANK::WORLD); }
}  // namespace

void RankInWorld::OnCreated() {
    // The second argument is the owner key that lets OnRemoved take out both handlers with
    // RemoveAll(this); without that, the events would call into a dead panel.
    Events::SHOWDATARANK().Add([this](const std::string& type) { ShowRank(type); }, this);
    Events::HIDEDATARANK().Add([this](const std::string& type) { HideRank(type); }, this);
    gameObject().SetActive(false);
}

void RankInWorld::OnRemoved() {
    Events::SHOWDATARANK().RemoveAll(this);
    Events::HIDEDATARANK().RemoveAll(this);
    TiravoSDK::TQ::Rank().ClearCache();
}

void RankInWorld::ShowRank(const std::string& type) {
    if (!IsWorld(type) || _isShow) return;
    engine::Log::Info("show World Rank");
    _isShow = true;
}

void RankInWorld::HideRank(const std::string& type) {
    // Only a hide that follows a show gets through, so a hide event while _isShow is false leaves
    // the object's active state alone.
    if (!IsWorld(type) || !_isShow) return;
    engine::Log::Info("hide World Rank");
    _isShow = false;
    Hide();
}

void RankInWorld::Hide() {
    gameObject().SetActive(false);
    engine::Log::Info("Hide RankInWord");
}

engine::Routine RankInWorld::SetData() {
    // The answer may come after the panel is gone.
    engine::Ref<RankInWorld> self(this);
    TiravoSDK::TQ::Rank().GetRank(
        Tuning::GetInstance().RankWorldServerId, UserData::GetAllComplete(),
        [self](const TiravoSDK::RankManager::RankData& ranking) {
            RankInWorld* panel = self.Get();
            if (!panel) return;
            panel->ShowWorldRank(ranking.rankList);
            panel->isGetFromWeb = false;
            if (RankWorldItem* mine = panel->_myRankInfo.Get()) {
                mine->gameObject().SetActive(true);
                mine->SetDataMySelf(&ranking.userInfo, 0);
            }
        },
        [self](const std::string&) {
            RankInWorld* panel = self.Get();
            if (!panel) return;
            panel->isGetFromWeb = false;
            panel->CreatNoDataPop();
            engine::Log::Info("SetData:GetRankData Fail");
        });
    // Waits one frame, not for the answer: the routine can end before either handler has run.
    co_await engine::NextFrame();
}

void RankInWorld::ShowWorldRank(const std::vector<RankInfos>& rows) {
    // The panel keeps its own copy, since the callback only lends the rows by reference.
    _tableViewData = rows;
    if (TiravoFramework::TableView* list = _tableView.Get()) list->SetData(_tableViewData);
}

void RankInWorld::CreatNoDataPop() {
    if (Kvt::KvtController* game = Kvt::KvtController::Instance())
        game->ShowNoDataPop(TiravoFramework::LanguageManager::Instance().GetText("Message1"), {}, {});
}

void RankInWorld::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("_tableView", _tableView);
    fields.ReadRef("_myRankInfo", _myRankInfo);
}

}  // namespace Sticker
