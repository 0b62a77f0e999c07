#pragma once
// The short picture messages of the level countdown: one at each tip time ("5tips", "3tips",
// "1tips", "20tips"), and "lose" over a mask when a revived level runs out of time again, after
// which the level is given up.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/tween/Sequence.h"
#include "foundation/vemo/SceneSingleton.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace Sticker {

// One message: scales from 0.8 to one over 0.5 s, stays 3 s, rises to height 50 while fading over
// 1 s, runs its callback and is gone (4.5 s in all, on game time).
class TipShowItem : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.TipShowItem";
    static constexpr float kLifeSeconds = 4.5f;

    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::RectTransform> _window;

    void Init(const std::string& iconName, std::function<void()> cb, float stayTime);

    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    std::function<void()> _callBack;
    float _stayTime = 2;  // kept; the animation has its own timing
    engine::Sequence sequence_;
};

class TipShowUIController : public Vemo::SceneSingleton<TipShowUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.TipShowUIController";
    static void RegisterTypes();

    // The item template (a child kept inactive) and the mask over the board when the level is lost.
    engine::Ref<TipShowItem> _item;
    engine::Ref<engine::GameObject> _Mask;

    TipShowItem* ShowTip(const std::string& iconName, std::function<void()> cb, float stayTime);
    void ShowGameTipTime(int index);
    void GameOver(bool isWin, bool isDeath);

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker
