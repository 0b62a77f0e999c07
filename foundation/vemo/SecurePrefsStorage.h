#pragma once
// Where the three SecurePrefs blobs meet the stored settings. A blob that cannot be read is not
// lost: before its store is emptied its text is kept under the blob's key + "_corrupt" (and logged),
// which only a later unreadable blob replaces, so the player's data can be recovered.
#include <string>
#include <string_view>

#include "engine/Prefs.h"

namespace Vemo {

enum class SecureStore { Main, LevelState, LevelProgress };

enum class BlobLoad {
    Absent,   // no blob (or an empty one) under the key; the store is left as it is
    Loaded,   // the store now holds the blob
    Corrupt,  // the blob did not parse or is no text; the store is empty and the value kept under the side key
};

class SecurePrefsStorage {
public:
    SecurePrefsStorage() = delete;

    static constexpr std::string_view CorruptSuffix = "_corrupt";

    static std::string Serialize(SecureStore store);
    static bool Deserialize(SecureStore store, std::string_view blob);

    // Reads the blob stored under prefsKey into the store.
    static BlobLoad LoadBlob(engine::Prefs& prefs, const std::string& prefsKey, SecureStore store);
    static BlobLoad LoadBlob(const std::string& prefsKey, SecureStore store);
    // Puts the store's blob under prefsKey (nothing while the store does not exist). Written to
    // the file by the next Prefs::Save, together with any side key of a corrupt blob.
    static void SaveBlob(engine::Prefs& prefs, const std::string& prefsKey, SecureStore store);
    static void SaveBlob(const std::string& prefsKey, SecureStore store);
};

}  // namespace Vemo
