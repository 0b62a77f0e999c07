/*
 * Reads typed values from SecurePrefs through one shared template: an absent key quietly gives the
 * fallback, while a text that does not convert gives it with a logged error.
 */
#include "app/meta/StoredValue.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "foundation/vemo/SecurePrefs.h"

namespace Sticker::StoredValue {

using Vemo::SecurePrefs;

namespace {
template <typename T, typename Get> T Read(std::string_view key, T fallback, Get get, const char* what) {
    if (!SecurePrefs::HasKey(key)) return fallback;
    try {
        return get(key);
    } catch (const engine::FormatError&) {
        // The typed getter threw without a result, so the raw text is fetched again as a string
        // for the log.
        engine::Log::Error("The stored \"" + std::string(key) + "\" value \"" + SecurePrefs::GetString(key) + "\" is not " + what +
                           "; it reads as " + std::to_string(fallback));
        return fallback;
    }
}
}  // namespace

std::int32_t Int(std::string_view key, std::int32_t fallback) { return Read(key, fallback, SecurePrefs::GetInt, "a whole number"); }
std::int64_t Long(std::string_view key, std::int64_t fallback) { return Read(key, fallback, SecurePrefs::GetLong, "a whole number"); }
bool Bool(std::string_view key, bool fallback) { return Read(key, fallback, SecurePrefs::GetBool, "a flag"); }
float Float(std::string_view key, float fallback) {
    const float value = Read(key, fallback, SecurePrefs::GetFloat, "a number");
    // NaN and infinity are floats too, so a read can succeed and still need the fallback; no line
    // is logged for it.
    return std::isfinite(value) ? value : fallback;
}

}  // namespace Sticker::StoredValue
