#pragma once
// The marks where a sticker lands: a pooled burst for a correct placement, followed by the
// placement's stars flying to the HUD's star counter; a pooled cross for a wrong drop or a tap
// that peels nothing. The marks on the board are kept in lists so that a change of sorting layer
// (a nested book opening or closing) and the end of the scene can take them all back.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/vemo/MarkControllerBase.h"

namespace engine {
class GameObject;
}

namespace Sticker {

// The cross: scales in, stays `unspawnDelay` seconds of game time, fades out on real time and
// goes back to its pool.
class XMark : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.XMark";
    static constexpr float kScaleInSeconds = 0.25f, kFadeSeconds = 0.25f;

    float unspawnDelay = 3;
    engine::Ref<engine::SpriteRenderer> sprite;

    engine::SpriteRenderer* Sprite() const { return sprite.Get(); }

    void ReadFields(engine::FieldReader& fields) override;
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Routine Lifetime();
    void KillTweens();
};

class MarkController : public Vemo::MarkControllerBase {
public:
    static constexpr const char* kTypeName = "Sticker.MarkController";
    static constexpr int kStarsPerStep = 10;
    static constexpr float kStarSpread = 5, kStarRandomScale = 0.2f;

    std::string currentSortingLayerName;
    engine::Ref<engine::GameObject> incorrectMarkTemplate, correctMarkTemplate;
    std::vector<engine::Ref<XMark>> incorrectMarkList;

    static MarkController* Instance() { return dynamic_cast<MarkController*>(MarkControllerBase::Instance()); }

    void ClearMarkList();
    void ClearCorrectMarkList();
    void ClearIncorrectMarkList();
    void SetSortingOrder(int order);
    void UpdateSortingLayer(const std::string& sortingLayerName);
    void SpawnIncorrect(engine::Vector3 worldPosition);
    // The burst, then 10 x multiplier stars to the HUD's star counter; onComplete runs when the
    // last has landed (at once when no star flies).
    void SpawnCorrect(engine::Vector3 worldPosition, int multiplier, std::function<void()> onComplete);
    void RemoveIncorrectMark(const XMark& mark);

    void ReadFields(engine::FieldReader& fields) override;
    void OnStarted() override;
    void OnRemoved() override;
};

}  // namespace Sticker
