#pragma once
// A host for tests: records every call, answers from a script, fails the calls it is told to fail,
// and sends the messages a test hands it.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sdk/platform/HostChannel.h"

namespace sdk_test {

class ScriptedHost : public TiravoSDK::HostChannel {
public:
    struct Call {
        std::string className;
        std::string method;
        std::vector<TiravoSDK::HostValue> args;
    };
    using Scripted = std::function<TiravoSDK::HostValue(const std::vector<TiravoSDK::HostValue>&)>;

    TiravoSDK::HostValue CallStatic(const std::string& className, const std::string& method,
                                    const std::vector<TiravoSDK::HostValue>& args) override;
    bool HasPermission(const std::string& permission) override { return granted.count(permission) > 0; }
    void RequestPermission(const std::string& permission) override { requested.push_back(permission); }
    std::string CameraFolder() override { return cameraFolder; }
    int ScreenWidth() override { return screenWidth; }
    int ScreenHeight() override { return screenHeight; }

    // Answers "method" (any class) with a value, or through a function.
    void Answer(const std::string& method, TiravoSDK::HostValue value);
    void Answer(const std::string& method, Scripted answer);
    // Calls of "method" throw, as a missing Java class does.
    void Fail(const std::string& method) { failing.insert(method); }
    // Calls of one method, in order.
    std::vector<Call> CallsOf(const std::string& method) const;
    // The receiver's message, delivered at the start of the next frame.
    void Reply(const std::string& json);

    std::vector<Call> calls;
    std::set<std::string> failing;
    std::set<std::string> granted;
    std::vector<std::string> requested;
    std::string cameraFolder = ".";
    int screenWidth = 1080;
    int screenHeight = 1920;

private:
    std::map<std::string, Scripted> answers_;
};

}  // namespace sdk_test
