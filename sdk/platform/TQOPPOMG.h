#pragma once
// A mini-game platform's variant: every operation is the base's. Like iOS, its online-data step
// does not go on, so the start-up stops once the online data has arrived (the log says so).
#include "sdk/TQSDKBase.h"

namespace TiravoSDK {

class TQOPPOMG : public TQSDKBase {
public:
    static constexpr const char* kTypeName = "TiravoSDK.TQOPPOMG";
};

}  // namespace TiravoSDK
