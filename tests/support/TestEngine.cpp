#include "support/TestEngine.h"

#include <cstdlib>
#include <random>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "glimmer-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TestEngine::TestEngine() {
    engine::Log::SetStderr(std::getenv("GLIMMER_TEST_LOG") != nullptr);
    engine::EngineOptions o;
    o.clock = &clock_;
    o.dataDir = dir_.path();
    o.headless = true;
    engine_ = std::make_unique<engine::Engine>(o);
}

}  // namespace testing_support
