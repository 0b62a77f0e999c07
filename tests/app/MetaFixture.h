#pragma once
// The meta-game rules on the simulated clock: a game base whose stores are loaded (a host that
// writes the blobs into the stored settings), the player data initialised, saves counted. The
// server clock reads the device clock, and the device's time zone is fixed at UTC+8, so local
// dates differ from UTC ones.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/UserData.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/KvtHost.h"
#include "foundation/vemo/SecurePrefs.h"
#include "sdk/SDKConfig.h"
#include "support/TestEngine.h"

namespace meta_test {

using namespace std::chrono;

class StoredSettingsHost final : public Kvt::KvtHost {
public:
    bool IsOverSDK() const override { return true; }
    std::string PrefixedKey(const std::string& key) const override { return "Glimmerfold_" + key; }
    void SetPrefixedString(const std::string& key, const std::string& value) override {
        engine::Prefs::Current().SetString(PrefixedKey(key), value);
    }
    void TransfromLocal() override { Sticker::UserData::TransfromLocal(); }
};

// A UTC date and time as the device clock.
inline system_clock::time_point Utc(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    return sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss};
}
// Days since 1970-01-01 of a calendar date.
inline int UnixDay(int y, unsigned m, unsigned d) {
    return static_cast<int>(sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count());
}

class MetaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "CST-8", 1);
        tzset();
        savedUseServerTime_ = TiravoSDK::SDKConfig::UseServerTime;
        TiravoSDK::SDKConfig::UseServerTime = false;
        Vemo::SecurePrefs::Init();
        Kvt::KvtHost::Install(std::make_shared<StoredSettingsHost>());
        kvt = &engine::GameObject::Create("KvtController").AddComponent<Kvt::KvtController>();
        app.Frames(2);
        ASSERT_TRUE(kvt->IsSecurePrefsLoaded());
        Sticker::UserData::Initialize();
        kvt->onBeforeSaveProgress.Add([this] { ++saves; }, this);
    }
    void TearDown() override {
        TiravoSDK::SDKConfig::UseServerTime = savedUseServerTime_;
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    std::string MainBlob() const { return engine::Prefs::Current().GetString("Glimmerfold_UserMainServer"); }

    testing_support::TestEngine app;
    Kvt::KvtController* kvt = nullptr;
    int saves = 0;

private:
    std::optional<std::string> savedTz_;
    bool savedUseServerTime_ = true;
};

}  // namespace meta_test
