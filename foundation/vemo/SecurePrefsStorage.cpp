/*
 * Moves each of three stores between SecurePrefs and the stored settings, with the SecureStore
 * value choosing the SecurePrefs call. Loading parses the text under a key into the store; a value
 * that cannot be used is copied to a side key, logged and reported as Corrupt. Saving goes the
 * other way and touches only the main key. The overloads without a Prefs argument work on
 * Prefs::Current().
 */
#include "foundation/vemo/SecurePrefsStorage.h"

#include "engine/Log.h"
#include "engine/NumberText.h"
#include "foundation/vemo/SecurePrefs.h"

namespace Vemo {

std::string SecurePrefsStorage::Serialize(SecureStore store) {
    switch (store) {
        case SecureStore::Main: return SecurePrefs::SerializeForMainServer();
        case SecureStore::LevelState: return SecurePrefs::SerializeForSecondServer();
        case SecureStore::LevelProgress: return SecurePrefs::SerializeForLocal();
    }
    // Reached only by a value outside the enumerators; the empty text makes SaveBlob write
    // nothing.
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
    std::string kept;  // the stored value, as text, when it cannot be the blob
    std::string why;
    if (const engine::Prefs::Value* value = prefs.Find(prefsKey)) {
        if (const auto* blob = std::get_if<std::string>(value)) {
            // Checked before parsing, so an empty text is never reported as corrupt and makes no
            // side key.
            if (blob->empty()) return BlobLoad::Absent;
            if (Deserialize(store, *blob)) return BlobLoad::Loaded;
            kept = *blob;
            why = "could not be read";
        } else {
            // With text ruled out, a value that is no int32 must be a float, or std::get throws.
            kept = std::holds_alternative<std::int32_t>(*value) ? engine::NumberText::FromInt(std::get<std::int32_t>(*value))
                                                               : engine::NumberText::FromFloat(std::get<float>(*value));
            why = "is stored as a number, not a text,";
        }
    } else if (std::optional<std::string> row = prefs.UnknownRow(prefsKey)) {
        kept = std::move(*row);
        why = "is stored with a type this build does not know";
    } else {
        return BlobLoad::Absent;
    }
    Deserialize(store, "");  // the store starts empty
    // Kept beside the blob; the same save that later writes the emptied store writes this too.
    const std::string sideKey = prefsKey + std::string(CorruptSuffix);
    // Built before the move below, because it still needs the size of kept.
    engine::Log::Error("SecurePrefsStorage.LoadBlob: the saved data \"" + prefsKey + "\" " + why +
                       " and starts empty; its text (" + std::to_string(kept.size()) + " bytes) is kept under \"" + sideKey + "\"");
    prefs.SetString(sideKey, std::move(kept));
    return BlobLoad::Corrupt;
}
BlobLoad SecurePrefsStorage::LoadBlob(const std::string& prefsKey, SecureStore store) {
    return LoadBlob(engine::Prefs::Current(), prefsKey, store);
}

void SecurePrefsStorage::SaveBlob(engine::Prefs& prefs, const std::string& prefsKey, SecureStore store) {
    std::string blob = Serialize(store);
    // An empty result leaves the blob already under prefsKey in place.
    if (!blob.empty()) prefs.SetString(prefsKey, std::move(blob));
}
void SecurePrefsStorage::SaveBlob(const std::string& prefsKey, SecureStore store) {
    SaveBlob(engine::Prefs::Current(), prefsKey, store);
}

}  // namespace Vemo
