#pragma once
// The game layer's profile: the last level played, the energy, the daily flags of the shop, the
// month card and the welfare panel, and the invite tiers. Every field is written through, as text,
// to the stored settings under "Glimmerfold_" + its key name by way of the SDK's store (so the cloud
// archive gets it too), and the settings are flushed after each write. InitData fills the profile
// once the SDK has started; NewDay (run by CalculateTime) resets the daily flags.
//
// Stored forms: integers as decimal text, flags as "True"/"False" (true only for exactly "True"),
// times as "yyyy-MM-dd HH:mm:ss" and dates as "yyyy-MM-dd", local time, whatever the device's
// locale, so a cloud archive reads back on any device. A stored text that does not read as its
// form is logged and the field keeps its default; the stored text is left as it is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/TimeText.h"

namespace Sticker {

class Glimmerfold_UserProfile {
public:
    using Local = TiravoSDK::TimeText::Local;

    static inline const std::string OtherUserKey = "Glimmerfold_";

    // Key names; the stored key is OtherUserKey + the name.
    static constexpr const char* lastEnterGameTimeName = "lastEnterGameTimeName";
    static constexpr const char* nowVideoKeyCountName = "nowVideoKeyCountName";
    static constexpr const char* LastGameLevelModeName = "LastGameLevelModeName";
    static constexpr const char* LastGameLevelIndexName = "LastGameLevelIndexName";
    static constexpr const char* nowEnergyNumName = "nowEnergyNumName";
    static constexpr const char* shopDailyKeyCanGetName = "shopDailyKeyCanGetName";
    static constexpr const char* monthCardStateName = "monthCardStateName";
    static constexpr const char* monthCardDailyRewardStateName = "monthCardDailyRewardStateName";
    static constexpr const char* monthCardBuyTimeName = "monthCardBuyTimeName";
    static constexpr const char* noAdCardGetStateName = "noAdCardGetStateName";
    static constexpr const char* WelfareInviteCountName = "WelfareInviteCountName";
    static constexpr const char* WelfareInviteFirstStateName = "WelfareInviteFirstStateName";
    static constexpr const char* WelfareInviteSecondStateName = "WelfareInviteSecondStateName";
    static constexpr const char* WelfareInviteThirdStateName = "WelfareInviteThirdStateName";
    static constexpr const char* WelfareCanDailyShareName = "WelfareCanDailyShareName";
    static constexpr const char* WelfareCanSubscribeName = "WelfareCanSubscribeName";
    static constexpr const char* WelfareCanGameCircleName = "WelfareCanGameCircleName";

    // The profile of this run, made on first use with the construction defaults.
    static Glimmerfold_UserProfile& GetInstance();

    // Made by GetInstance() only (public for the engine's per-run store).
    Glimmerfold_UserProfile();
    Glimmerfold_UserProfile(const Glimmerfold_UserProfile&) = delete;
    Glimmerfold_UserProfile& operator=(const Glimmerfold_UserProfile&) = delete;

    // The stored forms of times and dates, and their reading (either form; none when neither fits).
    static std::string DateTimeText(Local time);
    static std::string DateText(Local time);
    static std::optional<Local> ParseTime(std::string_view text);

    void SetOtherLocalStorage(const std::string& name, const std::string& value);
    std::string GetOtherLocalStorage(const std::string& name) const;
    void DeleteOtherLocalStorage(const std::string& name);

    // Writes the default of every absent key, then reads every key.
    void InitData();
    // Filled by InitData (the last-enter time is set).
    bool IsFilled() const { return !_lastEnterGameTime.empty(); }
    // The server-corrected local time.
    Local NowTimeDateTime() const;
    // The stored last-enter time; none while it is empty or unreadable.
    std::optional<Local> LastEnterGameTime() const;
    void SetLastEnterGameTime(Local time);
    // The day-change reset.
    void NewDay();

    int NowVideoKeyCount() const { return _nowVideoKeyCount; }
    void SetNowVideoKeyCount(int count);
    const std::string& LastGameLevelMode() const { return _lastGameLevelModeString; }
    void SetLastGameLevelMode(const std::string& mode);
    int LastGameLevelIndex() const { return _lastGameLevelIndex; }
    void SetLastGameLevelIndex(int level);
    int NowEnergyNum() const { return _nowEnergyNum; }
    // Clamps to 0..Tuning::EneryMaxNum, stores, raises Events::ENERGYUPDATE (false when the value
    // asked for is below the old energy) and reports the flow under the currency-flow context.
    void SetNowEnergyNum(int value);
    Local EnergyTime() const { return _nowEnergyTime; }
    bool ShopDailyKeyCanGet() const { return _shopDailyKeyCanGet; }
    void SetShopDailyKeyCanGet(bool on);  // then raises Events::REDFORSHOP
    bool MonthCardState() const { return _monthCardState; }
    void SetMonthCardState(bool on);
    bool MonthCardCanGetDailyRewardState() const { return _monthCardCanGetDailyRewardState; }
    void SetMonthCardCanGetDailyRewardState(bool on);  // then raises Events::REDFORSHOP
    // The date on which the month card ends; the device's now (not stored) while none is set.
    std::string MonthCardBuyTime() const;
    void SetMonthCardBuyTime(const std::string& date);
    bool NoAdCardGetState() const { return _noAdCardGetState; }
    void SetNoAdCardGetState(bool on);
    int InviteCount() const { return _welfareInviteCount; }
    void SetInviteCount(int count);
    // Tier states: 0 below the threshold, 1 claimable, 2 claimed.
    int InviteFirstState() const { return _welfareInviteFirstState; }
    void SetInviteFirstState(int state);
    int InviteSecondState() const { return _welfareInviteSecondState; }
    void SetInviteSecondState(int state);
    int InviteThirdState() const { return _welfareInviteThirdState; }
    void SetInviteThirdState(int state);
    bool CanDailyShare() const { return _welfareCanDailyShareState; }
    void SetCanDailyShare(bool on);
    bool CanSubscribe() const { return _welfareCanSubscribeState; }
    void SetCanSubscribe(bool on);
    bool CanGameCircle() const { return _welfareCanGameCircleState; }
    void SetCanGameCircle(bool on);

    void ClearNowVideoKeyCount();
    void ClearShopDailyKeyCanGet();
    void ClearMonthCardDailyRewardState();
    // The energy back up to at least Tuning::EneryMaxNum, through the energy setter.
    void ClearNowEnergyNum();
    void ClearWelfareCanDailyShare();
    void ClearNoAdCardGetState();
    void ClearMonthCardState();
    void ClearMonthCardBuyTime();
    void ClearLastGameLevelMode();
    void ClearLastGameLevelIndex();
    void ClearWelfareInvite();
    void ClearWelfareCanSubscirbe();
    void ClearWelfareCanGameCircle();

    // Recomputes the tier states from the invite count; a claimed tier stays claimed.
    void ReflashInviteState();
    // 1 when any tier is claimable; else 2 when all are claimed; else 0.
    int TotalInviteState() const;
    // Ends the month card once its end date has come.
    void IsOverMonthCard();

private:
    void StoreInt(const char* name, int value);
    void StoreBool(const char* name, bool value);
    // The stored text, after writing `fallback` when the key is empty.
    std::string Filled(const char* name, const std::string& fallback);
    int ReadInt(const char* name, int fallback, int current);
    bool ReadBool(const char* name, bool fallback);

    std::string _lastEnterGameTime;
    int _nowVideoKeyCount = 0;
    std::string _lastGameLevelModeString = "normal";
    int _lastGameLevelIndex = 1;
    int _nowEnergyNum = 5;
    Local _nowEnergyTime;  // never stored: always the zero date
    bool _shopDailyKeyCanGet = true;
    bool _monthCardState = false;
    bool _monthCardCanGetDailyRewardState = true;
    std::string _monthCardBuyTime;
    bool _noAdCardGetState = false;
    int _welfareInviteCount = 0;
    int _welfareInviteFirstState = 0;
    int _welfareInviteSecondState = 0;
    int _welfareInviteThirdState = 0;
    bool _welfareCanDailyShareState = true;
    bool _welfareCanSubscribeState = true;
    bool _welfareCanGameCircleState = true;
};

}  // namespace Sticker
