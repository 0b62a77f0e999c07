// glimmerfold: the game's main program. Runs the frame loop in a window or headless.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/AppController.h"
#include "app/BootScene.h"
#include "app/LevelMode.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "foundation/kvt/CurrencyEffectController.h"
#include "foundation/framework/AlertManager.h"
#include "foundation/framework/GI.h"
#include "foundation/framework/HttpManager.h"
#include "game/BuildParameter.h"
#include "menus/MenuTypes.h"
#include "play/GameController.h"
#include "screens/InGameUIController.h"
#include "sdk/SDKSettings.h"
#include "sdk/platform/AndroidConfig.h"

namespace {

struct Options {
    bool headless = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string dataDir;
    std::string server;
    std::string screenshot;
    std::string script;
    bool log = false;
    bool uiDemo = false;
    bool editorVariant = false;
    bool consentSteps = false;
    bool fixedStep = false;
    std::string levelMode;
    long long level = 0;
};

void Usage() {
    std::puts(
        "usage: glimmerfold [--headless] [--frames N] [--seconds S] [--data-dir DIR]\n"
        "                   [--server URL] [--screenshot FILE] [--script FILE] [--log]\n"
        "                   [--ui-demo] [--editor-variant] [--consent-steps] [--fixed-step]\n"
        "                   [--level MODE:N]   (MODE: main, premium, collection, daily, hard, vip)");
}

// "<mode id>:<n>" with a known mode and n >= 1.
bool ParseLevel(const std::string& text, Options& o) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || !Sticker::LevelMode::FindById(std::string_view(text).substr(0, colon))) return false;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    long long n = 0;
    auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last || n < 1) return false;
    o.levelMode = text.substr(0, colon);
    o.level = n;
    return true;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "glimmerfold: %s needs a value\n", name);
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        try {
            if (a == "--headless") o.headless = true;
            else if (a == "--log") o.log = true;
            else if (a == "--editor-variant") o.editorVariant = true;
            else if (a == "--consent-steps") o.consentSteps = true;
            else if (a == "--fixed-step") o.fixedStep = true;
            else if (a == "--frames") { auto v = value("--frames"); if (!v) return false; o.frames = std::stoll(*v); }
            else if (a == "--seconds") { auto v = value("--seconds"); if (!v) return false; o.seconds = std::stod(*v); }
            else if (a == "--data-dir") { auto v = value("--data-dir"); if (!v) return false; o.dataDir = *v; }
            else if (a == "--server") { auto v = value("--server"); if (!v) return false; o.server = *v; }
            else if (a == "--screenshot") { auto v = value("--screenshot"); if (!v) return false; o.screenshot = *v; }
            else if (a == "--script") { auto v = value("--script"); if (!v) return false; o.script = *v; }
            else if (a == "--level") {
                auto v = value("--level");
                if (!v) return false;
                if (!ParseLevel(*v, o)) {
                    std::fprintf(stderr, "glimmerfold: --level needs MODE:N with a known mode and N >= 1, not %s\n", v->c_str());
                    return false;
                }
            }
            else if (a == "--ui-demo") o.uiDemo = true;
            else if (a == "--help" || a == "-h") { Usage(); std::exit(0); }
            else {
                std::fprintf(stderr, "glimmerfold: unknown option %s\n", a.c_str());
                Usage();
                return false;
            }
        } catch (const std::exception&) {
            std::fprintf(stderr, "glimmerfold: bad number after %s\n", a.c_str());
            return false;
        }
    }
    return true;
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/glimmerfold";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/glimmerfold";
    return "glimmerfold-data";
}

// --ui-demo: the framework's modal UI over whatever shows after five frames (the loading page on
// a first session), to look at in a screenshot.
constexpr long long kUiDemoFrame = 5;
void ShowUiDemo() {
    auto& alerts = TiravoFramework::GI::Alert();
    auto* alert = alerts.AlertOK("An OK alert on the dialog canvas, above the toasts and every scene.", {});
    auto* toast = alerts.Show("A toast on the alert canvas", 60);
    engine::Log::Info(alert && toast ? "UI demo: an OK alert and a toast are open" : "UI demo: could not open them");
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) return 2;
    if (opt.dataDir.empty()) opt.dataDir = DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(opt.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "glimmerfold: cannot create data folder %s: %s\n", opt.dataDir.c_str(), ec.message().c_str());
        return 1;
    }

    // --fixed-step: every frame is 1/60 s of game time, so a script's times and --seconds mean
    // the same on a slow machine; the calendar starts at the real date.
    constexpr float kFixedStep = 1.0f / 60;
    engine::SimClock fixedClock(std::chrono::system_clock::now());
    engine::EngineOptions eo;
    if (opt.fixedStep) eo.clock = &fixedClock;
    eo.dataDir = opt.dataDir;
    eo.headless = opt.headless;
    engine::Engine engine(eo);
    engine.targetFrameRate = 60;

    // What this build ships, with the log switched on for this run when asked; the SDK reads it.
    nlohmann::ordered_json buildParameter = nlohmann::ordered_json::parse(game_build::kBuildParameter);
    if (opt.log) buildParameter["isLog"] = 1;
    engine::Resources::RegisterText("BuildParameter", buildParameter.dump());
    engine::Log::SetEnabled(buildParameter["isLog"] == 1);

    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    // The fly-in of granted currencies (its template lies under "Singletons/").
    Kvt::CurrencyEffectController::RegisterTypes();
    Sticker::GameController::RegisterTypes();
    Sticker::UI::InGameUIController::RegisterTypes();
    Sticker::RegisterMenuTypes();
    Sticker::GameController::SetSortingLayers();
    // Headless runs are for tests and tools: they play nothing.
    std::unique_ptr<engine::AudioDevice> audio;
    if (opt.headless) audio = std::make_unique<engine::SilentAudioDevice>();
    else audio = engine::AudioDevice::Open();
    engine::AudioDevice::SetCurrent(audio.get());
    if (!engine::UiSystem::Install(engine::RenderDeviceSettings{1242, 2208, opt.headless}) && !opt.headless) {
        std::fprintf(stderr, "glimmerfold: no window could be opened; running headless\n");
        opt.headless = true;
        engine::UiSystem::Install(engine::RenderDeviceSettings{1242, 2208, true});
    }
    if (!opt.script.empty() && !engine::Input::PlayScriptFile(opt.script)) {
        std::fprintf(stderr, "glimmerfold: cannot read script %s\n", opt.script.c_str());
        return 2;
    }

    TiravoSDK::SDKSettings::Load();
    if (opt.editorVariant) TiravoSDK::SDKSettings::UseEditorVariant = true;
    // The Android build's switches of the privacy consent and the real-name check; the login data
    // still decides whether either is asked for.
    if (opt.consentSteps) TiravoSDK::AndroidConfig::IsPrivacy = TiravoSDK::AndroidConfig::IsRealName = true;
    if (!opt.server.empty() && !TiravoSDK::SDKSettings::UseServer(opt.server)) {
        std::fprintf(stderr, "glimmerfold: --server needs an http or https address\n");
        return 2;
    }

    if (!opt.levelMode.empty()) Sticker::AppController::RequestStartLevel(opt.levelMode, opt.level);
    engine::SceneManager::Register("Boot", Sticker::BuildBootScene);
    // Every content scene the run entered, in order (the last line names those still loaded).
    std::string entered;
    engine::SceneManager::sceneLoaded().Add([&entered](engine::Scene& scene, engine::LoadSceneMode) {
        if (!scene.IsPersistentScene()) entered += (entered.empty() ? "" : ", ") + scene.name();
    });
    engine::SceneManager::LoadScene("Boot");

    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    auto next = start;
    std::string reason;
    while (true) {
        auto now = clock::now();
        engine.Step(opt.fixedStep ? kFixedStep : 0);  // else the real clock measures the frame
        if (opt.uiDemo && engine.time().frameCount == kUiDemoFrame) ShowUiDemo();
        // Game time on fixed steps (a hair's allowance for the sum of float frame times).
        double elapsed = opt.fixedStep ? engine.time().unscaledTime + 1e-6
                                       : std::chrono::duration<double>(clock::now() - start).count();
        if (engine.QuitRequested()) { reason = engine.QuitReason(); break; }
        if (opt.frames && engine.time().frameCount >= *opt.frames) { reason = "frame limit reached"; break; }
        if (opt.seconds && elapsed >= *opt.seconds) { reason = "time limit reached"; break; }
        // A headless run on game time does not wait for the wall clock.
        if (opt.fixedStep && opt.headless) continue;
        int fps = engine.targetFrameRate > 0 ? engine.targetFrameRate : 60;
        next += std::chrono::microseconds(1000000 / fps);
        if (next > now) std::this_thread::sleep_until(next);
        else next = clock::now();
    }
    engine.SendAppQuit();
    // Requests quitting starts (the archive upload) get a short grace, as a phone's background
    // would; one more frame lets the routines waiting on the replies handle them, and whatever
    // they store reaches the disk.
    TiravoFramework::HttpManager::Instance().Drain(3.0);
    engine.Step(opt.fixedStep ? kFixedStep : 0);
    engine::Prefs::Current().Save();
    if (!opt.screenshot.empty()) {
        auto* rs = engine::RenderSystem::Current();
        if (rs) rs->RenderFrame();  // the frame after the quit's last step
        if (!rs || !rs->SaveScreenshot(opt.screenshot)) {
            std::fprintf(stderr, "glimmerfold: could not write the screenshot %s\n", opt.screenshot.c_str());
            return 1;
        }
    }
    std::string scenes;
    for (engine::Scene* s : engine::SceneManager::LoadedScenes())
        if (!s->IsPersistentScene()) scenes += (scenes.empty() ? "" : ", ") + s->name();
    std::printf("glimmerfold: scenes entered: %s\n", entered.c_str());
    std::printf("glimmerfold: stopped after %lld frames: %s (scenes: %s)\n", engine.time().frameCount, reason.c_str(),
                scenes.c_str());
    return 0;
}
