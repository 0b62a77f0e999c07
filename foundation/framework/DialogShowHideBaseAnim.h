#pragma once
// Base of a dialog's show and close animations, on the dialog's root object. Each time its
// object becomes active it starts the show animation; the dialog starts the close ones.
#include <functional>

#include "engine/Component.h"

namespace TiravoFramework {

class DialogShowHideBaseAnim : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TiravoFramework.DialogShowHideBaseAnim";
    using Done = std::function<void()>;

    float durationIn = 0.4f;   // seconds
    float durationOut = 0.3f;  // seconds

    // Both do nothing here; a subclass animates and calls back when done.
    virtual void ShowWithAnim(Done callback) {}
    virtual void CloseWithAnim(Done callback) {}
    void ShowAnimEnd() {}

    void OnActivated() override { ShowWithAnim([this] { ShowAnimEnd(); }); }
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace TiravoFramework
