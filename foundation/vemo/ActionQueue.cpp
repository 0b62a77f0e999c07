/*
 * Runs queued actions one at a time: one Update call starts a new head and does nothing more, and
 * later calls either update it or remove it once completed.
 */
#include "foundation/vemo/ActionQueue.h"

#include <stdexcept>
#include <string>

namespace Vemo {

void ActionQueue::Enqueue(Action action) { actions_.push_back(std::make_shared<Action>(std::move(action))); }

void ActionQueue::Insert(int index, Action action) {
    if (index < 0 || static_cast<std::size_t>(index) > actions_.size())
        throw std::out_of_range("ActionQueue.Insert: index " + std::to_string(index) + " is out of range");
    // Index 0 goes ahead of a started head, whose start runs again when it returns to the front.
    actions_.insert(actions_.begin() + index, std::make_shared<Action>(std::move(action)));
}

void ActionQueue::Clear() {
    actions_.clear();
    currentAction_.reset();
}

void ActionQueue::Update() {
    if (actions_.empty()) return;
    // Shared ownership keeps the action alive if its own callback clears the queue.
    std::shared_ptr<Action> head = actions_.front();
    if (head != currentAction_) {
        currentAction_ = head;
        if (head->start) head->start();
        return;
    }
    if (head->completed()) {
        // The test itself may have cleared or reordered the queue.
        if (!actions_.empty() && actions_.front() == head) actions_.erase(actions_.begin());
        currentAction_.reset();
    } else if (head->update) {
        head->update();
    }
}

}  // namespace Vemo
