/*
 * Builds a complete engine for one test, running on a simulated clock and a throwaway data folder,
 * and steps it until a condition holds. The shorter constructors delegate to the one taking both
 * folders, which fills the options, creates the engine and then registers the build parameters.
 */
#include "support/TestEngine.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <random>
#include <unistd.h>

#include "engine/Resources.h"
#include "game/BuildParameter.h"

namespace testing_support {

TempDir::TempDir() {
    // mkdtemp overwrites the six X characters in place, so the template needs a writable buffer.
    std::string tmpl = (std::filesystem::temp_directory_path() / "glimmer-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TestEngine::TestEngine() : TestEngine(GLIMMER_CONTENT_DIR) {}

TestEngine::TestEngine(const std::string& contentDir) : TestEngine(contentDir, "") {}

TestEngine::TestEngine(const std::string& contentDir, const std::string& dataDir) {
    engine::Log::SetStderr(std::getenv("GLIMMER_TEST_LOG") != nullptr);
    engine::EngineOptions o;
    o.clock = &clock_;
    o.dataDir = dataDir.empty() ? dir_.path() : dataDir;
    o.contentDir = contentDir;
    o.headless = true;
    engine_ = std::make_unique<engine::Engine>(o);
    // The build parameters this configuration ships, as the main program registers them.
    engine::Resources::RegisterText("BuildParameter", game_build::kBuildParameter);
}

bool TestEngine::StepUntil(const std::function<bool()>& done, double realSeconds, float dt) {
    // The limit is real time, however large `dt` is; a condition that already holds returns true
    // without a step.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine_->Step(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testing_support
