/*
 * Stores typed values by turning each key into a full key and passing that to the engine's
 * preferences. Reads are answered from there alone. Sets and deletions go there first and then,
 * under the same full key, to the archive pool if one is attached. The framework's own settings
 * take the same route through StoragerFrameworkPrefs.
 */
#include "sdk/StoragerManager.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "sdk/SDKConfig.h"

namespace TiravoSDK {

StoragerManager& StoragerManager::Instance() { return engine::Engine::Current().RunLocal<StoragerManager>(); }

// Joins without a separator: with GameName "Demo", "tq_cur_level" becomes "Demotq_cur_level".
// Under a non-empty GameName, a value is found again only with the same flag and the same name as
// when it was written.
std::string StoragerManager::FullKey(const std::string& key, bool addPrefix) { return addPrefix ? SDKConfig::GameName + key : key; }

std::string StoragerManager::GetString(const std::string& key, const std::string& defaultVal, bool addPrefix) const {
    return engine::Prefs::Current().GetString(FullKey(key, addPrefix), defaultVal);
}

std::int32_t StoragerManager::GetInt(const std::string& key, std::int32_t defaultVal, bool addPrefix) const {
    return engine::Prefs::Current().GetInt(FullKey(key, addPrefix), defaultVal);
}

float StoragerManager::GetFloat(const std::string& key, float defaultVal, bool addPrefix) const {
    return engine::Prefs::Current().GetFloat(FullKey(key, addPrefix), defaultVal);
}

bool StoragerManager::HasKey(const std::string& key, bool addPrefix) const {
    return engine::Prefs::Current().HasKey(FullKey(key, addPrefix));
}

void StoragerManager::SetString(const std::string& key, const std::string& val, bool addPrefix) {
    const std::string full = FullKey(key, addPrefix);
    engine::Prefs::Current().SetString(full, val);
    if (pool_) pool_->SetString(full, val);
}

void StoragerManager::SetInt(const std::string& key, std::int32_t val, bool addPrefix) {
    const std::string full = FullKey(key, addPrefix);
    engine::Prefs::Current().SetInt(full, val);
    if (pool_) pool_->SetInt(full, val);
}

void StoragerManager::SetFloat(const std::string& key, float val, bool addPrefix) {
    const std::string full = FullKey(key, addPrefix);
    engine::Prefs::Current().SetFloat(full, val);
    if (pool_) pool_->SetFloat(full, val);
}

void StoragerManager::DeleteKey(const std::string& key, bool addPrefix) {
    const std::string full = FullKey(key, addPrefix);
    engine::Prefs::Current().DeleteKey(full);
    // The removal is passed to the pool as well, just like a write.
    if (pool_) pool_->DeleteKey(full);
}

// Reads with the prefix because SetInt below writes with it; if one of the pair changed alone,
// saved settings would no longer be found under a non-empty GameName.
std::int32_t StoragerFrameworkPrefs::GetInt(const std::string& key, std::int32_t defaultValue) const {
    return StoragerManager::Instance().GetInt(key, defaultValue, true);
}
float StoragerFrameworkPrefs::GetFloat(const std::string& key, float defaultValue) const {
    return StoragerManager::Instance().GetFloat(key, defaultValue, true);
}
void StoragerFrameworkPrefs::SetInt(const std::string& key, std::int32_t value) {
    StoragerManager::Instance().SetInt(key, value, true);
}
void StoragerFrameworkPrefs::SetFloat(const std::string& key, float value) {
    // Goes through the manager rather than straight to the preferences, so a framework setting
    // also reaches the archive pool.
    StoragerManager::Instance().SetFloat(key, value, true);
}

}  // namespace TiravoSDK
