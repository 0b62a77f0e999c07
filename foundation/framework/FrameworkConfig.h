#pragma once
// The framework's settings. The app's start-up writes the reference resolution and the canvas
// sorting orders before the framework starts; every use reads them afresh.
#include <cstdint>
#include <string>

#include "engine/Math.h"

namespace TiravoFramework {

class FrameworkConfig {
public:
    FrameworkConfig() = delete;

    static inline std::string Version = "1.0.4";
    static inline std::int32_t HttpTimeout = 5;  // seconds, for requests that give none
    // The maker's API and data servers (both end in "/"), read from the settings file at start-up
    // (or given with --server); empty until then, so nothing is sent anywhere by default.
    static inline std::string BaseUrl;
    static inline std::string DataUrl;
    // The data server's folder of this game's files, between DataUrl and a file's path (ends in
    // "/" unless empty).
    static inline std::string DataResourceFolder;
    static inline engine::Vector2 ReferenceResolution{1920, 1080};
    static inline std::int32_t DialogSortingOrder = 99;
    static inline std::int32_t AlertSortingOrder = 999;
    static inline std::int32_t FMCameraDepth = 10;
    static inline std::string FMLoadingPanelPath = "Prefabs/QD_LoadingPanel";
    static inline std::string FMAlertOKPath = "";
    static inline std::string GameLanguageImagePath = "Textures/Language/";
    static inline std::string GameLanguageTextPath = "Language/";
    static inline bool UseFMCamera = false;
    // The canvas render mode: 0 overlay on the screen, 1 through a camera, 2 in the world.
    static inline std::int32_t RenderMode = 0;
};

}  // namespace TiravoFramework
