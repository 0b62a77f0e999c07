#pragma once
// The part of the board's mark controller that the game base reaches: the level session's
// MarkController derives from this, so it is the registered scene singleton, and keeps here the
// correct-mark effects it spawned and has not cleared yet. A pooled correct mark takes itself off
// the list when its lifetime ends (Vemo::ParticleController).
#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Vemo {

class MarkControllerBase : public SceneSingleton<MarkControllerBase> {
public:
    std::vector<engine::Ref<engine::GameObject>> correctMarkList;

    // Removes the first entry that is this object.
    void RemoveCorrectMark(const engine::GameObject& mark) {
        auto it = std::find_if(correctMarkList.begin(), correctMarkList.end(),
                               [&](const engine::Ref<engine::GameObject>& m) { return m.Get() == &mark; });
        if (it != correctMarkList.end()) correctMarkList.erase(it);
    }
};

}  // namespace Vemo
