#pragma once
// The game's key/value save store: every value kept as text in three dictionaries, each turned into
// one compact JSON text (a blob) and back. The main store is flat; the level-state and the
// level-progress stores are keyed by level mode id first. The store itself does not know where the
// blobs live (SecurePrefsStorage reads and writes them in the stored settings).
//
// Despite the name nothing is encrypted or hidden: never put tokens or ids in here.
//
// Typed reads of a text that is not a value of the type throw engine::FormatError.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/NumberText.h"
#include "foundation/vemo/SecurePrefsMap.h"

namespace Vemo {

class SecurePrefs {
public:
    using Dict = SecurePrefsMap<std::string>;
    using ModeDict = SecurePrefsMap<Dict>;  // level mode id -> (key -> text)

    SecurePrefs() = delete;

    // Creates the three stores empty (again, on a second call).
    static void Init();
    static bool IsInitialized();
    static std::vector<std::string> Keys();
    static ModeDict& GetDictForServerLevelState();
    // Number of keys over all modes of the level-state store.
    static int GetLevelCompleteCount();

    // The blobs; "" while the store does not exist.
    static std::string SerializeForMainServer();
    static std::string SerializeForSecondServer();
    static std::string SerializeForLocal();
    // Replace a store with the parsed blob. A blob that does not parse leaves the store empty, is
    // logged, and the call returns false. Blank text or JSON null gives an empty store.
    static bool DeserializeForMainServer(std::string_view blob);
    static bool DeserializeForSecondServer(std::string_view blob);
    static bool DeserializeForLocal(std::string_view blob);

    static std::string Encrypt(std::string text) { return text; }
    static std::string Decrypt(std::string text) { return text; }

    // Main store.
    static void SetString(std::string_view key, std::string_view value);
    static void SetJson(std::string_view key, std::string_view json);
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetLong(std::string_view key, std::int64_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetBool(std::string_view key, bool value);
    static std::int32_t AddInt(std::string_view key, std::int32_t value);
    static std::int64_t AddLong(std::string_view key, std::int64_t value);
    static float AddFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key);
    static std::int32_t GetInt(std::string_view key);
    static std::int64_t GetLong(std::string_view key);
    static float GetFloat(std::string_view key);
    static bool GetBool(std::string_view key);
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static void Clear();
    // Reads that must not fail their caller (the start-up): a stored text of another type reads
    // as absent (0, false), with an error in the log naming `who`.
    static std::int64_t GetLongOrAbsent(std::string_view key, std::string_view who);
    static bool GetBoolOrAbsent(std::string_view key, std::string_view who);

    // Level-state store, by mode then key.
    static void SetStringForLevelState(std::string_view mode, std::string_view key, std::string_view value);
    static void SetJsonForLevelState(std::string_view mode, std::string_view key, std::string_view json);
    static void SetIntForLevelState(std::string_view mode, std::string_view key, std::int32_t value);
    static void SetLongForLevelState(std::string_view mode, std::string_view key, std::int64_t value);
    static void SetFloatForLevelState(std::string_view mode, std::string_view key, float value);
    static void SetBoolForLevelState(std::string_view mode, std::string_view key, bool value);
    static std::int32_t AddIntForLevelState(std::string_view mode, std::string_view key, std::int32_t value);
    static std::int64_t AddLongForLevelState(std::string_view mode, std::string_view key, std::int64_t value);
    static std::string GetStringForLevelState(std::string_view mode, std::string_view key);
    static std::int32_t GetIntForLevelState(std::string_view mode, std::string_view key);
    static std::int64_t GetLongForLevelState(std::string_view mode, std::string_view key);
    static float GetFloatForLevelState(std::string_view mode, std::string_view key);
    static bool GetBoolForLevelState(std::string_view mode, std::string_view key);
    static std::optional<nlohmann::ordered_json> GetJsonForLevelState(std::string_view mode, std::string_view key);
    static bool HasKeyForLevelState(std::string_view mode, std::string_view key);
    static bool DeleteKeyForLevelState(std::string_view mode, std::string_view key);
    static void ClearForLevelState(std::string_view mode);

    // Level-progress store, by mode then key.
    static void SetStringForLevelProgress(std::string_view mode, std::string_view key, std::string_view value);
    static void SetJsonForLevelProgress(std::string_view mode, std::string_view key, std::string_view json);
    static void SetIntForLevelProgress(std::string_view mode, std::string_view key, std::int32_t value);
    static void SetLongForLevelProgress(std::string_view mode, std::string_view key, std::int64_t value);
    static void SetFloatForLevelProgress(std::string_view mode, std::string_view key, float value);
    static void SetBoolForLevelProgress(std::string_view mode, std::string_view key, bool value);
    static std::int32_t AddIntForLevelProgress(std::string_view mode, std::string_view key, std::int32_t value);
    static std::int64_t AddLongForLevelProgress(std::string_view mode, std::string_view key, std::int64_t value);
    static std::string GetStringForLevelProgress(std::string_view mode, std::string_view key);
    static std::int32_t GetIntForLevelProgress(std::string_view mode, std::string_view key);
    static std::int64_t GetLongForLevelProgress(std::string_view mode, std::string_view key);
    static float GetFloatForLevelProgress(std::string_view mode, std::string_view key);
    static bool GetBoolForLevelProgress(std::string_view mode, std::string_view key);
    static std::optional<nlohmann::ordered_json> GetJsonForLevelProgress(std::string_view mode, std::string_view key);
    static bool HasKeyForLevelProgress(std::string_view mode, std::string_view key);
    static bool DeleteKeyForLevelProgress(std::string_view mode, std::string_view key);
    static void ClearForLevelProgress(std::string_view mode);

private:
    static constexpr std::string_view _mainDataName = "mainData";
    static constexpr std::string_view _levelStateDataName = "levelStateDataName";
};

}  // namespace Vemo
