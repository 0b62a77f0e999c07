/*
 * Records each static call, then throws or answers it from a table keyed by method name alone, so
 * tests script the host beforehand and inspect its calls afterwards.
 */
#include "ScriptedHost.h"

namespace sdk_test {

using TiravoSDK::HostValue;

HostValue ScriptedHost::CallStatic(const std::string& className, const std::string& method, const std::vector<HostValue>& args) {
    // Recorded before the failure check, so calls that throw are listed too.
    calls.push_back({className, method, args});
    if (failing.count(method)) throw TiravoSDK::HostCallError("java.lang.ClassNotFoundException: " + className);
    auto it = answers_.find(method);
    // A method without a script yields an empty HostValue, not an error.
    return it == answers_.end() ? HostValue{} : it->second(args);
}

void ScriptedHost::Answer(const std::string& method, HostValue value) {
    answers_[method] = [value](const std::vector<HostValue>&) { return value; };
}

void ScriptedHost::Answer(const std::string& method, Scripted answer) { answers_[method] = std::move(answer); }

std::vector<ScriptedHost::Call> ScriptedHost::CallsOf(const std::string& method) const {
    std::vector<Call> out;
    for (const Call& call : calls)
        if (call.method == method) out.push_back(call);
    return out;
}

void ScriptedHost::Reply(const std::string& json) { SendMessage("androidReceiverObj", "ReceiverResult", json); }

}  // namespace sdk_test
