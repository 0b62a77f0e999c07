#pragma once
// The framework's dialogs, one per resource path, on a persistent dialog canvas.
// So far only its start-up is here; GI makes it in its fixed order.
namespace TiravoFramework {

class DialogManager {
public:
    // The run's manager, made on first use.
    static DialogManager& Instance();

    DialogManager();
};

}  // namespace TiravoFramework
