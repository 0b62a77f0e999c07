/*
 * Keeps the queue of messages from host to game, in the order they were sent, and gives checked
 * access to the loosely typed values of a call.
 */
#include "sdk/platform/HostChannel.h"

#include <utility>

namespace TiravoSDK {

void HostChannel::SendMessage(std::string objectName, std::string method, std::string payload) {
    outbox_.push_back({std::move(objectName), std::move(method), std::move(payload)});
}

// Leaves an empty queue behind, so each message is handed out once and sending during delivery
// does not alter the list being walked.
std::vector<HostMessage> HostChannel::TakeMessages() { return std::exchange(outbox_, {}); }

namespace {
template <class T> const T& As(const HostValue& value, const std::string& what, const char* kind) {
    // The held type must match exactly, with no conversion: an int 3 read with Number() throws.
    if (const T* typed = std::get_if<T>(&value)) return *typed;
    throw HostCallError(what + " should be " + kind);
}
}  // namespace

std::string HostChannel::Text(const HostValue& value, const std::string& what) { return As<std::string>(value, what, "a text"); }
std::int32_t HostChannel::Int(const HostValue& value, const std::string& what) { return As<std::int32_t>(value, what, "an int"); }
bool HostChannel::Flag(const HostValue& value, const std::string& what) { return As<bool>(value, what, "a flag"); }
float HostChannel::Number(const HostValue& value, const std::string& what) { return As<float>(value, what, "a float"); }

const HostValue& HostChannel::Arg(const std::vector<HostValue>& args, std::size_t index, const std::string& what) {
    // Indexes count from 0 but the error counts from 1, so a missing args[0] is reported as
    // argument 1.
    if (index >= args.size()) throw HostCallError(what + " is missing argument " + std::to_string(index + 1));
    return args[index];
}

}  // namespace TiravoSDK
