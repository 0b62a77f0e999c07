#pragma once
// A run with the SDK started on the Android variant (the desktop host fetches the login data from
// the development server) and the cloud archive store attached, on the simulated clock.
#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/storage/StorageMgr.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/Utility.h"
#include "sdk/SDKConfig.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQ.h"
#include "support/DevServer.h"
#include "support/TestEngine.h"

namespace archive_test {

using Json = nlohmann::ordered_json;
using Sticker::StorageMgr;

inline const std::string kPrefix = "Glimmerfold_";

class ArchiveRun : public ::testing::Test {
protected:
    void SetUp() override {
        baseUrl_ = TiravoFramework::FrameworkConfig::BaseUrl;
        TiravoFramework::FrameworkConfig::BaseUrl = server.BaseUrl();
        TiravoSDK::SDKConfig::GameName = kPrefix;
        TiravoSDK::SDKConfig::IsLog = true;
    }
    void TearDown() override {
        TiravoFramework::FrameworkConfig::BaseUrl = baseUrl_;
        TiravoSDK::SDKConfig::GameName = "";
        engine::Log::SetEnabled(true);
    }

    // As GeneralManager does it: the store's hooks first, then the SDK.
    void StartSdk() {
        Store().Init();
        TiravoSDK::TQ::Init();
    }

    StorageMgr& Store() { return StorageMgr::Instance(); }
    engine::Prefs& Prefs() { return engine::Prefs::Current(); }

    // Writes through the SDK's store with the game-name prefix, as every caller does.
    void Write(const std::string& key, std::int32_t value) { TiravoSDK::StoragerManager::Instance().SetInt(key, value, true); }
    void WriteText(const std::string& key, const std::string& value) {
        TiravoSDK::StoragerManager::Instance().SetString(key, value, true);
    }

    // Frames of dt until the predicate holds; the replies come in real time, so the wait is
    // bounded by real seconds.
    bool StepUntil(const std::function<bool()>& done, float dt = 0.1f, double realSeconds = 15) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            run.engine().Step(dt);
        }
        return true;
    }
    bool UploadSettled() {
        return StepUntil([&] { return !Store().Uploading(); });
    }

    // Another run of the game on the data folder `dir` (a new engine, the same clock).
    void RunOn(const std::string& dir, const std::function<void(engine::Engine&)>& play) {
        engine::EngineOptions options;
        options.clock = &run.clock();
        options.dataDir = dir;
        engine::Engine engine(options);
        play(engine);
    }
    // As the desktop program closes: pause and quit, a short grace for the requests, one frame,
    // the settings written.
    static void Close(engine::Engine& engine, double grace = 3) {
        engine.SendAppQuit();
        TiravoFramework::HttpManager::Instance().Drain(grace);
        engine.Step(0);
        engine::Prefs::Current().Save();
    }
    // Frames of `engine` until no upload is under way (bounded by real seconds).
    bool Settle(engine::Engine& engine) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        do engine.Step(0.1f);
        while (Store().Uploading() && std::chrono::steady_clock::now() < end);
        return !Store().Uploading();
    }

    // What the server was sent: the uploads in order, each with its three members and the
    // decoded entries.
    Json Uploads() {
        Json out = Json::array();
        for (const Json& request : server.Log("mini/archives/saveArchives")) {
            Json body = Json::parse(request["body"].get<std::string>());
            const Json content =
                Json::parse(TiravoFramework::Utility::Ecryption::Base64Decrypt(body["archivesContent"].get<std::string>()));
            Json entries = Json::object();
            for (const auto& [key, text] : content.items()) entries[key] = Json::parse(text.get<std::string>());
            body["entries"] = entries;
            body["fault"] = request["fault"];
            out.push_back(body);
        }
        return out;
    }
    Json ServerEntries() { return server.Archive()["entries"]; }
    std::vector<std::string> PoolKeys() {
        std::vector<std::string> keys;
        for (const auto& entry : Store().Pool()) keys.push_back(entry.k);
        return keys;
    }

    testing_support::TestEngine run;
    test::DevServer server;

private:
    std::string baseUrl_;
};

}  // namespace archive_test
