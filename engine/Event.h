#pragma once
// Event<Args...>: a list of callbacks invoked in subscription order. Adding, removing or raising
// from inside a handler is safe: an invocation walks a snapshot, and a handler removed during it
// is not called afterwards.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Event() = default;
    // Listeners belong to the object that added them: a copy of an object starts with none.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // The key is the listener's identity (usually `this`), for RemoveAll and for Contains.
    Id Add(Handler handler, const void* key = nullptr) {
        auto entry = std::make_shared<Entry>(Entry{++nextId_, key, std::move(handler), true});
        entries_.push_back(entry);
        return entry->id;
    }
    bool Remove(Id id) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e->id == id; });
        if (it == entries_.end()) return false;
        (*it)->live = false;
        entries_.erase(it);
        return true;
    }
    void RemoveAll(const void* key) {
        std::erase_if(entries_, [&](auto& e) {
            if (e->key != key) return false;
            e->live = false;
            return true;
        });
    }
    bool Contains(const void* key) const {
        return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e->key == key; });
    }
    void Clear() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }
    bool Empty() const { return entries_.empty(); }
    std::size_t Count() const { return entries_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (e->live) e->handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        Id id;
        const void* key;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Id nextId_ = 0;
};

}  // namespace engine
