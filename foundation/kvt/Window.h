#pragma once
// A window of the game base's window stack: its canvases are stacked from a sorting order the
// manager gives it. WindowSingletonMarker on a template makes the window a singleton window.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"

namespace Kvt {

class Window : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Kvt.Window";

    std::int32_t id = 0;
    // Root first, as a rule.
    std::vector<engine::Ref<engine::Canvas>> allCanvas;

    std::int32_t HighestSortOrder() const { return highestSortOrder_; }
    void SetHighestSortOrder(std::int32_t order) { highestSortOrder_ = order; }

    void OnActivated() override { Show({}); }
    virtual void Show(std::function<void()> callback) {}
    virtual void Hide(std::function<void()> callback) {}

    std::int32_t Id() const { return id; }
    void Initialize(std::int32_t newId) { id = newId; }
    // Root canvases take sortOrder, nested ones that override the sorting sortOrder + their own;
    // returns (and keeps) one above the highest order used.
    std::int32_t SetSortingOrder(std::int32_t sortOrder);

    void ReadFields(engine::FieldReader& fields) override;

private:
    std::int32_t highestSortOrder_ = 0;
};

class WindowSingletonMarker : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Kvt.WindowSingletonMarker";
};

}  // namespace Kvt
