#pragma once
// An event field of a UI component. Listeners belong to the object they were added to: a copy
// of the component (Instantiate) starts with none.
#include "engine/Event.h"

namespace engine {

template <typename... Args>
class UiEvent : public Event<Args...> {
public:
    UiEvent() = default;
    UiEvent(const UiEvent&) : Event<Args...>() {}
    UiEvent& operator=(const UiEvent&) { return *this; }
    void AddListener(typename Event<Args...>::Handler h, const void* key = nullptr) { this->Add(std::move(h), key); }
    void RemoveAllListeners() { this->Clear(); }
};

}  // namespace engine
