#pragma once
// The loading screen of the boot scene and every change of the content scene. The boot scene stays
// for the whole run; exactly one content scene, "Menu" or "Game", is loaded additively beside it.
// A change turns a page in over the screen, unloads the old scene, waits for the SDK, loads the new
// one and turns the page out; for "Game" the page stays until the level has set itself up and 2 s
// more, and then the level countdown starts. The same screen shows a progress bar for the cold
// start and for a resume.
//
// Nothing here has a time limit: without the SDK, or with a level that never finishes its set-up,
// the page stays in. Show and Hide are not guarded against overlapping; callers check IsLoading.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "foundation/vemo/SceneSingleton.h"

namespace engine {
class Camera;
class CanvasGroup;
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace Sticker {

class PageFlip;

class LoadingController : public Vemo::SceneSingleton<LoadingController> {
public:
    static constexpr const char* kTypeName = "Sticker.LoadingController";
    using Action = std::function<void()>;

    static constexpr float kPageTurnSeconds = 0.7f;
    static constexpr float kFadeSeconds = 0.75f;
    static constexpr float kPreloaderSeconds = 3;
    static constexpr float kGameSettleSeconds = 2;

    static void RegisterTypes();

    // The page in, the old scene out, the SDK ready, the next scene in, the page out.
    // additionalAction runs once the page is in, before the unload (saving, analytics).
    void SceneTransition(std::string currentScene, std::string nextScene, bool unloadAssets, Action additionalAction);
    // Loads a content scene beneath a page that is already in (the first scene, the preloader's).
    void LoadSceneReadly(std::string nextScene);
    // The loading screen with the cold-start progress bar; an empty name loads nothing.
    void Preloader(std::string nextScene);
    void ShowResume(float loadingTime);
    void HideResume();
    // Turns the page in / out, then runs the action.
    void Show(Action action);
    void Hide(Action action);

    bool IsLoading() const;
    static bool CheckIsChinese();

    // The scale of the page so that it covers the loading camera's view: (W/10, 0.1, H/10), or on a
    // wide screen (W > H) a portrait page (H*H/W/10, 0.1, H/10), where H = 2 * orthoSize.
    static engine::Vector3 PageScale(float orthoSize, float screenWidth, float screenHeight);
    // The bar's caption: the ceiling of value * 100 and "%".
    static std::string PercentText(float value);
    float EvaluatePreloaderCurve(float t) const;

    void OnCreated() override;
    void OnLateFrame() override;
    void ReadFields(engine::FieldReader& fields) override;

    // Scene data.
    engine::Ref<engine::Camera> targetCamera;
    bool isHidingResume = false;
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<PageFlip> pageFlip;
    engine::Ref<PageFlip> zhPageFlip;
    engine::Ref<PageFlip> zhAndroidPageFlip;
    engine::Ref<engine::CanvasGroup> downloadStatus;
    engine::Ref<engine::Text> downloadText;
    engine::Ref<engine::Slider> downloadProgressBar;
    engine::Ref<engine::Text> downloadProgressText;
    // Keys (elapsed fraction, bar value), joined by straight lines.
    std::vector<engine::Vector2> preloaderProgressCurve{{0, 0}, {1, 1}};
    float maxTurn = 45;
    engine::Ref<engine::GameObject> tiravoShow;
    engine::Ref<engine::Text> readyShow;
    engine::Ref<engine::GameObject> enMesh;
    engine::Ref<engine::GameObject> chMesh;
    engine::Ref<engine::GameObject> chAndroidMesh;

    PageFlip* MainPageFlip() const { return _mainPageFlip.Get(); }

private:
    void LockAndSetupLoadingScreenOrientation();
    void UnlockLoadingScreenOrientation();
    void UpdateScale();
    void SetTurn(float turn);
    void SetPageShown(bool shown);
    void ShowProgress(float value);
    // The next scene beneath the page: for "Game" the wait for the level, else the page out.
    void LoadNext(const std::string& nextScene);
    engine::Routine Transition(std::string currentScene, std::string nextScene, bool unloadAssets);
    engine::Routine LoadReadly(std::string nextScene);
    engine::Routine WaitForLoadGameOver();
    engine::Routine FillProgress(float loadingTime);
    engine::Routine PreloaderRoutine(std::string nextScene);
    engine::Routine ResumeRoutine(float loadingTime);
    // An endless 0-to-1 alpha pulse of the label, kept in `slot` (the previous one stops).
    void Pulse(engine::Text& label, engine::Tween& slot);

    engine::Ref<PageFlip> _mainPageFlip;
    engine::Tween readyPulse;
    engine::Tween downloadPulse;
};

}  // namespace Sticker
