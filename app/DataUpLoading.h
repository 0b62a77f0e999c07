#pragma once
// The why of a currency change. Code about to grant or spend sets Source, Action and EventType,
// makes the grant or spend, and clears them again right after it. A currency operation that changes
// a balance while a source and an action are set reports the flow to the analytics reporter; grants
// and spends made without them are not reported.
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/DataAnalytics.h"

namespace Sticker {

class DataUpLoading {
public:
    using ConsumeOutputEventType = TiravoSDK::DataAnalytics::ConsumeOutputEventType;

    // Where the change happened.
    enum class ConsumeOutputSource {
        none = 0, sign_in, game_giftbox, game_giftblimp, game_panel, store, home_panel, premium_chest, gameover,
        welcomegift_panel, free_giftprize, energy_panel, noad_card, month_card, timeout_panel, welfare_panel
    };
    // How it changed.
    enum class ConsumeOutputAction {
        none = 0, video_get, get, key_get, purchase, cost, daily_get, daily_timeout, share, invite, subscribe, gamecircle
    };
    // What changed.
    enum class ConsumeOutputAeestType { none = 0, prop_key, prop_magnifier, prop_compass, prop_addtime, prop_noAd, prop_energy };

    // Member names, as the server receives them.
    static std::string_view Name(ConsumeOutputSource source);
    static std::string_view Name(ConsumeOutputAction action);
    static std::string_view Name(ConsumeOutputAeestType goods);

    // The context of this run, made on first use.
    static DataUpLoading& GetInstance();

    ConsumeOutputSource Source = ConsumeOutputSource::none;
    ConsumeOutputAction Action = ConsumeOutputAction::none;
    ConsumeOutputEventType EventType = ConsumeOutputEventType::None;

    void ClearEvent();
    // Sets all three at once (a caller then grants or spends, then clears).
    void SetEvent(ConsumeOutputSource source, ConsumeOutputAction action, ConsumeOutputEventType type);
    // A source and an action are set, so a currency change reports.
    bool IsSet() const;

    // Reports one flow: `changeNum` of `good` changed, `mutiplNum` is held afterwards.
    void ConsumeOutputEvent(ConsumeOutputAeestType good, std::int32_t changeNum, std::int32_t mutiplNum, std::int32_t lastLevel,
                            const std::string& lastMode, ConsumeOutputSource source, ConsumeOutputEventType type,
                            ConsumeOutputAction action);
    // What a currency operation does after a change: when the context is set, a flow under it with
    // the profile's last level and mode. The context itself stays as it is.
    void ReportChange(ConsumeOutputAeestType good, std::int32_t changeNum, std::int32_t balance);
};

}  // namespace Sticker
