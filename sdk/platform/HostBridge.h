#pragma once
// The run's host channel and the delivery of its messages: once a frame, at the start, the host
// ticks and every queued message goes to the behaviours of the named object that take host
// messages. A message for an object that does not exist is logged and dropped.
#include <memory>

#include "sdk/platform/HostChannel.h"

namespace TiravoSDK {

class HostBridge {
public:
    static HostBridge& Instance();

    // Made by Instance() only (public for the engine's per-run store).
    HostBridge();
    ~HostBridge();
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;

    // The host of this run: DesktopHost unless one was set first.
    HostChannel& Channel();
    void SetChannel(std::unique_ptr<HostChannel> channel);
    // Ticks the host and delivers what it sent; the frame calls it.
    void Deliver();

private:
    std::unique_ptr<HostChannel> channel_;
    int hook_ = 0;
};

}  // namespace TiravoSDK
