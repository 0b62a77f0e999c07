#pragma once
// The framework's dialogs, one per resource path, on a persistent dialog canvas above the game's
// canvases. A dialog's template is loaded first; only then is its mask placed under it, so a
// missing template leaves nothing behind.
#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "foundation/framework/Dialog.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace TiravoFramework {

class DialogManager {
public:
    static constexpr const char* kMaskPath = "Prefabs/QD_UIMask";

    // The run's manager, made on first use.
    static DialogManager& Instance();

    DialogManager();
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;
    ~DialogManager();

    engine::Canvas* DialogCanvas() const { return dialogCanvas_.Get(); }

    Dialog* Create(const std::string& path, Dialog::ClosedCallback cb);
    Dialog* Create(const std::string& path, const std::any& param, Dialog::ClosedCallback cb);
    Dialog* Create(const std::string& path, const std::any& param, PanelMaskMode maskMode, Dialog::ClosedCallback cb);
    // Null (logged) when the path is open already. Throws std::runtime_error "not find dialog " +
    // path when there is no template at the path.
    Dialog* CreateDialog(const std::string& path, const std::any& param, PanelMaskMode maskMode, Dialog::ClosedCallback cb);

    bool HasDialog(std::string_view path) const;
    bool HasDialog() const { return !Dialogs.empty(); }
    void ReleaseMask(engine::GameObject* mask);

    // Makes the canvas, or points it at the camera again (a scene load brings a new main camera).
    void InitCanvas();
    // Calls InitCanvas after every scene load.
    void Init();

private:
    friend class Dialog;
    // Drops the path when it is still this dialog's.
    void Forget(const std::string& path, const Dialog* dialog);

    engine::Ref<engine::Canvas> dialogCanvas_;
    std::map<std::string, engine::Ref<Dialog>, std::less<>> Dialogs;
    std::uint64_t sceneLoadedId_ = 0;
};

}  // namespace TiravoFramework
