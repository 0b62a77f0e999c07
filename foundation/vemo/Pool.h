#pragma once
// A free list driven by four operations: make an item, prepare one that is handed out, put one
// away, release one. The pool does not remember what it handed out, and it cannot tell when an
// item is recycled twice (it would then be handed out twice).
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Vemo {

template <typename T>
class Pool {
public:
    using Make = std::function<T()>;
    using Step = std::function<void(T&)>;

    Pool(Make constructor, Step onGet, Step onRecycle, Step onDispose)
        : constructor_(std::move(constructor)), onGet_(std::move(onGet)), onRecycle_(std::move(onRecycle)),
          onDispose_(std::move(onDispose)) {
        if (!constructor_ || !onGet_ || !onRecycle_ || !onDispose_)
            throw std::invalid_argument("Pool: all four operations are required");
    }

    // The free items; the last one is the next handed out.
    const std::vector<T>& Bin() const { return bin_; }

    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            T item = constructor_();
            onRecycle_(item);
            bin_.push_back(std::move(item));
        }
    }

    T Get() {
        T item = Take();
        onGet_(item);
        return item;
    }

    void Recycle(T item) {
        onRecycle_(item);
        bin_.push_back(std::move(item));
    }

    // Releases the free items, most recently recycled first; items handed out are not touched.
    void Dispose() {
        while (!bin_.empty()) {
            T item = std::move(bin_.back());
            bin_.pop_back();
            onDispose_(item);
        }
    }

private:
    T Take() {
        if (bin_.empty()) return constructor_();
        T item = std::move(bin_.back());
        bin_.pop_back();
        return item;
    }

    Make constructor_;
    Step onGet_;
    Step onRecycle_;
    Step onDispose_;
    std::vector<T> bin_;
};

}  // namespace Vemo
