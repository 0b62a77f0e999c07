#pragma once
// The game's fixed tuning numbers, and the run-time flags that the loading screen, the level and
// the menus share. One instance per run, made on first use; only the flags change.
#include <string>
#include <string_view>
#include <vector>

namespace Sticker {

class Tuning {
public:
    enum class RANK { FRIEND = 0, WORLD = 1 };
    // "FRIEND" or "WORLD", the texts the rank events carry.
    static std::string_view RankName(RANK rank);

    static Tuning& GetInstance();

    bool IsSendUserSucc = false;
    const int RankWorldServerId = 36;
    // False while a level loads; the level sets it once its set-up has finished.
    bool InitGameOver = false;
    // A menu preview of a level is showing.
    bool IsPreview = false;
    const int MaxDailyVideoKeyCount = 5;
    const int EneryMaxNum = 5;
    const int EnergyFillerSecs = 900;
    const int EnergyCostKey = 15;
    const int EnergyCostKeyAdd = 1;
    const int EnergyVideoAdd = 1;
    const int ClockAddTime = 300;
    const std::vector<int> TipTime{300, 180, 60, 20};
    const std::vector<std::string> TipTimeName{"5tips", "3tips", "1tips", "20tips"};
    const std::vector<float> TipTimeStayTime{2, 2, 2, 2};
    const std::vector<int> OverTipTime{240, 120};
    const int ShopDailyKeyCount = 10;
    const int NoAdCardMonthDailyGet = 5;
    const int GameTimeClockSoundTime = 10;
    const std::vector<int> WelfareInviteNum{1, 3, 5};

    // Made by the run; use GetInstance.
    Tuning() = default;
    Tuning(const Tuning&) = delete;
    Tuning& operator=(const Tuning&) = delete;
};

}  // namespace Sticker
