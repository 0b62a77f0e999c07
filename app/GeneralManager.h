#pragma once
// The persistent start-up object of the boot scene. When it is created it starts the cloud
// archive store, loads the menus' level lists, writes the SDK's and the framework's settings and
// starts the SDK; once the SDK raises init-complete it publishes IsOverSDK, on which every other
// start-up step waits (polling once a frame, since the engine does not order the boot scene's
// creation steps; on Android the flag is already true when GeneralManager's creation returns).
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Sticker {

class GeneralManager : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.GeneralManager";
    static void RegisterTypes();

    // The start-up object, set when it is created; null before and once it is destroyed.
    static GeneralManager* Instance() { return s_instance.Get(); }
    // For the boot scene's controllers, created in no fixed order: reads the SDK-ready flag once a
    // frame and ends one frame after the first read that saw it set.
    static engine::Routine WaitOverSDK();
    // The debug flag of the start-up object; off without one. Every debug tool asks it itself.
    static bool IsDebug() { return s_instance && s_instance->Debug; }

    // Overwritten when the object is created, whatever the scene data says.
    bool IsIAA = true;          // advertisements only, no paid items
    bool Debug = false;         // debug tools
    bool IsShowHealth = true;   // start-screen health notice
    bool IsShowPublish = true;  // start-screen publication notice

    const std::string& UserMainServerDataName() const { return _userMainServerDataName; }
    const std::string& UserSecondServerDataName() const { return _userSecondServerDataName; }
    const std::string& UserLocalDataName() const { return _userLocalDataName; }
    float CheckDownloadTime() const { return _checkDownloadTime; }
    int AndroidOnlineCSV() const { return _androidOnlineCSV; }
    // True once the SDK has raised init-complete; never false again.
    bool IsOverSDK() const { return _isOverSDK; }
    bool ShowDownLoadPic() const { return _showDownLoadPic; }

    // The system language is Chinese, simplified or traditional.
    static bool CheckIsChinese();
    // Handler of the SDK's memory warning: empties the menus' card cache and unloads unused assets.
    void ReleseResources();
    // The SDK's and the framework's settings for this game.
    void SetGameConfig();

    void OnCreated() override;
    void OnRemoved() override;

private:
    void OnInitComplete();

    float _checkDownloadTime = 60;
    int _androidOnlineCSV = 2;
    std::string _userMainServerDataName = "UserMainServer";
    std::string _userSecondServerDataName = "UserSecondServer";
    std::string _userLocalDataName = "UserLocal";
    bool _isOverSDK = false;
    bool _showDownLoadPic = true;

    static inline engine::Ref<GeneralManager> s_instance;
};

}  // namespace Sticker
