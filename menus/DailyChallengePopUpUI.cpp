/*
 * Animates the daily challenge popup and handles its three buttons. OnCreated binds them,
 * remembers the background's opacity and hides the parts; Show and Hide then run overlapping
 * tweens timed by delays. The canvas goes on first and off last, so that the closing animation can
 * play to its end. Accepting starts the close and then calls onAccept, while the check box saves
 * its choice on each click.
 */
#include "menus/DailyChallengePopUpUI.h"

#include "app/UserData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/helpers/TweenSequences.h"

namespace Sticker {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* go = object.Get()) go->SetActive(on);
}
// Switches the object a component sits on. A Ref to a GameObject takes the overload above, because
// a non-template function wins over an equally good template.
template <typename T>
void SetShown(const engine::Ref<T>& component, bool on) {
    if (T* c = component.Get()) c->gameObject().SetActive(on);
}
}  // namespace

void DailyChallengePopUpUI::OnCreated() {
    SceneSingleton::OnCreated();
    if (engine::Button* b = buttonAccept.Get()) b->onClick.AddListener([this] { ButtonAccept_OnClick(); }, this);
    if (engine::Button* b = buttonCheckBox.Get()) b->onClick.AddListener([this] { ButtonCheckBox_OnClick(); }, this);
    if (engine::Button* b = buttonClose.Get()) b->onClick.AddListener([this] { Hide(); }, this);
    // Read before any fade lowers it; Show fades in to this value.
    if (engine::Image* bg = imageBg.Get()) defaultBgOpacity = bg->color.a;
    SetShown(goCanvas, false);
    SetShown(goPopUp, false);
    SetShown(goCheckMark, false);
    SetShown(imageBg, false);
    SetShown(buttonClose, false);
}

void DailyChallengePopUpUI::OnRemoved() {
    for (engine::Button* b : {buttonAccept.Get(), buttonCheckBox.Get(), buttonClose.Get()})
        if (b) b->onClick.RemoveAll(this);
    SceneSingleton::OnRemoved();
}

void DailyChallengePopUpUI::Show() {
    SetShown(goCanvas, true);
    if (engine::Image* bg = imageBg.Get()) {
        bg->gameObject().SetActive(true);
        TweenPresets::FadeIn(*bg, defaultBgOpacity, 0.25f);
    }
    // The window and the close button both wait 0.25 s, the time the background needs to fade in.
    if (engine::GameObject* window = goPopUp.Get()) TweenSequences::ElasticIn(window->transform(), 0.75f, 0).SetDelay(0.25f);
    if (engine::Button* close = buttonClose.Get()) {
        engine::Ref<engine::Button> ref(close);
        // The button is still inactive from OnCreated or the last Hide, so it is switched on when
        // its delayed tween starts, not at the call.
        TweenPresets::ScaleIn(close->transform(), 0.25f, 0).SetDelay(0.25f).OnStart([ref] {
            if (engine::Button* b = ref.Get()) {
                b->gameObject().SetActive(true);
                b->SetInteractable(true);
            }
        });
    }
}

void DailyChallengePopUpUI::Hide() {
    // The parts leave one after another: the close button until 0.15 s, the window from 0.075 to
    // 0.225 s, the background from 0.15 to 0.4 s. The background ends last, so its callback takes
    // the canvas down.
    if (engine::Button* close = buttonClose.Get()) {
        close->SetInteractable(false);
        TweenPresets::ScaleOutDeactivate(close->transform(), 0.15f);
    }
    if (engine::GameObject* window = goPopUp.Get()) TweenPresets::ScaleOutDeactivate(window->transform(), 0.15f).SetDelay(0.075f);
    if (engine::Image* bg = imageBg.Get()) {
        engine::Ref<engine::Image> bgRef(bg);
        engine::Ref<engine::GameObject> canvas = goCanvas;
        TweenPresets::FadeOut(*bg, 0.25f).SetDelay(0.15f).OnComplete([bgRef, canvas] {
            if (engine::Image* b = bgRef.Get()) b->gameObject().SetActive(false);
            SetShown(canvas, false);
        });
    } else {
        // Without a background there is no last callback to wait for, so the canvas goes at once.
        SetShown(goCanvas, false);
    }
}

void DailyChallengePopUpUI::ButtonAccept_OnClick() {
    Hide();
    // Runs while the closing tweens are still under way; an unset callback is skipped.
    if (onAccept) onAccept();
}

void DailyChallengePopUpUI::ButtonCheckBox_OnClick() {
    isChecked = !isChecked;
    UserData::SetHasAcceptDailyChallengePopUp(isChecked);
    engine::GameObject* mark = goCheckMark.Get();
    if (!mark) return;
    // After a quick second click the earlier scale-out could still be running, and its end would
    // deactivate a mark that has just been shown.
    engine::DOKill(mark->transform());
    if (isChecked) TweenPresets::ScaleIn(mark->transform(), 0.25f, 0);
    else TweenPresets::ScaleOutDeactivate(mark->transform(), 0.15f);
}

void DailyChallengePopUpUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("goCanvas", goCanvas);
    fields.ReadRef("goPopUp", goPopUp);
    fields.ReadRef("goCheckMark", goCheckMark);
    fields.ReadRef("buttonAccept", buttonAccept);
    fields.ReadRef("buttonCheckBox", buttonCheckBox);
    fields.ReadRef("buttonClose", buttonClose);
    fields.ReadRef("imageBg", imageBg);
}

}  // namespace Sticker
