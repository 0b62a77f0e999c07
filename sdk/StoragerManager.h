#pragma once
// The SDK's preference store: typed values in the engine's stored settings, optionally under the
// game-name prefix (SDKConfig::GameName). Every write is also handed to the cloud archive pool with
// the same full key; reads and deletions stay on the device. Writes do not flush the settings to
// disk; that happens on pause, on quit and when the game saves.
#include <cstdint>
#include <string>

#include "foundation/framework/FrameworkPrefs.h"
#include "sdk/ArchivePool.h"

namespace TiravoSDK {

class StoragerManager {
public:
    // The store of this run, made on first use.
    static StoragerManager& Instance();

    // Names of the SDK's keys (stored with the prefix).
    static inline const std::string tq_login_times = "tq_login_times";
    static inline const std::string tq_login_days = "tq_login_days";
    static inline const std::string tq_cur_login_date = "tq_cur_login_date";
    static inline const std::string tq_all_key = "tq_all_key";
    static inline const std::string tq_tt_openId = "tq_tt_openId";
    static inline const std::string tq_isVerified = "tq_isVerified";
    static inline const std::string tq_isPrivacy = "tq_isPrivacy";
    static inline const std::string switchBGMKey = "tq_switchBGMKey";
    static inline const std::string switchEffectAudioKey = "tq_SwitchEffectAudioKey";
    static inline const std::string switchVibrateKey = "tq_SwitchVibrateKey";  // 0 on, 1 off
    static inline const std::string bgmVolumeKey = "tq_bgmVolumeKey";
    static inline const std::string effectVolumeKey = "tq_effectVolumeKey";
    static inline const std::string tq_removedad = "tq_removedad";
    static inline const std::string tq_cur_level = "tq_cur_level";
    static inline const std::string tq_cur_level_model = "tq_cur_level_model";
    static inline const std::string intersTime = "tq_show_inters_times";
    static inline const std::string rewardTime = "tq_show_reward_times";
    static inline const std::string bannerTime = "tq_show_banner_times";

    std::string GetString(const std::string& key, const std::string& defaultVal = "", bool addPrefix = false) const;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultVal = 0, bool addPrefix = false) const;
    float GetFloat(const std::string& key, float defaultVal = 0, bool addPrefix = false) const;
    bool HasKey(const std::string& key, bool addPrefix = false) const;
    void SetString(const std::string& key, const std::string& val, bool addPrefix = false);
    void SetInt(const std::string& key, std::int32_t val, bool addPrefix = false);
    void SetFloat(const std::string& key, float val, bool addPrefix = false);
    void DeleteKey(const std::string& key, bool addPrefix = false);

    // The key as stored: SDKConfig::GameName + key with the prefix flag, else key.
    static std::string FullKey(const std::string& key, bool addPrefix);

    // The cloud archive store attaches itself (and detaches with null) here; without one, writes
    // stay on the device.
    void SetArchivePool(ArchivePool* pool) { pool_ = pool; }
    ArchivePool* GetArchivePool() const { return pool_; }

private:
    ArchivePool* pool_ = nullptr;  // not owned
};

// The framework's settings (its audio volumes and switches) kept in this store with the prefix;
// the SDK installs it when it starts.
class StoragerFrameworkPrefs : public TiravoFramework::FrameworkPrefs {
public:
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const override;
    float GetFloat(const std::string& key, float defaultValue) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
};

}  // namespace TiravoSDK
