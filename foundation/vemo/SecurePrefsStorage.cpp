#include "foundation/vemo/SecurePrefsStorage.h"

#include "engine/Log.h"
#include "foundation/vemo/SecurePrefs.h"

namespace Vemo {

std::string SecurePrefsStorage::Serialize(SecureStore store) {
    switch (store) {
        case SecureStore::Main: return SecurePrefs::SerializeForMainServer();
        case SecureStore::LevelState: return SecurePrefs::SerializeForSecondServer();
        case SecureStore::LevelProgress: return SecurePrefs::SerializeForLocal();
    }
    return {};
}

bool SecurePrefsStorage::Deserialize(SecureStore store, std::string_view blob) {
    switch (store) {
        case SecureStore::Main: return SecurePrefs::DeserializeForMainServer(blob);
        case SecureStore::LevelState: return SecurePrefs::DeserializeForSecondServer(blob);
        case SecureStore::LevelProgress: return SecurePrefs::DeserializeForLocal(blob);
    }
    return false;
}

BlobLoad SecurePrefsStorage::LoadBlob(engine::Prefs& prefs, const std::string& prefsKey, SecureStore store) {
    const std::string blob = prefs.GetString(prefsKey);
    if (blob.empty()) return BlobLoad::Absent;
    if (Deserialize(store, blob)) return BlobLoad::Loaded;
    // Kept beside the blob; the same save that later writes the emptied store writes this too.
    const std::string sideKey = prefsKey + std::string(CorruptSuffix);
    prefs.SetString(sideKey, blob);
    engine::Log::Error("SecurePrefsStorage.LoadBlob: the saved data \"" + prefsKey +
                       "\" could not be read and starts empty; its text (" + std::to_string(blob.size()) +
                       " bytes) is kept under \"" + sideKey + "\"");
    return BlobLoad::Corrupt;
}
BlobLoad SecurePrefsStorage::LoadBlob(const std::string& prefsKey, SecureStore store) {
    return LoadBlob(engine::Prefs::Current(), prefsKey, store);
}

void SecurePrefsStorage::SaveBlob(engine::Prefs& prefs, const std::string& prefsKey, SecureStore store) {
    std::string blob = Serialize(store);
    if (!blob.empty()) prefs.SetString(prefsKey, std::move(blob));
}
void SecurePrefsStorage::SaveBlob(const std::string& prefsKey, SecureStore store) {
    SaveBlob(engine::Prefs::Current(), prefsKey, store);
}

}  // namespace Vemo
