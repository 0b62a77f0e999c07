/*
 * Holds the player's progress, energy, daily flags, month card and invite tiers in memory, with a
 * text copy in the SDK's store. InitData loads the stored copy through Filled, ReadInt and
 * ReadBool; from then on the getters answer from the fields, while the setters change the field
 * first and the store after it. A value set before InitData is not lost, because InitData reads it
 * back from the store. NewDay works through the same setters and resets, and finishes by checking
 * whether the month card has run out.
 */
#include "app/Glimmerfold_UserProfile.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/DataUpLoading.h"
#include "app/Events.h"
#include "app/Tuning.h"
#include "app/UserData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Prefs.h"
#include "foundation/framework/Utility.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQSDKManager.h"

namespace Sticker {

using engine::NumberText;
using TiravoFramework::Utility;
using TiravoSDK::StoragerManager;
using TiravoSDK::TimeText;
using Source = DataUpLoading::ConsumeOutputSource;
using Action = DataUpLoading::ConsumeOutputAction;
using EventType = DataUpLoading::ConsumeOutputEventType;

namespace {

void Unreadable(const char* name, const std::string& text, const char* consequence) {
    engine::Log::Error("Glimmerfold_UserProfile: the stored \"" + Glimmerfold_UserProfile::OtherUserKey + name + "\" value \"" +
                       text + "\" is unreadable; " + consequence);
}

}  // namespace

Glimmerfold_UserProfile& Glimmerfold_UserProfile::GetInstance() {
    return engine::Engine::Current().RunLocal<Glimmerfold_UserProfile>();
}

// The month-card time is taken from the device's clock rather than from NowTimeDateTime, so making
// the profile does not call on TQSDKManager.
Glimmerfold_UserProfile::Glimmerfold_UserProfile()
    : _nowEnergyTime(std::chrono::local_days{std::chrono::year{1} / 1 / 1}.time_since_epoch()),
      _monthCardBuyTime(DateTimeText(TimeText::LocalNow())) {}

// ---- stored forms

std::string Glimmerfold_UserProfile::DateTimeText(Local time) { return TimeText::DateTime(time); }

std::string Glimmerfold_UserProfile::DateText(Local time) { return TimeText::Date(time); }

// Tries the long form first and falls back to the date alone, which reads as midnight because the
// hour, minute and second stay 0.
std::optional<Glimmerfold_UserProfile::Local> Glimmerfold_UserProfile::ParseTime(std::string_view text) {
    using namespace std::chrono;
    // sscanf needs a terminated text, which a string_view does not promise.
    const std::string s(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
    const bool dateTime = std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &sec, &used) == 6;
    if (!dateTime && !(std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &used) == 3)) return std::nullopt;
    // The whole text has to be used up. A date with one stray character after it still scans as
    // three fields, but %n reports 10 of 11 characters and the result is none. The same test
    // rejects a time without its seconds, where the second scan also stops after the date.
    if (static_cast<std::size_t>(used) != s.size() || h > 23 || mi > 59 || sec > 59 || h < 0 || mi < 0 || sec < 0)
        return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // The scan accepts any digits, so dates that do not exist, such as February 30, are caught
    // here.
    if (!date.ok()) return std::nullopt;
    return Local(local_days{date}.time_since_epoch() + hours{h} + minutes{mi} + seconds{sec});
}

// ---- storage

void Glimmerfold_UserProfile::SetOtherLocalStorage(const std::string& name, const std::string& value) {
    StoragerManager::Instance().SetString(OtherUserKey + name, value, false);
    engine::Prefs::Current().Save();
}

std::string Glimmerfold_UserProfile::GetOtherLocalStorage(const std::string& name) const {
    return StoragerManager::Instance().GetString(OtherUserKey + name, "", false);
}

void Glimmerfold_UserProfile::DeleteOtherLocalStorage(const std::string& name) {
    StoragerManager::Instance().DeleteKey(OtherUserKey + name, false);
}

void Glimmerfold_UserProfile::StoreInt(const char* name, int value) { SetOtherLocalStorage(name, NumberText::FromInt(value)); }

void Glimmerfold_UserProfile::StoreBool(const char* name, bool value) { SetOtherLocalStorage(name, NumberText::FromBool(value)); }

// An empty text counts as absent, since GetOtherLocalStorage returns the same for both. Once
// written, the default stays in the store: changing a fallback later has no effect on a player who
// already has the key.
std::string Glimmerfold_UserProfile::Filled(const char* name, const std::string& fallback) {
    if (GetOtherLocalStorage(name).empty()) SetOtherLocalStorage(name, fallback);
    return GetOtherLocalStorage(name);
}

// The two spare values serve different cases: fallback is written and used when the key is absent,
// current is returned when the text does not parse. For the energy, an absent key gives Tuning's
// maximum, while unreadable text leaves the field as it was, 5 on a fresh profile.
int Glimmerfold_UserProfile::ReadInt(const char* name, int fallback, int current) {
    const std::string text = Filled(name, NumberText::FromInt(fallback));
    try {
        return NumberText::ParseInt(text);
    } catch (const engine::FormatError&) {
        Unreadable(name, text, "the default is used");
        return current;
    }
}

// The comparison is exact, so any other text reads as false, a lower-case "true" included.
bool Glimmerfold_UserProfile::ReadBool(const char* name, bool fallback) {
    return Filled(name, NumberText::FromBool(fallback)) == "True";
}

// ---- start and clock

void Glimmerfold_UserProfile::InitData() {
    Utility::Debug::Log("---------初始化 新加数据-------");
    // The fields are assigned directly instead of through their setters, so loading raises neither
    // ENERGYUPDATE nor REDFORSHOP and reports no energy change. Only absent keys are written.
    _lastEnterGameTime = Filled(lastEnterGameTimeName, DateTimeText(NowTimeDateTime()));
    _nowVideoKeyCount = ReadInt(nowVideoKeyCountName, 0, _nowVideoKeyCount);
    _lastGameLevelModeString = Filled(LastGameLevelModeName, "normal");
    _lastGameLevelIndex = ReadInt(LastGameLevelIndexName, 1, _lastGameLevelIndex);
    _nowEnergyNum = ReadInt(nowEnergyNumName, Tuning::GetInstance().EneryMaxNum, _nowEnergyNum);
    _shopDailyKeyCanGet = ReadBool(shopDailyKeyCanGetName, true);
    _monthCardState = ReadBool(monthCardStateName, false);
    _monthCardCanGetDailyRewardState = ReadBool(monthCardDailyRewardStateName, true);
    _monthCardBuyTime = Filled(monthCardBuyTimeName, DateTimeText(TimeText::LocalNow()));
    _noAdCardGetState = ReadBool(noAdCardGetStateName, false);
    _welfareInviteCount = ReadInt(WelfareInviteCountName, 0, _welfareInviteCount);
    _welfareInviteFirstState = ReadInt(WelfareInviteFirstStateName, 0, _welfareInviteFirstState);
    _welfareInviteSecondState = ReadInt(WelfareInviteSecondStateName, 0, _welfareInviteSecondState);
    _welfareInviteThirdState = ReadInt(WelfareInviteThirdStateName, 0, _welfareInviteThirdState);
    _welfareCanDailyShareState = ReadBool(WelfareCanDailyShareName, true);
    _welfareCanSubscribeState = ReadBool(WelfareCanSubscribeName, true);
    _welfareCanGameCircleState = ReadBool(WelfareCanGameCircleName, true);
}

Glimmerfold_UserProfile::Local Glimmerfold_UserProfile::NowTimeDateTime() const { return TiravoSDK::TQSDKManager::Instance().Now(); }

std::optional<Glimmerfold_UserProfile::Local> Glimmerfold_UserProfile::LastEnterGameTime() const {
    return ParseTime(_lastEnterGameTime);
}

void Glimmerfold_UserProfile::SetLastEnterGameTime(Local time) {
    _lastEnterGameTime = DateTimeText(time);
    SetOtherLocalStorage(lastEnterGameTimeName, _lastEnterGameTime);
}

// Does not look at the date itself: each call carries out the full reset, so the caller must
// already have found that the day has changed.
void Glimmerfold_UserProfile::NewDay() {
    SetLastEnterGameTime(NowTimeDateTime());
    ClearNowVideoKeyCount();
    ClearShopDailyKeyCanGet();
    ClearMonthCardDailyRewardState();
    ClearNowEnergyNum();
    ClearWelfareCanDailyShare();
    if (_noAdCardGetState) {
        // Today's month-card no-ad cards that were not spent expire.
        DataUpLoading& flow = DataUpLoading::GetInstance();
        // The context has to be in place before ConsumeNoAds and gone after it, so that only this
        // expiry is booked as a daily timeout. The energy refill above is reported before it is
        // set.
        flow.SetEvent(Source::noad_card, Action::daily_timeout, EventType::cost);
        UserData::ConsumeNoAds(Tuning::GetInstance().NoAdCardMonthDailyGet, false, true);
        flow.ClearEvent();
        // Cleared only after the cards are consumed, because this flag is what marks them as
        // taken; with it down, another NewDay does not consume them again.
        ClearNoAdCardGetState();
    }
    // Without an active card there is nothing to end, and a buy time emptied by
    // ClearMonthCardBuyTime would only make the check log an unreadable text.
    if (_monthCardState) IsOverMonthCard();
}

// ---- properties

void Glimmerfold_UserProfile::SetNowVideoKeyCount(int count) {
    _nowVideoKeyCount = count;
    StoreInt(nowVideoKeyCountName, count);
}

void Glimmerfold_UserProfile::SetLastGameLevelMode(const std::string& mode) {
    _lastGameLevelModeString = mode;
    SetOtherLocalStorage(LastGameLevelModeName, mode);
}

void Glimmerfold_UserProfile::SetLastGameLevelIndex(int level) {
    _lastGameLevelIndex = level;
    StoreInt(LastGameLevelIndexName, level);
}

// The event compares the value asked for, not the clamped one, with the old energy. With a maximum
// of 5 and 3 in hand, asking for 7 stores 5, raises ENERGYUPDATE with true and reports 7 together
// with 5; asking for -1 stores 0 and raises it with false.
void Glimmerfold_UserProfile::SetNowEnergyNum(int value) {
    const int old = _nowEnergyNum;
    _nowEnergyNum = std::clamp(value, 0, Tuning::GetInstance().EneryMaxNum);
    StoreInt(nowEnergyNumName, _nowEnergyNum);
    Events::ENERGYUPDATE().Invoke(value >= old);
    // The change reported is the value asked for; the server's figures count on it.
    DataUpLoading::GetInstance().ReportChange(DataUpLoading::ConsumeOutputAeestType::prop_energy, value, _nowEnergyNum);
}

void Glimmerfold_UserProfile::SetShopDailyKeyCanGet(bool on) {
    _shopDailyKeyCanGet = on;
    StoreBool(shopDailyKeyCanGetName, on);
    // Raised last, so a listener that asks for ShopDailyKeyCanGet gets the new value.
    Events::REDFORSHOP().Invoke();
}

void Glimmerfold_UserProfile::SetMonthCardState(bool on) {
    _monthCardState = on;
    StoreBool(monthCardStateName, on);
}

void Glimmerfold_UserProfile::SetMonthCardCanGetDailyRewardState(bool on) {
    _monthCardCanGetDailyRewardState = on;
    StoreBool(monthCardDailyRewardStateName, on);
    Events::REDFORSHOP().Invoke();
}

std::string Glimmerfold_UserProfile::MonthCardBuyTime() const {
    return _monthCardBuyTime.empty() ? DateTimeText(TimeText::LocalNow()) : _monthCardBuyTime;
}

void Glimmerfold_UserProfile::SetMonthCardBuyTime(const std::string& date) {
    _monthCardBuyTime = date;
    SetOtherLocalStorage(monthCardBuyTimeName, date);
}

void Glimmerfold_UserProfile::SetNoAdCardGetState(bool on) {
    _noAdCardGetState = on;
    StoreBool(noAdCardGetStateName, on);
}

// Changes the count alone. The tier states follow only when ReflashInviteState runs afterwards.
void Glimmerfold_UserProfile::SetInviteCount(int count) {
    _welfareInviteCount = count;
    StoreInt(WelfareInviteCountName, count);
}

// Takes the state as given. The 2 of a claimed tier has to come from the caller, since
// ReflashInviteState writes only 0 and 1.
void Glimmerfold_UserProfile::SetInviteFirstState(int state) {
    _welfareInviteFirstState = state;
    StoreInt(WelfareInviteFirstStateName, state);
}

void Glimmerfold_UserProfile::SetInviteSecondState(int state) {
    _welfareInviteSecondState = state;
    StoreInt(WelfareInviteSecondStateName, state);
}

void Glimmerfold_UserProfile::SetInviteThirdState(int state) {
    _welfareInviteThirdState = state;
    StoreInt(WelfareInviteThirdStateName, state);
}

void Glimmerfold_UserProfile::SetCanDailyShare(bool on) {
    _welfareCanDailyShareState = on;
    StoreBool(WelfareCanDailyShareName, on);
}

void Glimmerfold_UserProfile::SetCanSubscribe(bool on) {
    _welfareCanSubscribeState = on;
    StoreBool(WelfareCanSubscribeName, on);
}

void Glimmerfold_UserProfile::SetCanGameCircle(bool on) {
    _welfareCanGameCircleState = on;
    StoreBool(WelfareCanGameCircleName, on);
}

// ---- resets (the day change stores its flags without raising REDFORSHOP)

void Glimmerfold_UserProfile::ClearNowVideoKeyCount() { SetNowVideoKeyCount(0); }

void Glimmerfold_UserProfile::ClearShopDailyKeyCanGet() {
    _shopDailyKeyCanGet = true;
    StoreBool(shopDailyKeyCanGetName, true);
}

void Glimmerfold_UserProfile::ClearMonthCardDailyRewardState() {
    _monthCardCanGetDailyRewardState = true;
    StoreBool(monthCardDailyRewardStateName, true);
}

void Glimmerfold_UserProfile::ClearNowEnergyNum() {
    // The value asked for is never below the present energy, so ENERGYUPDATE carries true even if
    // the setter's clamp lowers the figure: with 8 in hand and a maximum of 5, it asks for 8 and
    // stores 5.
    SetNowEnergyNum(std::max(_nowEnergyNum, Tuning::GetInstance().EneryMaxNum));
}

void Glimmerfold_UserProfile::ClearWelfareCanDailyShare() { SetCanDailyShare(true); }
void Glimmerfold_UserProfile::ClearNoAdCardGetState() { SetNoAdCardGetState(false); }
void Glimmerfold_UserProfile::ClearMonthCardState() { SetMonthCardState(false); }
// While the text is empty MonthCardBuyTime answers with the present time, and the next InitData
// stores the time of that moment in its place.
void Glimmerfold_UserProfile::ClearMonthCardBuyTime() { SetMonthCardBuyTime(""); }
void Glimmerfold_UserProfile::ClearLastGameLevelMode() { SetLastGameLevelMode("normal"); }
void Glimmerfold_UserProfile::ClearLastGameLevelIndex() { SetLastGameLevelIndex(1); }

// Goes straight to the setters, so claimed tiers fall back to 0 as well, which ReflashInviteState
// would not do.
void Glimmerfold_UserProfile::ClearWelfareInvite() {
    SetInviteFirstState(0);
    SetInviteSecondState(0);
    SetInviteThirdState(0);
}

void Glimmerfold_UserProfile::ClearWelfareCanSubscirbe() { SetCanSubscribe(true); }
void Glimmerfold_UserProfile::ClearWelfareCanGameCircle() { SetCanGameCircle(true); }

// ---- invites and month card

void Glimmerfold_UserProfile::ReflashInviteState() {
    // Setter, state and threshold of a tier share one index, so the three lists must keep the same
    // order.
    const std::array<void (Glimmerfold_UserProfile::*)(int), 3> setters{
        &Glimmerfold_UserProfile::SetInviteFirstState, &Glimmerfold_UserProfile::SetInviteSecondState,
        &Glimmerfold_UserProfile::SetInviteThirdState};
    const std::array<int, 3> states{_welfareInviteFirstState, _welfareInviteSecondState, _welfareInviteThirdState};
    const std::vector<int>& thresholds = Tuning::GetInstance().WelfareInviteNum;
    // Tiers up to the first threshold above the count are claimable, the rest not yet.
    bool reached = true;
    // With fewer thresholds than tiers, the tiers left over keep their state.
    for (std::size_t i = 0; i < setters.size() && i < thresholds.size(); ++i) {
        // The result carries over from tier to tier, so no tier opens before the ones below it.
        // With thresholds 1, 3, 5 a count of 3 gives 1, 1, 0; with 5, 3, 8 a count of 4 gives 0,
        // 0, 0, although the second threshold is met.
        reached = reached && _welfareInviteCount >= thresholds[i];
        // A claimed tier stays claimed, whatever the count says now: it was paid out once.
        if (states[i] != 2) (this->*setters[i])(reached ? 1 : 0);
    }
}

int Glimmerfold_UserProfile::TotalInviteState() const {
    const std::array<int, 3> states{_welfareInviteFirstState, _welfareInviteSecondState, _welfareInviteThirdState};
    // Claimable wins over claimed: states 2, 1, 0 give 1. States 2, 2, 0 give 0, because one tier
    // is still out of reach.
    if (std::ranges::count(states, 1) > 0) return 1;
    if (std::ranges::count(states, 2) == 3) return 2;
    return 0;
}

void Glimmerfold_UserProfile::IsOverMonthCard() {
    const std::optional<Local> end = ParseTime(_monthCardBuyTime);
    if (!end) {
        Unreadable(monthCardBuyTimeName, _monthCardBuyTime, "the month card is left as it is");
        return;
    }
    // Measured by the server-corrected clock. The end moment itself already counts as over, and an
    // end stored as a date alone means the first second of that day.
    if (NowTimeDateTime() - *end >= Local::duration::zero()) SetMonthCardState(false);
}

}  // namespace Sticker
