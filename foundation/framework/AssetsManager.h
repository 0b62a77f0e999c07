#pragma once
// Web files and the streaming-assets folder.
// So far only its start-up is here; GI makes it in its fixed order.
namespace TiravoFramework {

class AssetsManager {
public:
    // The run's manager, made on first use.
    static AssetsManager& Instance();

    AssetsManager();
};

}  // namespace TiravoFramework
