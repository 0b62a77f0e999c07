/*
 * Translates the hub's show, hide and tab events into data events that each name one ranking.
 * rankType remembers the choice, starts as world and survives Hide, so the next Show raises the
 * same ranking again. When a ranking is chosen or reopened, its show event goes out first and the
 * hide event for the other ranking second.
 */
#include "menus/RankUIController.h"

#include "engine/Resources.h"

#include "app/Events.h"
#include "app/Tuning.h"
#include "menus/RankInFriend.h"
#include "menus/RankInWorld.h"

namespace Sticker {
namespace {

std::string Name(Tuning::RANK rank) { return std::string(Tuning::RankName(rank)); }

void Raise(engine::Event<const std::string&>& event, const std::string& type) {
    if (event.Count() > 0) event(type);
}

}  // namespace

void RankUIController::OnCreated() {
    Events::SHOWRANK().Add([this] { Show(); }, this);
    Events::HIDERANK().Add([this] { Hide(); }, this);
    Events::SWITCHRANK().Add([this](const std::string& type) { SwitchRank(type); }, this);
    rankType = Name(Tuning::RANK::WORLD);
}

void RankUIController::OnRemoved() {
    Events::SHOWRANK().RemoveAll(this);
    Events::HIDERANK().RemoveAll(this);
    Events::SWITCHRANK().RemoveAll(this);
}

void RankUIController::Show() {
    const std::string world = Name(Tuning::RANK::WORLD), friends = Name(Tuning::RANK::FRIEND);
    Raise(Events::SHOWDATARANK(), rankType);
    Raise(Events::HIDEDATARANK(), rankType == friends ? world : friends);
}

void RankUIController::Hide() {
    // The panels' states are not tracked here, so both rankings get a hide event; rankType stays
    // as it was.
    Raise(Events::HIDEDATARANK(), Name(Tuning::RANK::WORLD));
    Raise(Events::HIDEDATARANK(), Name(Tuning::RANK::FRIEND));
}

void RankUIController::SwitchRank(const std::string& type) {
    if (type == rankType) return;
    // Only the friend tab's object name selects friends; other names, or an unset
    // friendRankButton, fall back to world.
    const bool toFriends = friendRankButton && type == friendRankButton->name();
    rankType = Name(toFriends ? Tuning::RANK::FRIEND : Tuning::RANK::WORLD);
    Raise(Events::SHOWDATARANK(), rankType);
    Raise(Events::HIDEDATARANK(), Name(toFriends ? Tuning::RANK::WORLD : Tuning::RANK::FRIEND));
}

void RankUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("friendRank", friendRank);
    fields.ReadRef("worldRank", worldRank);
    fields.ReadRef("friendRankButton", friendRankButton);
    fields.ReadRef("worldRankButton", worldRankButton);
}

}  // namespace Sticker
