#pragma once
// A text-keyed map that remembers insertion order (the blobs are written in that order) and
// finds keys in constant time: the stores hold thousands of keys and are written on every save.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Vemo {

template <class V>
class SecurePrefsMap {
public:
    using Entry = std::pair<const std::string, V>;
    using Items = std::list<Entry>;

    SecurePrefsMap() = default;
    SecurePrefsMap(const SecurePrefsMap& other) {
        for (const Entry& e : other) (*this)[e.first] = e.second;
    }
    SecurePrefsMap& operator=(const SecurePrefsMap& other) {
        if (this != &other) {
            SecurePrefsMap copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    // Moving a list keeps its nodes, so the index stays valid. The emptied source gets a new stamp.
    SecurePrefsMap(SecurePrefsMap&& other) noexcept
        : stamp_(other.stamp_), items_(std::move(other.items_)), index_(std::move(other.index_)) {
        other.Clear();
    }
    SecurePrefsMap& operator=(SecurePrefsMap&& other) noexcept {
        if (this != &other) {
            stamp_ = other.stamp_;
            items_ = std::move(other.items_);
            index_ = std::move(other.index_);
            other.Clear();
        }
        return *this;
    }

    V* Find(std::string_view key) {
        Touch();
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    const V* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    bool Contains(std::string_view key) const { return index_.contains(key); }

    // The value under the key; a new key goes to the end with an empty value.
    V& operator[](std::string_view key) {
        if (V* found = Find(key)) return *found;
        Touch();
        items_.emplace_back(std::string(key), V{});
        index_.emplace(items_.back().first, std::prev(items_.end()));
        return items_.back().second;
    }

    bool Erase(std::string_view key) {
        Touch();
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        auto item = it->second;
        index_.erase(it);  // before the node: the index key views the node's text
        items_.erase(item);
        return true;
    }

    void Clear() {
        Touch();
        index_.clear();
        items_.clear();
    }
    std::size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }

    typename Items::const_iterator begin() const { return items_.begin(); }
    typename Items::const_iterator end() const { return items_.end(); }
    typename Items::iterator begin() {
        Touch();
        return items_.begin();
    }
    typename Items::iterator end() { return items_.end(); }

    // Changes with every access that could change the map (or a value inside it), and no two maps
    // of different content share one: a writer may keep the text it made for a stamp.
    std::uint64_t Stamp() const { return stamp_; }

private:
    static std::uint64_t NextStamp() {
        static std::uint64_t last = 0;
        return ++last;
    }
    void Touch() { stamp_ = NextStamp(); }

    std::uint64_t stamp_ = NextStamp();
    Items items_;
    std::unordered_map<std::string_view, typename Items::iterator> index_;
};

}  // namespace Vemo
