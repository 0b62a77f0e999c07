#pragma once
// A module that loads in the background after EzLauncher::Launch starts it.
namespace engine {
class GameObject;
}

namespace Vemo::Module::Launcher {

class ILauncher {
public:
    virtual ~ILauncher() = default;
    // From 0 to 1.
    virtual float GetProgress() = 0;
    // go is the launcher's own object, for modules that need a host.
    virtual void Launch(engine::GameObject& go) = 0;
};

}  // namespace Vemo::Module::Launcher
