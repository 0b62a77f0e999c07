#pragma once
// The behaviours of one kind that a system visits each frame, in creation order. Destroyed ones
// drop out by themselves; inactive or disabled ones are skipped.
#include <algorithm>
#include <vector>

#include "engine/Object.h"

namespace engine {

template <typename T>
class LiveList {
public:
    // Once per item (from its OnCreated).
    void Add(T* item) { items_.emplace_back(item); }
    std::vector<T*> Live() {
        std::erase_if(items_, [](const Ref<T>& r) { return !r; });
        std::vector<T*> out;
        out.reserve(items_.size());
        for (auto& r : items_)
            if (r->isActiveAndEnabled()) out.push_back(r.Get());
        return out;
    }

private:
    std::vector<Ref<T>> items_;
};

}  // namespace engine
