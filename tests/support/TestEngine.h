#pragma once
// A test's engine: simulated clock, a fresh temp data folder, and log capture.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace testing_support {

// A unique empty folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

class TestEngine {
public:
    TestEngine();
    // Resources from `contentDir` + "/resources" instead of the game's content.
    explicit TestEngine(const std::string& contentDir);
    // And the data folder given instead of its own temp folder (a restart of the game on the
    // same device).
    TestEngine(const std::string& contentDir, const std::string& dataDir);
    engine::Engine& engine() { return *engine_; }
    engine::SimClock& clock() { return clock_; }
    engine::LogCapture& log() { return log_; }
    const TempDir& dir() const { return dir_; }
    void Frames(int n, float dt = 1.0f / 60.0f) { engine_->StepFrames(n, dt); }
    void Seconds(double s, float dt = 1.0f / 60.0f) { engine_->RunFor(s, dt); }
    // Frames on the simulated clock until `done` holds or `realSeconds` of real time passed: the
    // network (the development server) answers in real time.
    bool StepUntil(const std::function<bool()>& done, double realSeconds = 15, float dt = 1.0f / 60.0f);

private:
    TempDir dir_;
    engine::SimClock clock_;
    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
