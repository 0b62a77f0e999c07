#pragma once
// Toasts and the loading panel on the framework's persistent alert canvas, and OK alerts, which
// are dialogs (so they lie on the dialog canvas, above the alert canvas).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace TiravoFramework {

class Alert;
class AlertLoading;
class AlertOK;

class AlertManager {
public:
    static constexpr const char* kAlertPath = "Prefabs/QD_Alert";

    // The run's manager, made on first use.
    static AlertManager& Instance();

    AlertManager();
    AlertManager(const AlertManager&) = delete;
    AlertManager& operator=(const AlertManager&) = delete;
    ~AlertManager();

    engine::Canvas* AlertCanvas() const { return alertCanvas_.Get(); }
    TiravoFramework::AlertLoading* loadingPanel() const { return _loadingPanel.Get(); }

    // A new toast for `_time` seconds of game time (it goes 0.5 s later).
    TiravoFramework::Alert* Show(const std::string& _str, float _time);
    // Show with the current language's text of the key (the key itself when it has none).
    TiravoFramework::Alert* ShowLan(const std::string& _lanKey, float _time);
    // Shows the one loading panel and (re)starts its automatic hide after `timeout` seconds.
    TiravoFramework::AlertLoading* ShowLoading(float timeout, const std::string& msg = "");
    void HideLoading();
    // The callbacks may be empty; a closed alert calls the one its button stands for.
    TiravoFramework::AlertOK* AlertOK(const std::string& message, std::function<void()> okBtnClick);
    TiravoFramework::AlertOK* AlertOkAndCancel(const std::string& message, std::function<void()> okBtnClick,
                                               std::function<void()> cancelBtnClick);
    void SetCamera(engine::Camera* camera);

    // FrameworkConfig::FMAlertOKPath, else the landscape or portrait template by the reference
    // resolution.
    static std::string GetPath();

private:
    void PointCamera();

    engine::Ref<engine::Canvas> alertCanvas_;
    engine::Ref<TiravoFramework::AlertLoading> _loadingPanel;
    engine::RoutineHandle _loadingRoutine;
    std::uint64_t sceneLoadedId_ = 0;
};

}  // namespace TiravoFramework
