/*
 * Covers the screen with a turning page while scenes change, the app starts or it resumes. A turn
 * of 0 is the flat page and maxTurn the page turned away; Show and Hide animate between the two
 * and then run an action. SceneTransition shows the page, unloads the old scene and reaches
 * LoadNext, which Preloader also reaches after its progress bar. For the game scene the page waits
 * for the level's set-up flags; for others it turns out at once. Show, Preloader and ShowResume
 * lock the screen orientation, and the end of Hide sets it up again.
 */
#include "app/LoadingController.h"

#include <algorithm>
#include <cmath>

#include "app/Events.h"
#include "app/GeneralManager.h"
#include "app/LevelSession.h"
#include "app/PageFlip.h"
#include "app/ScreenOrientationController.h"
#include "app/Tuning.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/vemo/Wait.h"

namespace Sticker {

namespace {
constexpr std::string_view kGameScene = "Game";
constexpr std::string_view kBannerPlacement = "default";

bool IsOverSDK() {
    GeneralManager* general = GeneralManager::Instance();
    // False while there is no general manager, so the routines waiting on this keep waiting.
    return general && general->IsOverSDK();
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
}  // namespace

void LoadingController::RegisterTypes() {
    engine::TypeRegistry::Register<LoadingController>(kTypeName);
    engine::TypeRegistry::Register<PageFlip>(PageFlip::kTypeName);
}

void LoadingController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("canvas", canvas);
    fields.ReadRef("pageFlip", pageFlip);
    fields.ReadRef("zhPageFlip", zhPageFlip);
    fields.ReadRef("zhAndroidPageFlip", zhAndroidPageFlip);
    fields.ReadRef("downloadStatus", downloadStatus);
    fields.ReadRef("downloadText", downloadText);
    fields.ReadRef("downloadProgressBar", downloadProgressBar);
    fields.ReadRef("downloadProgressText", downloadProgressText);
    if (fields.Has("preloaderProgressCurve")) {
        std::vector<engine::Vector2> keys;
        for (const auto& key : fields.Json().at("preloaderProgressCurve")) {
            try {
                keys.push_back(engine::FieldReader::Convert<engine::Vector2>(key));
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("LoadingController: bad preloaderProgressCurve key: ") + e.what());
            }
        }
        // A bad key costs only itself; when no key can be read, the curve set before stays. Keys
        // are taken in file order and have to rise in x, as nothing here sorts them.
        if (!keys.empty()) preloaderProgressCurve = std::move(keys);
    }
    fields.Read("maxTurn", maxTurn);
    fields.ReadRef("tiravoShow", tiravoShow);
    fields.ReadRef("readyShow", readyShow);
    fields.ReadRef("enMesh", enMesh);
    fields.ReadRef("chMesh", chMesh);
    fields.ReadRef("chAndroidMesh", chAndroidMesh);
}

bool LoadingController::CheckIsChinese() { return GeneralManager::CheckIsChinese(); }

// Show switches the canvas on at its second tween step, so this is still false for a moment after
// Show is called.
bool LoadingController::IsLoading() const { return canvas && canvas->activeSelf(); }

void LoadingController::OnCreated() {
    SceneSingleton::OnCreated();
    if (Instance() != this) return;
    const bool chinese = CheckIsChinese();
    // One page is kept: the Chinese one for a Chinese system, the English one otherwise.
    for (engine::Ref<engine::GameObject>* mesh : {&enMesh, &chMesh, &chAndroidMesh}) {
        const bool keep = mesh == (chinese ? &chAndroidMesh : &enMesh);
        if (!keep && *mesh) engine::Destroy(**mesh);
    }
    targetCamera = GetComponent<engine::Camera>();
    if (targetCamera) targetCamera->SetEnabled(false);  // on only while the page shows
    _mainPageFlip = chinese ? zhAndroidPageFlip : pageFlip;
}

// ---- page geometry

engine::Vector3 LoadingController::PageScale(float orthoSize, float screenWidth, float screenHeight) {
    // An orthographic size is half the view's height, and the page is a plane 10 units wide, hence
    // the divisions by 10. Size 5 on 1080 x 1920 gives h = 10, w = 5.625 and a scale of (0.5625,
    // 0.1, 1).
    const float h = 2 * orthoSize;
    const float w = h * screenWidth / screenHeight;
    if (w <= h) return {w / 10, 0.1f, h / 10};
    // A view wider than high gets the page of the same screen held upright: 1920 x 1080 gives w =
    // 17.78 and again a width of 0.5625.
    return {h * (h / w) / 10, 0.1f, h / 10};
}

void LoadingController::UpdateScale() {
    if (!targetCamera || !_mainPageFlip) return;
    // While no other camera is the main one, as can happen between two scenes, the last size is
    // kept.
    if (engine::Camera* main = engine::Camera::main(); main && main != targetCamera.Get())
        targetCamera->orthographicSize = main->orthographicSize;
    const float sw = static_cast<float>(engine::Screen::width());
    const float sh = static_cast<float>(engine::Screen::height());
    const float h = 2 * targetCamera->orthographicSize;
    const engine::Vector3 scale = PageScale(targetCamera->orthographicSize, sw, sh);
    // The page is a 10 x 10 plane in the loading camera's view; on the canvas that is a share of
    // the screen, centred, the page turning about its left edge.
    const float share = std::min(1.0f, scale.x * 10 / (h * sw / sh));
    // With size 5 on 1920 x 1080 the share is 5.625 / 17.78 = 0.316, so the page spans 0.342 to
    // 0.658 of the width; on an upright screen the share is 1.
    if (auto* rt = _mainPageFlip->GetComponent<engine::RectTransform>())
        rt->SetAnchors({(1 - share) / 2, 0}, {(1 + share) / 2, 1});
}

void LoadingController::OnLateFrame() {
    if (targetCamera && targetCamera->enabled()) UpdateScale();
}

void LoadingController::LockAndSetupLoadingScreenOrientation() {
    // Locked first, so that the page is measured for the orientation that stays.
    ScreenOrientationController::LockCurrentOrientation();
    UpdateScale();
}

void LoadingController::UnlockLoadingScreenOrientation() { ScreenOrientationController::SetupScreenOrientation(); }

// ---- page in and out

void LoadingController::SetTurn(float turn) {
    if (_mainPageFlip) _mainPageFlip->SetTurn(turn);
}

void LoadingController::SetPageShown(bool shown) {
    if (targetCamera) targetCamera->SetEnabled(shown);
    if (_mainPageFlip) _mainPageFlip->gameObject().SetActive(shown);
}

void LoadingController::Show(Action action) {
    LockAndSetupLoadingScreenOrientation();
    // Turned away before it is made visible, so the flat page does not flash up first.
    SetTurn(maxTurn);
    SetPageShown(true);
    engine::Ref<LoadingController> self(this);
    // Shared, so that copies of the callback count together.
    auto updates = std::make_shared<int>(0);
    engine::DOFloat<LoadingController>(
        self, [self] { return self && self->_mainPageFlip ? self->_mainPageFlip->turn() : 0.0f; },
        [self](float turn) { self->SetTurn(turn); }, 0, kPageTurnSeconds)
        .SetEase(engine::Ease::OutQuart)
        .OnUpdate([self, updates] {
            // The page has covered the screen by the second step, so the canvas may show.
            if (++*updates >= 2 && self->canvas && !self->canvas->activeSelf()) self->canvas->SetActive(true);
        })
        .OnComplete([action] {
            if (action) action();
        });
}

void LoadingController::Hide(Action action) {
    if (downloadStatus && downloadStatus->gameObject().activeSelf())
        TweenPresets::FadeOutDeactivate(*downloadStatus, kFadeSeconds);
    SetTurn(0);
    SetPageShown(true);
    SetActive(canvas, true);
    engine::Ref<LoadingController> self(this);
    engine::DOFloat<LoadingController>(
        self, [self] { return self && self->_mainPageFlip ? self->_mainPageFlip->turn() : 0.0f; },
        [self](float turn) { self->SetTurn(turn); }, maxTurn, kPageTurnSeconds)
        .SetEase(engine::Ease::InQuart)
        .OnComplete([self, action] {
            self->SetPageShown(false);
            SetActive(self->canvas, false);
            // The captions stop pulsing once nobody can see them.
            self->readyPulse.Kill();
            self->downloadPulse.Kill();
            // Runs with the page and canvas already off, so IsLoading() is false inside the
            // action; the orientation is set up after it.
            if (action) action();
            self->UnlockLoadingScreenOrientation();
        });
}

void LoadingController::Pulse(engine::Text& label, engine::Tween& slot) {
    // The loop below has no end of its own, so the tween in the slot is killed before a new one
    // replaces it; otherwise two would drive the same alpha. Each way between 0 and 1 takes
    // kFadeSeconds.
    slot.Kill();
    label.color.a = 0;
    engine::Ref<engine::Text> target(label);
    slot = engine::DOFloat<engine::Text>(
               target, [target] { return target->color.a; }, [target](float a) { target->color.a = a; }, 1,
               kFadeSeconds)
               .SetEase(engine::Ease::Linear)
               .SetLoops(-1, engine::LoopType::Yoyo);
}

// ---- scene changes

void LoadingController::SceneTransition(std::string currentScene, std::string nextScene, bool unloadAssets,
                                        Action additionalAction) {
    if (downloadStatus) downloadStatus->gameObject().SetActive(false);
    SetActive(tiravoShow, false);
    if (readyShow) {
        readyShow->gameObject().SetActive(true);
        Pulse(*readyShow, readyPulse);
    }
    engine::Ref<LoadingController> self(this);
    // The action runs before the unload begins, so it can still use the old scene. The controller
    // is tested after it, in case the action removed it.
    Show([self, currentScene = std::move(currentScene), nextScene = std::move(nextScene), unloadAssets,
          additionalAction = std::move(additionalAction)] {
        if (additionalAction) additionalAction();
        if (self) self->StartRoutine(self->Transition(currentScene, nextScene, unloadAssets));
    });
}

// Takes its strings by value: the routine outlives the call that starts it, and references could
// dangle.
engine::Routine LoadingController::Transition(std::string currentScene, std::string nextScene, bool unloadAssets) {
    auto unload = engine::SceneManager::UnloadSceneAsync(currentScene);
    auto unloaded = [unload] { return unload->isDone; };
    co_await engine::Until(unloaded);
    if (unloadAssets) engine::Resources::UnloadUnused();
    co_await engine::Until(&IsOverSDK);
    LoadNext(nextScene);
}

void LoadingController::LoadNext(const std::string& nextScene) {
    if (nextScene == kGameScene) {
        // Cleared before the load is asked for: a level that sets itself up at once must not
        // find the flag cleared after it set it.
        Tuning::GetInstance().InitGameOver = false;
        StartRoutine(WaitForLoadGameOver());
    } else {
        // No set-up is waited for here: the page begins to turn out before the load is even
        // requested.
        Hide({});
    }
    // Additive loading leaves the old scene in place, which is why Transition unloads it itself.
    engine::SceneManager::LoadSceneAsync(nextScene, engine::LoadSceneMode::Additive);
}

void LoadingController::LoadSceneReadly(std::string nextScene) { StartRoutine(LoadReadly(std::move(nextScene))); }

engine::Routine LoadingController::LoadReadly(std::string nextScene) {
    co_await engine::Until(&IsOverSDK);
    LoadNext(nextScene);
}

engine::Routine LoadingController::WaitForLoadGameOver() {
    co_await engine::Until([] { return Tuning::GetInstance().InitGameOver; });
    // A missing session counts as ready, or the page would wait for one without end.
    co_await engine::Until([] {
        LevelSession* session = LevelSession::Instance();
        return !session || session->isInit;
    });
    co_await Vemo::Wait::For(kGameSettleSeconds);
    // The countdown starts as the page begins to turn, not when it has gone.
    Events::STARTGAMETIME().Invoke(true);
    Hide({});
}

// ---- progress bar

float LoadingController::EvaluatePreloaderCurve(float t) const {
    const auto& keys = preloaderProgressCurve;
    if (keys.empty()) return t;
    if (t <= keys.front().x) return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The first key at or past t closes the span. Keys (0, 0), (0.5, 0.8), (1, 1) give 0.4 at
        // t = 0.25 and 0.9 at t = 0.75; outside the keys the end values hold.
        if (t > keys[i].x) continue;
        const engine::Vector2 a = keys[i - 1], b = keys[i];
        return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
    }
    return keys.back().y;
}

std::string LoadingController::PercentText(float value) {
    // Rounded up, so that the smallest progress shows: 0.421 gives 43%.
    return std::to_string(static_cast<long long>(std::ceil(value * 100))) + "%";
}

void LoadingController::ShowProgress(float value) {
    float shown = value;
    if (downloadProgressBar) {
        downloadProgressBar->SetValue(value);
        // Read back so that the text agrees with the bar, should the bar limit the value.
        shown = downloadProgressBar->value();
    }
    if (downloadProgressText) downloadProgressText->text = PercentText(shown);
}

engine::Routine LoadingController::FillProgress(float loadingTime) {
    if (downloadStatus) {
        downloadStatus->gameObject().SetActive(true);
        TweenPresets::FadeIn(*downloadStatus, 1, kFadeSeconds);
    }
    if (downloadText) Pulse(*downloadText, downloadPulse);
    float value = 0;
    float elapsed = 0;
    // The curve over the loading time, then the rest at one unit per second of game time.
    while (elapsed < loadingTime) {
        // Unscaled time keeps the bar independent of the game's time scale. A loading time of 0
        // skips this loop, and with it the division, and leaves the whole bar to the next one.
        elapsed += engine::Time::unscaledDeltaTime();
        value = EvaluatePreloaderCurve(elapsed / loadingTime);
        ShowProgress(value);
        co_await engine::NextFrame();
    }
    // A curve that ends at 0.9 leaves 0.1, about a tenth of a second; one that reaches 1 skips
    // this loop.
    while (value < 1) {
        value += engine::Time::deltaTime();
        ShowProgress(value);
        co_await engine::NextFrame();
    }
}

void LoadingController::Preloader(std::string nextScene) {
    if (downloadStatus) downloadStatus->gameObject().SetActive(false);
    SetTurn(0);
    LockAndSetupLoadingScreenOrientation();
    SetPageShown(true);
    SetActive(canvas, true);
    StartRoutine(PreloaderRoutine(std::move(nextScene)));
}

engine::Routine LoadingController::PreloaderRoutine(std::string nextScene) {
    // An empty scene name loads nothing afterwards and leaves the page up until Hide is called.
    co_await FillProgress(kPreloaderSeconds);
    // The page stays: the first scene's load turns it out.
    if (!nextScene.empty()) LoadSceneReadly(nextScene);
}

void LoadingController::ShowResume(float loadingTime) {
    // A page already up has its own routine; a second one could turn it out too early.
    if (IsLoading()) return;
    if (downloadStatus) downloadStatus->gameObject().SetActive(false);
    SetTurn(0);
    ScreenOrientationController::InitializeOrientation(true);
    LockAndSetupLoadingScreenOrientation();
    SetPageShown(true);
    SetActive(canvas, true);
    // The banner stays hidden while the page is up; ResumeRoutine shows the same placement again
    // once Hide has finished.
    if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->HideBanner(kBannerPlacement);
    StartRoutine(ResumeRoutine(loadingTime));
}

void LoadingController::HideResume() { isHidingResume = true; }

engine::Routine LoadingController::ResumeRoutine(float loadingTime) {
    isHidingResume = false;
    co_await FillProgress(loadingTime);
    isHidingResume = false;
    Hide([] {
        if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->ShowBanner(kBannerPlacement);
    });
}

}  // namespace Sticker
