/*
 * Downloads web files in coroutines and builds paths into the streaming folder. The first download
 * makes the client and hooks its Poll into the frame; LoadWebFile then sends a request, waits
 * frame by frame until the response callback has filled a shared slot, copies the answer into the
 * result and calls back.
 */
#include "foundation/framework/AssetsManager.h"

#include <optional>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "foundation/framework/RoutineManager.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {

AssetsManager& AssetsManager::Instance() { return engine::Engine::Current().RunLocal<AssetsManager>(); }

AssetsManager::AssetsManager() {
    Utility::Debug::LogFM("AssetsManager init");
}

AssetsManager::~AssetsManager() {
    // The client and its hook are made together, so without a client there is no hook to remove.
    if (!client_) return;
    if (auto* engine = engine::Engine::TryCurrent()) engine->RemoveHook(pollHook_);
}

std::string AssetsManager::GetStreamingAssetsPath() const {
    return engine::Engine::Current().options().contentDir + "/streaming/";
}

std::string AssetsManager::GetStreamingAssetsPath(std::string_view path) const {
    return GetStreamingAssetsPath() + std::string(path);
}

engine::HttpClient& AssetsManager::Client() {
    if (!client_) {
        client_ = std::make_unique<engine::HttpClient>();
        // Downloads advance once a frame, before the routines that wait for them.
        pollHook_ = engine::Engine::Current().AddHook(engine::Engine::Phase::PreFrame, [this] { client_->Poll(); });
    }
    return *client_;
}

void AssetsManager::LoadWebFile(std::string url, Callback cb) {
    RoutineManager::Instance().StartRoutine(LoadWebFile(std::move(url), std::make_shared<LoadWebFileResult>(), std::move(cb)));
}

// The parameters are taken by value because the coroutine goes on after the call returns;
// references to a caller's temporaries would dangle after the first wait.
engine::Routine AssetsManager::LoadWebFile(std::string url, std::shared_ptr<LoadWebFileResult> fileResult, Callback cb) {
    engine::HttpRequest request;
    request.url = std::move(url);
    engine::Log::Info("+++++++++TimeOut:" + std::to_string(fileResult->timeout));
    request.timeoutSeconds = fileResult->timeout;
    // The response callback shares ownership of the slot, so it can still write there if the
    // routine is gone by then.
    auto answer = std::make_shared<std::optional<engine::HttpResponse>>();
    Client().Send(std::move(request), [answer](const engine::HttpResponse& response) { *answer = response; });
    while (!answer->has_value()) {
        // The client reports no partial progress: a running download stays at 0.
        fileResult->progress = 0;
        if (fileResult->onProgressChange) fileResult->onProgressChange(fileResult->progress);
        co_await engine::NextFrame();
    }
    const engine::HttpResponse& response = **answer;
    // The body is copied whatever the status, so after a 404 text and data can hold the error
    // page; success tells the two cases apart.
    fileResult->text = response.body;
    fileResult->data.assign(response.body.begin(), response.body.end());
    // Redirects are not followed, so only a 2xx reply carries the file.
    fileResult->success = !response.transportFailed && response.status >= 200 && response.status < 300;
    if (cb) cb(*fileResult);
}

}  // namespace TiravoFramework
