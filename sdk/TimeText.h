#pragma once
// Local dates and times as the SDK writes them: "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" and the file
// stamp "yyyy-MM-dd-HH-mm-ss".
#include <string>

#include "foundation/framework/Utility.h"

namespace TiravoSDK {

class TimeText {
public:
    using Local = TiravoFramework::Utility::DateTime::Local;

    TimeText() = delete;

    static std::string Date(Local time);
    static std::string DateTime(Local time);
    static std::string FileStamp(Local time);
    // The device's local now, from the engine's clock.
    static Local LocalNow();
};

}  // namespace TiravoSDK
