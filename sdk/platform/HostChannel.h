#pragma once
// The one narrow channel between the SDK and the host app: static calls out (a host class, a
// method and its arguments, as the Android bridge makes them over JNI) and messages back, each
// addressed to a game object by name with a method name and a text payload. Messages are queued
// and delivered on the main thread between frames (HostBridge), never inside the call that caused
// them.
//
// On a phone the host app answers; on this machine DesktopHost does; tests script their own.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace TiravoSDK {

// One argument or result of a host call: none, a flag, a 32-bit int, a float or a text.
using HostValue = std::variant<std::monostate, bool, std::int32_t, float, std::string>;

// What a failed host call throws: the class or method is missing, or the host failed.
class HostCallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HostMessage {
    std::string objectName;
    std::string method;
    std::string payload;
};

class HostChannel {
public:
    virtual ~HostChannel() = default;

    // A static method of a host class; throws HostCallError when it cannot be called.
    virtual HostValue CallStatic(const std::string& className, const std::string& method, const std::vector<HostValue>& args) = 0;
    virtual bool HasPermission(const std::string& permission) = 0;
    // Asks the player; the answer comes later (the caller tries again).
    virtual void RequestPermission(const std::string& permission) = 0;
    // The folder of the device's camera pictures ("/sdcard/DCIM/Camera" on a phone).
    virtual std::string CameraFolder() = 0;
    // The screen in pixels.
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    // Once a frame, before the messages are delivered, with the frame's unscaled time: the host's
    // own timers (a simulated advertisement).
    virtual void Tick(float unscaledDeltaTime) {}

    // Host to game: queued for delivery between frames.
    void SendMessage(std::string objectName, std::string method, std::string payload);
    std::vector<HostMessage> TakeMessages();

    // Typed reading of call arguments and results; a mismatch throws HostCallError.
    static std::string Text(const HostValue& value, const std::string& what);
    static std::int32_t Int(const HostValue& value, const std::string& what);
    static bool Flag(const HostValue& value, const std::string& what);
    static float Number(const HostValue& value, const std::string& what);
    static const HostValue& Arg(const std::vector<HostValue>& args, std::size_t index, const std::string& what);

private:
    std::vector<HostMessage> outbox_;
};

// A component that takes host messages sent to its object.
class HostMessageReceiver {
public:
    virtual ~HostMessageReceiver() = default;
    // False when the method is not one of its own.
    virtual bool OnHostMessage(const std::string& method, const std::string& payload) = 0;
};

}  // namespace TiravoSDK
