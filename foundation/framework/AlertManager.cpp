/*
 * Puts toasts and a loading panel on a canvas of its own and opens OK alerts through
 * DialogManager. Toasts are instantiated per call and time themselves out, while the loading panel
 * is kept in _loadingPanel and hidden by a single timer that ShowLoading restarts. The two alert
 * methods wrap the caller's functions in one result callback, then fill in the dialog that
 * CreateDialog returned. What could not be shown comes back as null, so callers must test the
 * pointer.
 */
#include "foundation/framework/AlertManager.h"

#include <any>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "foundation/framework/Alert.h"
#include "foundation/framework/AlertLoading.h"
#include "foundation/framework/AlertOK.h"
#include "foundation/framework/DialogManager.h"
#include "foundation/framework/FrameworkCanvas.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/FrameworkUiTypes.h"
#include "foundation/framework/GI.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/framework/RoutineManager.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {

AlertManager& AlertManager::Instance() { return engine::Engine::Current().RunLocal<AlertManager>(); }

AlertManager::AlertManager() {
    RegisterUiTypes();
    Utility::Debug::LogFM("AlertManager init");
    engine::Canvas& canvas = FrameworkCanvas::Create("AlertCanvas", FrameworkConfig::AlertSortingOrder);
    canvas.transform().SetPosition({0, 0, 90});
    alertCanvas_ = &canvas;
    // The canvas is pointed at the framework's camera again after a scene load. The id is kept
    // because the destructor needs it to remove the handler.
    sceneLoadedId_ = engine::SceneManager::sceneLoaded().Add([this](engine::Scene&, engine::LoadSceneMode) { PointCamera(); }, this);
}

AlertManager::~AlertManager() {
    // The handler captures this, so it must not outlive the manager; with no current engine the
    // removal is skipped.
    if (engine::Engine::TryCurrent()) engine::SceneManager::sceneLoaded().Remove(sceneLoadedId_);
}

void AlertManager::PointCamera() {
    if (engine::Canvas* canvas = alertCanvas_.Get()) canvas->worldCamera = FrameworkCanvas::CanvasCamera();
}

// A camera set here lasts until the next scene load, when PointCamera replaces it.
void AlertManager::SetCamera(engine::Camera* camera) {
    if (engine::Canvas* canvas = alertCanvas_.Get()) canvas->worldCamera = camera;
}

Alert* AlertManager::Show(const std::string& _str, float _time) {
    engine::Canvas* canvas = alertCanvas_.Get();
    const engine::GameObject* prefab = engine::Resources::LoadTemplate(kAlertPath);
    if (!canvas || !prefab) return nullptr;  // logged by the loader, or the canvas was destroyed
    engine::GameObject& copy = engine::Instantiate(*prefab, &canvas->transform(), false);
    copy.transform().SetAsLastSibling();
    Alert* alert = copy.GetComponent<Alert>();
    if (!alert) {
        engine::Log::Error(std::string("AlertManager: ") + kAlertPath + " has no Alert");
        // The copy is already on the canvas and no timer would ever remove it, so it is destroyed
        // here.
        engine::Destroy(copy);
        return nullptr;
    }
    alert->Init(_str, _time);
    return alert;
}

Alert* AlertManager::ShowLan(const std::string& _lanKey, float _time) {
    return Show(LanguageManager::Instance().GetText(_lanKey), _time);
}

AlertLoading* AlertManager::ShowLoading(float timeout, const std::string& msg) {
    // The old timer must stop first. Otherwise a call with a timeout of 10, made 3 seconds into a
    // timeout of 5, would lose its panel after 2 seconds.
    GI::Routines().Stop(_loadingRoutine);
    _loadingRoutine = {};
    if (!_loadingPanel) {
        engine::Canvas* canvas = alertCanvas_.Get();
        const engine::GameObject* prefab = engine::Resources::LoadTemplate(FrameworkConfig::FMLoadingPanelPath);
        if (!canvas || !prefab) return nullptr;
        engine::GameObject& copy = engine::Instantiate(*prefab, &canvas->transform(), false);
        _loadingPanel = copy.GetComponent<AlertLoading>();
        if (!_loadingPanel) {
            engine::Log::Error("AlertManager: " + FrameworkConfig::FMLoadingPanelPath + " has no AlertLoading");
            engine::Destroy(copy);
            return nullptr;
        }
    }
    _loadingPanel->Show(msg);
    _loadingRoutine = GI::Routines().Delay(timeout, [this] { HideLoading(); });
    return _loadingPanel.Get();
}

void AlertManager::HideLoading() {
    // Hiding early cancels the pending automatic hide as well, so no timer is left over from this
    // showing.
    GI::Routines().Stop(_loadingRoutine);
    _loadingRoutine = {};
    if (AlertLoading* panel = _loadingPanel.Get()) panel->Hide();
}

std::string AlertManager::GetPath() {
    if (!FrameworkConfig::FMAlertOKPath.empty()) return FrameworkConfig::FMAlertOKPath;
    // 1920 by 1080 gives the first template; 1080 by 1920, or two equal sides, gives the second.
    const auto& r = FrameworkConfig::ReferenceResolution;
    return r.x > r.y ? "Prefabs/QD_LSAlertOK" : "Prefabs/QD_PAlertOK";
}

namespace {
// The pointer form of any_cast yields null instead of throwing, so an empty result or one of
// another type counts as None.
UIResult ResultOf(const std::any& result) {
    const UIResult* r = std::any_cast<UIResult>(&result);
    return r ? *r : UIResult::None;
}

// The opened dialog as an OK alert; a template without one gets nothing filled in.
TiravoFramework::AlertOK* AsAlertOK(Dialog* dialog) {
    // A null dialog passes through as null without a log; only an opened dialog of the wrong type
    // is reported.
    auto* alert = dynamic_cast<TiravoFramework::AlertOK*>(dialog);
    if (dialog && !alert) engine::Log::Error("AlertManager: " + dialog->DialogPath + " has no AlertOK");
    return alert;
}
}  // namespace

TiravoFramework::AlertOK* AlertManager::AlertOK(const std::string& message, std::function<void()> okBtnClick) {
    Dialog* dialog = DialogManager::Instance().CreateDialog(GetPath(), {}, PanelMaskMode::Block,
                                                             [okBtnClick = std::move(okBtnClick)](const std::any& result) {
                                                                 // Any result but OK, None included, ends the alert
                                                                 // without a call.
                                                                 if (ResultOf(result) == UIResult::OK && okBtnClick) okBtnClick();
                                                             });
    TiravoFramework::AlertOK* alert = AsAlertOK(dialog);
    if (alert) alert->ShowAlertOK(message);
    return alert;
}

TiravoFramework::AlertOK* AlertManager::AlertOkAndCancel(const std::string& message, std::function<void()> okBtnClick,
                                                         std::function<void()> cancelBtnClick) {
    Dialog* dialog = DialogManager::Instance().CreateDialog(
        GetPath(), {}, PanelMaskMode::Block,
        [okBtnClick = std::move(okBtnClick), cancelBtnClick = std::move(cancelBtnClick)](const std::any& result) {
            // Everything that is not OK counts as a cancel, so a dialog closed with no result
            // still runs cancelBtnClick.
            if (ResultOf(result) == UIResult::OK) {
                // The test for an empty function sits inside the OK branch, so that OK without a
                // callback does not end up in the cancel branch.
                if (okBtnClick) okBtnClick();
            } else if (cancelBtnClick) {
                cancelBtnClick();
            }
        });
    TiravoFramework::AlertOK* alert = AsAlertOK(dialog);
    if (alert) alert->ShowAlertAndCancel(message);
    return alert;
}

}  // namespace TiravoFramework
