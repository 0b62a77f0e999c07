#pragma once
// The SDK's device id: 32 characters from "0"-"9", "A"-"Z", "a"-"z", drawn from the operating
// system's cryptographic random source, made once per installation and kept under the plain key
// "tiravo_sdk_openid_uuid" (never handed to the cloud archive).
#include <string>

namespace TiravoSDK {

class DeviceId {
public:
    DeviceId() = delete;

    static constexpr const char* kKey = "tiravo_sdk_openid_uuid";
    static constexpr int kLength = 32;

    // A new id; "" (and an error in the log) when the random source fails.
    static std::string Make();
    // The stored id, made and stored first when there is none, or when the stored one could not be
    // sent in a request header (a line break or NUL in it).
    static std::string LoadOrCreate();
};

}  // namespace TiravoSDK
