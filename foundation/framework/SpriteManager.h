#pragma once
// Sprite atlases by resource path and their sprites by name.
// So far only its start-up is here; GI makes it in its fixed order.
namespace TiravoFramework {

class ISpriteManager {
public:
    virtual ~ISpriteManager() = default;
};

class SpriteManager : public ISpriteManager {
public:
    // The run's manager, made on first use.
    static ISpriteManager& Instance();

    SpriteManager();
};

}  // namespace TiravoFramework
