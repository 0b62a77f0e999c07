/*
 * Opens dialogs from templates on one shared canvas and keeps a map from path to open dialog. The
 * Create overloads all end in CreateDialog, which makes the mask and the copy, sets the dialog up
 * and registers it. On closing, the dialog calls back into ReleaseMask and Forget, which frees its
 * path. A scene-load handler keeps the canvas supplied with a camera.
 */
#include "foundation/framework/DialogManager.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "foundation/framework/FrameworkCanvas.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/FrameworkUiTypes.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {

DialogManager& DialogManager::Instance() { return engine::Engine::Current().RunLocal<DialogManager>(); }

DialogManager::DialogManager() {
    RegisterUiTypes();  // the dialog templates name the framework's components
    Utility::Debug::LogFM("DialogManager init");
    InitCanvas();
    Init();
}

// Run-local objects go newest first, so the scene events (made by Init) are still there.
DialogManager::~DialogManager() {
    // The handler captures this, so it must be taken off before the manager goes; with no engine
    // left there is no event to reach.
    if (engine::Engine::TryCurrent()) engine::SceneManager::sceneLoaded().Remove(sceneLoadedId_);
}

void DialogManager::InitCanvas() {
    // An existing canvas, and the dialogs on it, stay as they are; only its camera is set anew.
    if (engine::Canvas* canvas = dialogCanvas_.Get()) canvas->worldCamera = FrameworkCanvas::CanvasCamera();
    else dialogCanvas_ = &FrameworkCanvas::Create("DialogCanvas", FrameworkConfig::DialogSortingOrder);
}

void DialogManager::Init() {
    sceneLoadedId_ = engine::SceneManager::sceneLoaded().Add([this](engine::Scene&, engine::LoadSceneMode) { InitCanvas(); }, this);
}

// The overloads without a mask mode use Block: a mask is placed, but clicking it does not close
// the dialog.
Dialog* DialogManager::Create(const std::string& path, Dialog::ClosedCallback cb) {
    return CreateDialog(path, {}, PanelMaskMode::Block, std::move(cb));
}

Dialog* DialogManager::Create(const std::string& path, const std::any& param, Dialog::ClosedCallback cb) {
    return CreateDialog(path, param, PanelMaskMode::Block, std::move(cb));
}

Dialog* DialogManager::Create(const std::string& path, const std::any& param, PanelMaskMode maskMode, Dialog::ClosedCallback cb) {
    return CreateDialog(path, param, maskMode, std::move(cb));
}

Dialog* DialogManager::CreateDialog(const std::string& path, const std::any& param, PanelMaskMode maskMode,
                                    Dialog::ClosedCallback cb) {
    // A path counts as open until Forget drops it, so a dialog still playing its hide animation
    // refuses a second one.
    if (HasDialog(path)) {
        engine::Log::Error("Dialog already exists，path:" + path);
        return nullptr;
    }
    const engine::GameObject* prefab = engine::Resources::LoadTemplate(path);
    if (!prefab) throw std::runtime_error("not find dialog " + path);
    InitCanvas();  // a canvas destroyed behind our back is made again
    engine::Transform& parent = dialogCanvas_->transform();

    engine::GameObject* maskObj = nullptr;
    if (maskMode == PanelMaskMode::Block || maskMode == PanelMaskMode::ClickDisappear) {
        if (const engine::GameObject* maskPrefab = engine::Resources::LoadTemplate(kMaskPath)) {
            // Made before the dialog's copy under the same parent, so it lies behind this dialog
            // but above those already there. Without a mask template the dialog opens with no
            // mask.
            maskObj = &engine::Instantiate(*maskPrefab, &parent, false);
            maskObj->transform().SetAsLastSibling();
        }
    }

    engine::GameObject& copy = engine::Instantiate(*prefab, &parent, false);
    Dialog* dialog = copy.GetComponent<Dialog>();
    // A template without a Dialog component gets a plain one, so it can still be closed and
    // tracked.
    if (!dialog) dialog = &copy.AddComponent<Dialog>();
    // Init runs before the mask, callback, path and registration are set, so an override cannot
    // rely on mask(), DialogPath or HasDialog for itself.
    dialog->Init(param);
    dialog->InitMask(maskObj, maskMode == PanelMaskMode::ClickDisappear);
    // The dialog pointer is only compared in Forget, not followed. The path is dropped before the
    // caller's callback runs, so that callback can open the path again.
    dialog->_closedCallback = [this, path, dialog, cb = std::move(cb)](const std::any& result) {
        Forget(path, dialog);
        if (cb) cb(result);
    };
    dialog->DialogPath = path;
    // From here on, DestaroyPanel and OnRemoved hand the mask and the path back to this manager.
    dialog->registered_ = true;
    Dialogs.insert_or_assign(path, engine::Ref<Dialog>(dialog));
    return dialog;
}

bool DialogManager::HasDialog(std::string_view path) const { return Dialogs.find(path) != Dialogs.end(); }

void DialogManager::ReleaseMask(engine::GameObject* mask) {
    if (mask) engine::Destroy(*mask);
}

void DialogManager::Forget(const std::string& path, const Dialog* dialog) {
    auto it = Dialogs.find(path);
    // Drops an entry whose dialog is gone or is the given one. If another dialog has since taken
    // the path, a late call for the old one leaves it alone.
    if (it != Dialogs.end() && (!it->second || it->second.Get() == dialog)) Dialogs.erase(it);
}

}  // namespace TiravoFramework
