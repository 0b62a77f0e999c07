#pragma once
// A typed registry of archive values: what was written in this run, by type, and the names and
// types of every key ever written (stored as "tq_all_key"). Complete, but the game does not use it.
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace TiravoSDK {

class ArchivesManager {
public:
    enum class KeyType { String = 0, Int = 1, Float = 2 };

    // The registry of this run, made on first use.
    static ArchivesManager& Instance();

    void Init();
    void LoadAllKey();
    void SetString(const std::string& key, const std::string& val);
    void SetInt(const std::string& key, std::int32_t val);
    void SetFloat(const std::string& key, float val);
    std::string GetString(const std::string& key, const std::string& defaultVal = "") const;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultVal = 0) const;
    float GetFloat(const std::string& key, float defaultVal = 0) const;
    void AddToAllKey(const std::string& key, KeyType keyType);
    // Forgets the key in the registry only; its values stay.
    void DeleteKey(const std::string& key);

    static const char* TypeName(KeyType type);
    std::size_t RegisteredCount() const { return _allKeys.size(); }

private:
    void StoreAllKey();

    std::map<std::string, std::string> _archivesString;
    std::map<std::string, std::int32_t> _archivesInt;
    std::map<std::string, float> _archivesFloat;
    nlohmann::ordered_json _allKeys = nlohmann::ordered_json::object();  // key -> type name, in registration order
};

}  // namespace TiravoSDK
