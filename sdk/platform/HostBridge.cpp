/*
 * Once in each Input phase, advances the host's timers and hands its queued messages to the
 * receivers on the named objects. The constructor adds the hook, so nothing is delivered in a run
 * until Instance() has been called there. Tick comes before the queue is taken, so a result queued
 * by a timer goes out in the same frame.
 */
#include "sdk/platform/HostBridge.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "foundation/framework/Utility.h"
#include "sdk/platform/DesktopHost.h"

namespace TiravoSDK {

using TiravoFramework::Utility;

HostBridge& HostBridge::Instance() { return engine::Engine::Current().RunLocal<HostBridge>(); }

HostBridge::HostBridge() {
    hook_ = engine::Engine::Current().AddHook(engine::Engine::Phase::Input, [this] { Deliver(); });
}

HostBridge::~HostBridge() {
    // The hook captures this, so it must not outlive the bridge; TryCurrent allows for there being
    // no current engine at teardown.
    if (auto* engine = engine::Engine::TryCurrent()) engine->RemoveHook(hook_);
}

HostChannel& HostBridge::Channel() {
    if (!channel_) channel_ = std::make_unique<DesktopHost>();
    return *channel_;
}

// Destroys the previous channel with its undelivered messages, and references obtained from
// Channel() become invalid.
void HostBridge::SetChannel(std::unique_ptr<HostChannel> channel) { channel_ = std::move(channel); }

void HostBridge::Deliver() {
    if (!channel_) return;
    channel_->Tick(engine::Time::unscaledDeltaTime());
    // The whole queue is taken before the first delivery, so a message sent by a receiver waits
    // for the next frame.
    for (const HostMessage& message : channel_->TakeMessages()) {
        engine::GameObject* target = engine::GameObject::Find(message.objectName);
        bool taken = false;
        if (target) {
            for (HostMessageReceiver* receiver : target->GetComponents<HostMessageReceiver>()) {
                // The receiver is called before "|| taken" is looked at, so a message already
                // taken still reaches the object's other receivers.
                engine::Engine::Guard("host message", [&] { taken = receiver->OnHostMessage(message.method, message.payload) || taken; });
            }
        }
        if (!taken)
            Utility::Debug::LogSDK("HostBridge: nothing on \"" + message.objectName + "\" takes the message " + message.method +
                                   "; dropped");
    }
}

}  // namespace TiravoSDK
