/*
 * Keeps archive values in one map per type for the current run, and beside them a stored JSON
 * object that maps each registered key to its type name. A write updates the map, registers the
 * key if it is new and passes the value to the cloud pool. A read looks in the map first and falls
 * back to the device preferences. Call Init before the first write: a key registered earlier would
 * be stored over the old registry, which has not been read yet.
 */
#include "sdk/ArchivesManager.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "foundation/framework/Utility.h"
#include "sdk/ArchivePool.h"
#include "sdk/JsonRecord.h"
#include "sdk/StoragerManager.h"

namespace TiravoSDK {

using TiravoFramework::Utility;

ArchivesManager& ArchivesManager::Instance() { return engine::Engine::Current().RunLocal<ArchivesManager>(); }

const char* ArchivesManager::TypeName(KeyType type) {
    switch (type) {
        case KeyType::String: return "String";
        case KeyType::Int: return "Int";
        case KeyType::Float: return "Float";
    }
    // Reached only by a value outside the enum, which is then treated as a string.
    return "String";
}

void ArchivesManager::Init() { LoadAllKey(); }

void ArchivesManager::LoadAllKey() {
    const std::string stored = StoragerManager::Instance().GetString(StoragerManager::tq_all_key, "", true);
    if (!stored.empty()) {
        // A registry that does not read as an object is dropped; the next write starts a new one.
        auto parsed = nlohmann::ordered_json::parse(stored, nullptr, false);
        if (parsed.is_object()) {
            _allKeys = std::move(parsed);
        } else {
            Utility::Debug::LogSDK("ArchivesManager.LoadAllKey: the stored registry is not a JSON object; starting empty");
            _allKeys = nlohmann::ordered_json::object();
        }
    }
    Utility::Debug::LogSDK("ArchivesManager.LoadAllKey.count = " + std::to_string(_allKeys.size()));
}

namespace {
// Values of the registry reach the cloud archive pool under their own (plain) key.
template <class Set> void ToPool(Set set) {
    // Without an attached pool the value is skipped and not queued for later.
    if (ArchivePool* pool = StoragerManager::Instance().GetArchivePool()) set(*pool);
}
}  // namespace

void ArchivesManager::SetString(const std::string& key, const std::string& val) {
    // insert_or_assign reports true only when the key is new to this map, so rewriting a value
    // does not touch the registry again.
    if (_archivesString.insert_or_assign(key, val).second) AddToAllKey(key, KeyType::String);
    ToPool([&](ArchivePool& pool) { pool.SetString(key, val); });
}

void ArchivesManager::SetInt(const std::string& key, std::int32_t val) {
    if (_archivesInt.insert_or_assign(key, val).second) AddToAllKey(key, KeyType::Int);
    ToPool([&](ArchivePool& pool) { pool.SetInt(key, val); });
}

void ArchivesManager::SetFloat(const std::string& key, float val) {
    if (_archivesFloat.insert_or_assign(key, val).second) AddToAllKey(key, KeyType::Float);
    ToPool([&](ArchivePool& pool) { pool.SetFloat(key, val); });
}

std::string ArchivesManager::GetString(const std::string& key, const std::string& defaultVal) const {
    auto it = _archivesString.find(key);
    // Values from earlier runs are not loaded into the maps, so they can only come from the
    // preferences, under the same plain key.
    return it != _archivesString.end() ? it->second : engine::Prefs::Current().GetString(key, defaultVal);
}

std::int32_t ArchivesManager::GetInt(const std::string& key, std::int32_t defaultVal) const {
    auto it = _archivesInt.find(key);
    return it != _archivesInt.end() ? it->second : engine::Prefs::Current().GetInt(key, defaultVal);
}

float ArchivesManager::GetFloat(const std::string& key, float defaultVal) const {
    auto it = _archivesFloat.find(key);
    return it != _archivesFloat.end() ? it->second : engine::Prefs::Current().GetFloat(key, defaultVal);
}

void ArchivesManager::AddToAllKey(const std::string& key, KeyType keyType) {
    // The first type wins: a key registered as "Int" keeps that name even if SetFloat is called
    // with it later. Keys loaded by Init also stop here, which saves a store write.
    if (_allKeys.contains(key)) return;
    _allKeys[key] = TypeName(keyType);
    StoreAllKey();
}

void ArchivesManager::DeleteKey(const std::string& key) {
    _allKeys.erase(key);
    StoreAllKey();
}

void ArchivesManager::StoreAllKey() { StoragerManager::Instance().SetString(StoragerManager::tq_all_key, JsonText(_allKeys), true); }

}  // namespace TiravoSDK
