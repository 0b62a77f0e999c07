/*
 * Shows picture messages for countdown events, each as a copy of one inactive item template. The
 * controller turns a tip index or a final loss into ShowTip, which fills the copy and only then
 * activates it. The item then animates by itself, runs its callback and destroys itself, so a
 * returned item must not be kept beyond its animation.
 */
#include "app/leveltime/TipShowUIController.h"

#include "app/Events.h"
#include "app/Tuning.h"
#include "app/leveltime/FailUIController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/helpers/TweenSequences.h"
#include "foundation/kvt/KvtController.h"

namespace Sticker {

void TipShowUIController::RegisterTypes() {
    engine::TypeRegistry::Register<TipShowUIController>(kTypeName);
    engine::TypeRegistry::Register<TipShowItem>(TipShowItem::kTypeName);
}

// ---- one message

void TipShowItem::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("_icon", _icon);
    fields.ReadRef("_window", _window);
}

// Has to run before OnStarted, which animates from the 0.8 scale set here and later calls the
// stored callback. The sprite is set before SetNativeSize so that the size is taken from the new
// picture.
void TipShowItem::Init(const std::string& iconName, std::function<void()> cb, float stayTime) {
    if (engine::Image* icon = _icon.Get()) {
        icon->sprite = TiravoFramework::LanguageManager::Instance().GetSprite(iconName, false);
        icon->SetNativeSize();
    }
    if (_window) _window->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    _callBack = std::move(cb);
    _stayTime = stayTime;
}

void TipShowItem::OnStarted() {
    engine::Log::Info("TimeScale:" + engine::NumberText::FromFloat(engine::Time::timeScale()));
    TweenSequences::Initialize(sequence_).SetUpdate(false);
    if (engine::RectTransform* window = _window.Get()) {
        sequence_.Append(engine::DOScale(window->transform(), 1.0f, 0.5f).SetEase(engine::Ease::Linear));
        sequence_.AppendInterval(3);
        // Only the height changes during the rise; x and z stay as they are when the item starts.
        const engine::Vector3 at = window->transform().localPosition();
        sequence_.Append(engine::DOLocalMove(window->transform(), {at.x, 50, at.z}, 1).SetEase(engine::Ease::Linear));
    } else {
        // Without a window, a plain wait stands in for the 0.5 + 3 + 1 s of the steps above, so
        // the callback still comes at 4.5 s.
        sequence_.AppendInterval(4.5f);
    }
    if (_icon) {
        engine::Ref<engine::Image> icon = _icon;
        // Joined to the rise, the fade runs with it, from 3.5 s to 4.5 s.
        sequence_.Join(engine::DOFloat<engine::Image>(
                           icon, [icon] { return icon ? icon->color.a : 0.0f; },
                           [icon](float a) {
                               if (icon) icon->color.a = a;
                           },
                           0, 1)
                           .SetEase(engine::Ease::Linear));
    }
    engine::Ref<TipShowItem> self(this);
    sequence_.AppendCallback([self] {
        if (!self) return;
        // The callback is moved out and cleared first, so it runs at most once and survives if it
        // removes this item. That is also why the item is tested again before it is destroyed.
        std::function<void()> cb = std::move(self->_callBack);
        self->_callBack = nullptr;
        if (cb) cb();
        engine::Log::Info("Show Over ");
        if (self) engine::Destroy(self->gameObject());
    });
}

// Stops the animation together with the item, so it does not run on over removed parts.
void TipShowItem::OnRemoved() { TweenSequences::Clear(sequence_); }

// ---- the controller

void TipShowUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("_item", _item);
    fields.ReadRef("_Mask", _Mask);
}

void TipShowUIController::OnCreated() {
    SceneSingleton::OnCreated();
    // A duplicate does not subscribe, otherwise one event would show its message twice.
    if (Instance() != this) return;
    Events::GAMEOVER().Add([this](bool isWin, bool isDeath) { GameOver(isWin, isDeath); }, this);
    Events::GAMETIPTIME().Add([this](int index) { ShowGameTipTime(index); }, this);
}

void TipShowUIController::OnRemoved() {
    Events::GAMEOVER().RemoveAll(this);
    Events::GAMETIPTIME().RemoveAll(this);
    SceneSingleton::OnRemoved();
}

TipShowItem* TipShowUIController::ShowTip(const std::string& iconName, std::function<void()> cb, float stayTime) {
    engine::Log::Info("show Tip IconName:" + iconName);
    if (Kvt::KvtController* game = Kvt::KvtController::Instance()) game->Vibrate();
    if (!_item) {
        engine::Log::Error("TipShowUIController: no item template");
        return nullptr;
    }
    // The template is inactive, so the copy gets its picture and callback before SetActive lets it
    // start.
    engine::GameObject& copy = engine::Instantiate(_item->gameObject(), &transform(), false);
    TipShowItem* item = copy.GetComponent<TipShowItem>();
    if (item) item->Init(iconName, std::move(cb), stayTime);
    copy.SetActive(true);
    return item;
}

void TipShowUIController::ShowGameTipTime(int index) {
    const auto& names = Tuning::GetInstance().TipTimeName;
    // An index outside the list is ignored: with four names, 0 to 3 show a tip and 4 or -1 does
    // nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return;
    ShowTip(names[static_cast<std::size_t>(index)], nullptr, 2);
}

void TipShowUIController::GameOver(bool isWin, bool isDeath) {
    // A win, or a loss without isDeath, shows nothing here.
    if (isWin || !isDeath) return;
    if (_Mask) _Mask->SetActive(true);
    // The level is given up when the message has ended, after 4.5 s; the 2 passed here does not
    // shorten that.
    ShowTip("lose", [] { FailUIController::GiveUpLevel(); }, 2);
}

}  // namespace Sticker
