#pragma once
// Multi-frame actions worked off one at a time; the owner calls Update once a frame. An action's
// start runs in the first call that finds it at the head, its completion test is first asked one
// call later, and each later call either removes it or runs one update.
#include <functional>
#include <memory>
#include <vector>

namespace Vemo {

class ActionQueue {
public:
    struct Action {
        std::function<void()> start;      // optional
        std::function<void()> update;     // optional
        std::function<bool()> completed;  // required: asking an action without it throws
    };

    void Enqueue(Action action);
    // Throws std::out_of_range when index is not in [0, count].
    void Insert(int index, Action action);
    // The only way to drop a started action.
    void Clear();
    void Update();

    bool IsEmpty() const { return actions_.empty(); }
    std::size_t Count() const { return actions_.size(); }

private:
    // Shared so that the head is recognised by identity when something is inserted before it.
    std::vector<std::shared_ptr<Action>> actions_;
    std::shared_ptr<Action> currentAction_;
};

}  // namespace Vemo
