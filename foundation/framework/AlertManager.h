#pragma once
// Toasts, the loading panel and OK alerts on the framework's persistent alert canvas.
// So far only its start-up is here; GI makes it in its fixed order.
namespace TiravoFramework {

class AlertManager {
public:
    // The run's manager, made on first use.
    static AlertManager& Instance();

    AlertManager();
};

}  // namespace TiravoFramework
