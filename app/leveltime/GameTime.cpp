/*
 * Counts a level down second by second and finds the time it starts from. On creation the
 * countdown asks the table for the selected mode and level; the table comes from the data server
 * or, failing that, from the shipped copy, and is kept for the engine run. The answer sets the
 * clock but does not start it: STARTGAMETIME does that, and frames then add up to ticks. Displays,
 * warnings and the end of the level are reached through events alone, and other code changes the
 * time through ADDGAMETIME.
 */
#include "app/leveltime/GameTime.h"

#include <algorithm>
#include <climits>

#include "app/Events.h"
#include "app/GeneralManager.h"
#include "app/LevelMode.h"
#include "app/LevelSession.h"
#include "app/Tuning.h"
#include "app/UserData.h"
#include "app/leveltime/FailUIController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/kvt/Level.h"

namespace Sticker {

namespace {
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The byte order mark is three bytes in front of the text; left in, it would become part of the
// first name in the table.
std::string WithoutBom(std::string text) {
    if (std::string_view(text).substr(0, kBom.size()) == kBom) text.erase(0, kBom.size());
    return text;
}

// Rows of a table text; none when a line does not read (an empty list reads as none too).
std::vector<GameTimeData> Rows(const std::string& text) {
    auto rows = TiravoFramework::ConfigReader::Instance().ParseByAttribute<GameTimeData>(text);
    return rows ? std::move(*rows) : std::vector<GameTimeData>{};
}

// Takes a long long so that callers can add in the wider type and nothing overflows before the
// limit is applied: 100 - 300 gives -200 and is stored as 0.
int Clamped(long long seconds) { return static_cast<int>(std::clamp<long long>(seconds, 0, INT_MAX)); }

struct GameTimeRun {
    engine::Ref<GameTime> instance;
};
GameTimeRun& Run() { return engine::Engine::Current().RunLocal<GameTimeRun>(); }
}  // namespace

std::vector<TiravoFramework::CsvField<GameTimeData>> GameTimeData::CsvFields() {
    using F = TiravoFramework::CsvField<GameTimeData>;
    return {F::Of("levelIndex", &GameTimeData::levelIndex), F::Of("levelMode", &GameTimeData::levelMode),
            F::Of("levelTime", &GameTimeData::levelTime), F::Of("tipTime", &GameTimeData::tipTime)};
}

// ---- the table

Glimmerfold_GameTime& Glimmerfold_GameTime::GetInstance() { return engine::Engine::Current().RunLocal<Glimmerfold_GameTime>(); }

std::string Glimmerfold_GameTime::WebConfigUrl(const std::string& name) {
    // Falls back to folder number 2 when there is no GeneralManager, which makes the path end in
    // android2/Configs/ and the file name.
    const int csv = GeneralManager::Instance() ? GeneralManager::Instance()->AndroidOnlineCSV() : 2;
    return TiravoFramework::FrameworkConfig::DataUrl + TiravoFramework::FrameworkConfig::DataResourceFolder + "zorv/android" +
           std::to_string(csv) + "/Configs/" + name + ".csv";
}

void Glimmerfold_GameTime::LoadTime(const LevelMode& mode, std::int64_t level, Answer succ) {
    // Once a download has succeeded, the answer comes from memory and succ runs before LoadTime
    // returns; otherwise it may come much later. Callers must cope with both.
    if (_isLoadSucc) {
        succ(GetTime(mode, level));
        return;
    }
    // The callback keeps only this pointer, so the mode must outlive the request.
    const LevelMode* modePtr = &mode;
    LoadWebConfig(_dataPath, [this, modePtr, level, succ](const std::vector<GameTimeData>& rows) {
        _timeDataList = rows;
        TransformToDic();
        succ(GetTime(*modePtr, level));
    });
}

void Glimmerfold_GameTime::LoadWebConfig(const std::string& name, std::function<void(const std::vector<GameTimeData>&)> cb) {
    // The one fallback for three cases: no server address, a failed request, and a download
    // without readable rows. It leaves _isLoadSucc false, so the next LoadTime tries the server
    // again instead of settling for the shipped table.
    auto shipped = [this, name, cb](const std::string& why) {
        _isLoadSucc = false;
        engine::Log::Info("Server Load LevelTime.csv fail" + why);
        const std::string text = WithoutBom(TiravoFramework::ConfigReader::Instance().ReadJsonByResources(kShippedFolder + name));
        cb(Rows(text));
    };
    const std::string url = WebConfigUrl(name);
    if (TiravoFramework::FrameworkConfig::DataUrl.empty()) {
        shipped(": no data server");
        return;
    }
    TiravoFramework::HttpManager::Instance().Get(
        url,
        [this, cb, shipped](const std::string& text) {
            std::vector<GameTimeData> rows = Rows(WithoutBom(text));
            if (rows.empty()) {
                shipped(": the downloaded table has no readable rows");
                return;
            }
            _isLoadSucc = true;
            cb(rows);
        },
        [shipped](const std::string&) { shipped(""); }, std::nullopt, kTries, kTimeoutSeconds);
}

void Glimmerfold_GameTime::TransformToDic() {
    // Cleared first because a table can be loaded more than once, and its rows would otherwise
    // pile up.
    _timeDataDic.clear();
    for (const GameTimeData& row : _timeDataList) _timeDataDic[row.levelMode].push_back(row);
}

// With duplicate rows for a level the first in the file wins. An unknown mode or level yields a
// default GameTimeData, not an error.
GameTimeData Glimmerfold_GameTime::GetTime(const LevelMode& mode, std::int64_t level) const {
    auto rows = _timeDataDic.find(mode.id);
    if (rows != _timeDataDic.end())
        for (const GameTimeData& row : rows->second)
            if (row.levelIndex == level) return row;
    return GameTimeData{};
}

// ---- the countdown

void GameTime::RegisterTypes() { engine::TypeRegistry::Register<GameTime>(kTypeName); }

GameTime* GameTime::Instance() { return Run().instance.Get(); }

void GameTime::OnCreated() {
    // The newest copy takes over the registration, unlike EnergyTime, where the first one stays.
    Run().instance = this;
    Events::GAMEOVER().Add([this](bool isWin, bool bDeath) { GameOver(isWin, bDeath); }, this);
    Events::ADDGAMETIME().Add([this](int seconds) { AddGameTime(seconds); }, this);
    Events::STARTGAMETIME().Add([this](bool run) { SwitchCoolDown(run); }, this);
    subscribed_ = true;
    _isGetTime = false;
    _CurrentLevelMode = LevelMode::FindById(Kvt::Level::SelectedType());
    _CurrentLevel = Kvt::Level::GetSelected(Kvt::Level::SelectedType());
    // An unknown mode, the daily mode and preview run without a countdown, so the whole object is
    // removed. Passing this check also guarantees SetTime a mode it can dereference.
    if (!_CurrentLevelMode || _CurrentLevelMode == &LevelMode::Daily || Tuning::GetInstance().IsPreview) {
        engine::Destroy(gameObject());
        return;
    }
    // The level may be left before the download answers; the Ref then yields null and the row is
    // dropped.
    engine::Ref<GameTime> self(this);
    Glimmerfold_GameTime::GetInstance().LoadTime(*_CurrentLevelMode, _CurrentLevel, [self](const GameTimeData& row) {
        if (GameTime* time = self.Get()) time->SetTime(row);
    });
}

void GameTime::SetTime(const GameTimeData& row) {
    _CurrentGameTimeData = row;
    _isGetTime = true;
    const LevelMode& mode = *_CurrentLevelMode;
    // A saved time wins over the table: with 120 saved and 600 in the row, the clock starts at
    // 120.
    _CurrentGameTime = Clamped(UserData::HasLevelTime(mode, _CurrentLevel) ? UserData::LoadLevelTime(mode, _CurrentLevel)
                                                                            : row.levelTime);
    Events::GAMETIMEREFLASH().Invoke(_CurrentGameTime);
    engine::Log::Info("GameTime setTime:" + std::to_string(_CurrentGameTime));
}

void GameTime::SwitchCoolDown(bool run) {
    // A failed revive video resumes the level; the clock stays where the time ran out.
    if (run && FailUIController::IsOpen()) return;
    _isStartCoolDown = run;
}

void GameTime::OnFrame() {
    if (!_isStartCoolDown) return;
    // Frame time gathers until it reaches a second, and Tick then sets it to zero, not down by
    // one. So 0.98 + 0.03 costs one second and drops the 0.01, and a single long frame also takes
    // just one second off.
    _nowTimeDelita += engine::Time::deltaTime();
    if (_nowTimeDelita < 1) return;
    Tick();
}

// The display event goes out before the checks, so listeners have the new time when a warning or
// the end follows. At most one of the three outcomes below happens in a tick: end of level,
// numbered tip, or OVERGAMETIPTIME.
void GameTime::Tick() {
    _CurrentGameTime = Clamped(static_cast<long long>(_CurrentGameTime) - 1);
    Events::GAMETIMEREFLASH().Invoke(_CurrentGameTime);
    _nowTimeDelita = 0;
    const Tuning& tuning = Tuning::GetInstance();
    if (_CurrentGameTime <= tuning.GameTimeClockSoundTime) {
        Events::GAMETIMEACTION().Invoke(true);
        if (LevelSounds* sound = LevelSounds::Instance()) sound->PlayClockSFX();
    } else {
        Events::GAMETIMEACTION().Invoke(false);
    }
    if (_CurrentGameTime <= 0) {
        // Zero may also lie within the clock-sound range, so the warning just switched on is taken
        // back before the level ends.
        Events::GAMETIMEACTION().Invoke(false);
        Events::GAMEOVER().Invoke(false, false);
        _isStartCoolDown = false;
    } else if (IsTipTime()) {
        const auto& tips = tuning.TipTime;
        // Sends the position in the list, not the seconds: with tips 60, 30 and 10, a clock at 30
        // sends 1. IsTipTime has already made sure that the search finds something.
        Events::GAMETIPTIME().Invoke(static_cast<int>(std::find(tips.begin(), tips.end(), _CurrentGameTime) - tips.begin()));
    } else if (IsOverTipTime() || IsOverTipTimeMax()) {
        Events::OVERGAMETIPTIME().Invoke();
    }
}

// Compares for equality, which suits steps of one second. A jump through AddGameTime can pass over
// a tip: from 70, taking off 60 leaves 10, and a tip at 60 is not sent.
bool GameTime::IsTipTime() const {
    const auto& tips = Tuning::GetInstance().TipTime;
    return std::find(tips.begin(), tips.end(), _CurrentGameTime) != tips.end();
}

bool GameTime::IsOverTipTime() const {
    const auto& tips = Tuning::GetInstance().OverTipTime;
    return std::find(tips.begin(), tips.end(), _CurrentGameTime) != tips.end();
}

bool GameTime::IsOverTipTimeMax() const {
    const auto& tips = Tuning::GetInstance().TipTime;
    // The empty check must stay in front, since max_element on an empty list returns end, which
    // may not be dereferenced.
    return !tips.empty() && _CurrentGameTime > *std::max_element(tips.begin(), tips.end());
}

// Also takes negative amounts. It neither starts the countdown nor ends the level; a clock brought
// to 0 here ends it on the next tick.
void GameTime::AddGameTime(int seconds) {
    engine::Log::Info("Add GameTime time:" + std::to_string(seconds));
    _CurrentGameTime = Clamped(static_cast<long long>(_CurrentGameTime) + seconds);
    Events::GAMETIMEREFLASH().Invoke(_CurrentGameTime);
}

void GameTime::GameOver(bool isWin, bool) {
    engine::Log::Info(std::string("GameOver isWin:") + (isWin ? "True" : "False"));
    _isStartCoolDown = false;
    // The gathered fraction is dropped, so a countdown resumed after a revive begins with a full
    // second. The time left is not touched.
    _nowTimeDelita = 0;
}

void GameTime::OnRemoved() {
    // A newer GameTime may already have registered itself, and its entry must survive the removal
    // of this one.
    if (Run().instance.Get() == this) Run().instance.Reset();
    if (!subscribed_) return;
    Events::GAMEOVER().RemoveAll(this);
    Events::ADDGAMETIME().RemoveAll(this);
    Events::STARTGAMETIME().RemoveAll(this);
}

}  // namespace Sticker
