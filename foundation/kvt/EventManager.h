#pragma once
// A typed publish/subscribe hub: listeners of an event type are called in the order they were
// added, listeners added during a call are called too, and listeners are compared by identity.
// The hub does not own its listeners; one must remove itself before it goes away.
#include <memory>
#include <typeindex>
#include <vector>

namespace Kvt {

class EventListenerBase {
public:
    virtual ~EventListenerBase() = default;
};

template <typename T>
class EventListener : public EventListenerBase {
public:
    virtual void OnEventInvoked(const T& event) = 0;
};

class EventManager {
public:
    EventManager() = delete;

    template <typename T> static void AddListener(EventListener<T>* listener) { Add(typeid(T), listener); }
    template <typename T> static void RemoveListener(EventListener<T>* listener) { Remove(typeid(T), listener); }
    template <typename T> static void Invoke(const T& event) {
        // The list is held while it is walked: a listener may remove the last entry meanwhile.
        const auto list = ListOf(typeid(T));
        if (!list) return;
        for (std::size_t i = 0; i < list->size(); ++i)
            static_cast<EventListener<T>*>((*list)[i])->OnEventInvoked(event);
    }
    static bool SubscriptionExist(std::type_index type, const EventListenerBase* listener);

private:
    using List = std::vector<EventListenerBase*>;
    static void Add(std::type_index type, EventListenerBase* listener);
    static void Remove(std::type_index type, EventListenerBase* listener);
    static std::shared_ptr<List> ListOf(std::type_index type);
};

}  // namespace Kvt
