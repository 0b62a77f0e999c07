/*
 * Turns changes of the player's goods into analytics records. A caller sets a context of source,
 * action and type, makes the change and clears the context; a change reported in between is joined
 * with the profile's last level and mode and sent. There is one context per run and it does not
 * nest: a second SetEvent replaces the first, and ClearEvent does not bring the first back.
 */
#include "app/DataUpLoading.h"

#include <array>

#include "app/Glimmerfold_UserProfile.h"
#include "engine/Engine.h"
#include "foundation/framework/Utility.h"

namespace Sticker {

using TiravoSDK::DataAnalytics;

namespace {

// Uses the enum's value as the index. With 7 names, value 6 gives the last one and value 7 an
// empty view; a negative value becomes a huge index and also gives an empty view.
template <std::size_t N, class E>
std::string_view NameIn(const std::array<std::string_view, N>& names, E value) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::string_view{};
}

}  // namespace

std::string_view DataUpLoading::Name(ConsumeOutputSource source) {
    // The order must follow the values of the enum. A name put in the middle would shift those
    // after it, and records would go out under the wrong source.
    static constexpr std::array<std::string_view, 16> names{
        "none",          "sign_in",          "game_giftbox",   "game_giftblimp", "game_panel",   "store",
        "home_panel",    "premium_chest",    "gameover",       "welcomegift_panel", "free_giftprize", "energy_panel",
        "noad_card",     "month_card",       "timeout_panel",  "welfare_panel"};
    return NameIn(names, source);
}

std::string_view DataUpLoading::Name(ConsumeOutputAction action) {
    static constexpr std::array<std::string_view, 12> names{"none",     "video_get", "get",           "key_get",
                                                            "purchase", "cost",      "daily_get",     "daily_timeout",
                                                            "share",    "invite",    "subscribe",     "gamecircle"};
    return NameIn(names, action);
}

std::string_view DataUpLoading::Name(ConsumeOutputAeestType goods) {
    static constexpr std::array<std::string_view, 7> names{"none",         "prop_key",  "prop_magnifier", "prop_compass",
                                                           "prop_addtime", "prop_noAd", "prop_energy"};
    return NameIn(names, goods);
}

DataUpLoading& DataUpLoading::GetInstance() { return engine::Engine::Current().RunLocal<DataUpLoading>(); }

void DataUpLoading::ClearEvent() { SetEvent(ConsumeOutputSource::none, ConsumeOutputAction::none, ConsumeOutputEventType::None); }

void DataUpLoading::SetEvent(ConsumeOutputSource source, ConsumeOutputAction action, ConsumeOutputEventType type) {
    Source = source;
    Action = action;
    EventType = type;
}

// The event type is not looked at: a source without an action, or an action without a source,
// counts as not set.
bool DataUpLoading::IsSet() const { return Source != ConsumeOutputSource::none && Action != ConsumeOutputAction::none; }

// Takes the whole context as arguments and does not check IsSet, so a direct call sends a record
// even when no context is set.
void DataUpLoading::ConsumeOutputEvent(ConsumeOutputAeestType good, std::int32_t changeNum, std::int32_t mutiplNum,
                                       std::int32_t lastLevel, const std::string& lastMode, ConsumeOutputSource source,
                                       ConsumeOutputEventType type, ConsumeOutputAction action) {
    TiravoFramework::Utility::Debug::Log("DataUpLoading.ConsumeOutputEvent:" + std::string(Name(good)) + "  source:" +
                                         std::string(Name(source)) + "  type:" + std::string(DataAnalytics::Name(type)));
    DataAnalytics::ConsumeOutput record;
    // A record carries one entry. For calls from ReportChange its last number is the balance
    // passed in there.
    record.content = std::vector<DataAnalytics::ConsumeOutputContent>{{std::string(Name(good)), changeNum, mutiplNum}};
    record.level = lastLevel;
    record.pattern = lastMode;
    record.action = std::string(Name(action));
    record.source = std::string(Name(source));
    record.eventType = type;
    DataAnalytics::Instance().ConsumeOutputEvent(std::move(record), type);
}

void DataUpLoading::ReportChange(ConsumeOutputAeestType good, std::int32_t changeNum, std::int32_t balance) {
    // A change made outside a SetEvent and ClearEvent pair is dropped here without a log.
    if (!IsSet()) return;
    const Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
    ConsumeOutputEvent(good, changeNum, balance, profile.LastGameLevelIndex(), profile.LastGameLevelMode(),
                       Source, EventType, Action);
}

}  // namespace Sticker
