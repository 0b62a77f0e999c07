#pragma once
// Switches an object, or the object of a component, on or off through a Ref that may be empty
// (a scene field left unset).
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Sticker::UI {

inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
template <typename T>
void SetActive(const engine::Ref<T>& component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

}  // namespace Sticker::UI
