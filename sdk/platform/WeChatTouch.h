#pragma once
// A mini-game platform's touch hook; that platform is not wired in, so it does nothing.
#include "engine/Component.h"

namespace TiravoSDK {

class WeChatTouch : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TiravoSDK.WeChatTouch";
};

}  // namespace TiravoSDK
