#pragma once
// Weighted random choice: each value is drawn with a chance proportional to its weight.
// Weights are expected to be positive; nothing checks them.
#include <stdexcept>
#include <utility>
#include <vector>

namespace Vemo {

namespace detail {
// Uniform in [0, max], both ends included.
float DrawInclusive(float max);
}  // namespace detail

template <typename T>
class Randomizer {
public:
    struct Item {
        T data;
        float weight = 0;
    };

    void AddItem(Item item) {
        totalWeight_ += item.weight;
        items_.push_back(std::move(item));
    }

    // Removes the first item holding the value, if any.
    void RemoveItem(const T& value) {
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->data == value) {
                totalWeight_ -= it->weight;
                items_.erase(it);
                return;
            }
    }

    T Get() const {
        if (totalWeight_ == 0) return T{};
        return Pick(detail::DrawInclusive(totalWeight_));
    }

    // The value that a draw of r selects: the first item whose running weight exceeds r, else the
    // last one (r at the very end of the range, or a sum that rounding kept below r).
    T Pick(float r) const {
        float sum = 0;
        for (const Item& item : items_) {
            sum += item.weight;
            if (r < sum) return item.data;
        }
        // Removals can leave a rounding rest in the total after the last item is gone.
        if (items_.empty()) throw std::out_of_range("Randomizer: no items to draw from");
        return items_.back().data;
    }

    float TotalWeight() const { return totalWeight_; }
    const std::vector<Item>& Items() const { return items_; }

private:
    float totalWeight_ = 0;
    std::vector<Item> items_;
};

}  // namespace Vemo
