#include "sdk/DeviceId.h"

#include <openssl/rand.h>

#include <array>
#include <string_view>

#include "engine/Prefs.h"
#include "engine/http/HttpClient.h"
#include "foundation/framework/Utility.h"

namespace TiravoSDK {
namespace {
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Bytes from 248 up are drawn again, so that every character is equally likely (248 = 4 * 62).
constexpr unsigned kUnbiasedLimit = 256 - 256 % kAlphabet.size();
}  // namespace

std::string DeviceId::Make() {
    std::string id;
    id.reserve(kLength);
    std::array<unsigned char, 64> bytes{};
    while (id.size() < static_cast<std::size_t>(kLength)) {
        if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
            TiravoFramework::Utility::Debug::LogError("DeviceId: the random source failed; no device id made");
            return {};
        }
        for (unsigned char b : bytes) {
            if (b >= kUnbiasedLimit) continue;
            id += kAlphabet[b % kAlphabet.size()];
            if (id.size() == static_cast<std::size_t>(kLength)) break;
        }
    }
    return id;
}

std::string DeviceId::LoadOrCreate() {
    auto& prefs = engine::Prefs::Current();
    std::string id = prefs.GetString(kKey, "");
    if (!id.empty() && engine::HttpClient::IsSendableHeaderValue(id)) return id;
    // Every request carries the id in a header; one that cannot be sent would keep the game offline.
    if (!id.empty())
        TiravoFramework::Utility::Debug::LogError("DeviceId: the stored device id cannot be sent in a request header; a new one replaces it");
    id = Make();
    if (!id.empty()) prefs.SetString(kKey, id);
    return id;
}

}  // namespace TiravoSDK
