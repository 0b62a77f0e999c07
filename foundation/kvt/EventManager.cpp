/*
 * Holds the listeners of each event type in one process-wide map, as a shared list per type that
 * exists only while it has entries. ListOf hands out that shared pointer, so a list dropped from
 * the map by Remove stays alive for a caller still walking it.
 */
#include "foundation/kvt/EventManager.h"

#include <algorithm>
#include <unordered_map>

namespace Kvt {
namespace {
// Built on first use, so code that registers during static initialisation already finds a
// constructed map.
std::unordered_map<std::type_index, std::shared_ptr<std::vector<EventListenerBase*>>>& eventDict() {
    static std::unordered_map<std::type_index, std::shared_ptr<std::vector<EventListenerBase*>>> dict;
    return dict;
}
}  // namespace

void EventManager::Add(std::type_index type, EventListenerBase* listener) {
    auto& list = eventDict()[type];
    if (!list) list = std::make_shared<List>();
    // Adding a listener twice leaves one entry, so a single Remove is enough.
    if (std::find(list->begin(), list->end(), listener) == list->end()) list->push_back(listener);
}

void EventManager::Remove(std::type_index type, EventListenerBase* listener) {
    auto it = eventDict().find(type);
    if (it == eventDict().end()) return;
    List& list = *it->second;
    auto found = std::find(list.begin(), list.end(), listener);
    if (found == list.end()) return;
    list.erase(found);
    if (list.empty()) eventDict().erase(it);
}

std::shared_ptr<EventManager::List> EventManager::ListOf(std::type_index type) {
    auto it = eventDict().find(type);
    return it == eventDict().end() ? nullptr : it->second;
}

bool EventManager::SubscriptionExist(std::type_index type, const EventListenerBase* listener) {
    const auto list = ListOf(type);
    return list && std::find(list->begin(), list->end(), listener) != list->end();
}

}  // namespace Kvt
