#pragma once
// The framework's service locator. Its first use in a run starts the managers in a fixed order
// (routine host, scenes, HTTP, dialogs, alerts, languages, pools, sprites, CSV reader, assets);
// afterwards each member hands out one of them. Nothing can be registered or replaced.
namespace engine {
class GameObject;
}

namespace TiravoFramework {

class AlertManager;
class AssetsManager;
class AudioManager;
class ConfigReader;
class DialogManager;
class HttpManager;
class IObjectPoolManager;
class ISpriteManager;
class LanguageManager;
class RoutineManager;
class SceneManager;

class GI {
public:
    GI() = delete;

    // Starts the framework if it has not started, then creates the audio player's object.
    static void Init();

    // Null until Init created the player.
    static AudioManager* Audio();
    // The framework camera's object; the first read creates it.
    static engine::GameObject* Camera();
    static RoutineManager& Routines();
    static TiravoFramework::SceneManager& SceneManager();
    static HttpManager& Http();
    static AlertManager& Alert();
    static DialogManager& DialogMgr();
    static LanguageManager& Language();
    static IObjectPoolManager& PoolMgr();
    static ISpriteManager& Sprite();
    static ConfigReader& Config();
    static AssetsManager& Assets();

private:
    static void StartUp();
    template <typename Manager> static decltype(auto) Started();
};

}  // namespace TiravoFramework
