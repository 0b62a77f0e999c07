#pragma once
// The level countdown. Glimmerfold_GameTime holds the level-time table (fetched from the data
// server, the shipped copy when that fails, fetched again at the next level start after a
// failure); GameTime, an object of the level scene, takes the level's row (or the time left when
// the player last went home from the pause popup) and counts down once a second of game time
// between STARTGAMETIME(true) and STARTGAMETIME(false), announcing the time, the tips, the last
// ten seconds and the time-out through the events hub.
//
// The remaining time never goes below 0, and the countdown does not run while the fail popup is
// open (a failed revive video resumes the level but must not run the clock on).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "foundation/framework/ConfigReader.h"

namespace Sticker {

class LevelMode;

// One row of the level-time table; the members are named like its columns.
struct GameTimeData {
    std::int32_t levelIndex = 0;
    std::string levelMode;
    std::int32_t levelTime = 0;
    std::int32_t tipTime = 0;  // read by nothing

    static std::vector<TiravoFramework::CsvField<GameTimeData>> CsvFields();
};

class Glimmerfold_GameTime {
public:
    using Answer = std::function<void(const GameTimeData&)>;

    static inline const std::string _dataPath = "levelTime";
    static constexpr const char* kShippedFolder = "data/datacsv/";
    static constexpr int kTries = 3;
    static constexpr int kTimeoutSeconds = 10;

    // The table of this run, made on first use.
    static Glimmerfold_GameTime& GetInstance();

    // The data server's address of a configuration table.
    static std::string WebConfigUrl(const std::string& name);

    // Answers with the level's row (a row of 0 s when the table has none), fetching the table first
    // unless the last fetch came from the server. The answer may come in a later frame.
    void LoadTime(const LevelMode& mode, std::int64_t level, Answer succ);
    // The rows of the last load, by mode id, in file order.
    const std::map<std::string, std::vector<GameTimeData>>& Table() const { return _timeDataDic; }
    bool IsLoadSucc() const { return _isLoadSucc; }

    Glimmerfold_GameTime() = default;
    Glimmerfold_GameTime(const Glimmerfold_GameTime&) = delete;
    Glimmerfold_GameTime& operator=(const Glimmerfold_GameTime&) = delete;

private:
    // The fetched text, or the shipped table when the fetch fails or its text has no readable rows.
    void LoadWebConfig(const std::string& name, std::function<void(const std::vector<GameTimeData>&)> cb);
    void TransformToDic();
    GameTimeData GetTime(const LevelMode& mode, std::int64_t level) const;

    std::vector<GameTimeData> _timeDataList;
    std::map<std::string, std::vector<GameTimeData>> _timeDataDic;
    bool _isLoadSucc = false;
};

class GameTime : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.GameTime";
    static void RegisterTypes();

    // The live countdown of the level scene, or null.
    static GameTime* Instance();

    bool IsGetTime() const { return _isGetTime; }
    bool IsRunning() const { return _isStartCoolDown; }
    int CurrentGameTime() const { return _CurrentGameTime; }
    const GameTimeData& CurrentGameTimeData() const { return _CurrentGameTimeData; }

    // Handlers of ADDGAMETIME, STARTGAMETIME and GAMEOVER.
    void AddGameTime(int seconds);
    void SwitchCoolDown(bool run);
    void GameOver(bool isWin, bool bDeath);

    bool IsTipTime() const;
    bool IsOverTipTime() const;
    bool IsOverTipTimeMax() const;

    void OnCreated() override;
    void OnFrame() override;
    void OnRemoved() override;

private:
    void SetTime(const GameTimeData& row);
    void Tick();

    const LevelMode* _CurrentLevelMode = nullptr;
    std::int64_t _CurrentLevel = 0;
    bool _isGetTime = false;
    bool _isStartCoolDown = false;
    int _CurrentGameTime = 0;
    GameTimeData _CurrentGameTimeData;
    float _nowTimeDelita = 0;
    bool subscribed_ = false;
};

}  // namespace Sticker
