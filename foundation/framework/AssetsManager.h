#pragma once
// Web files and the streaming-assets folder (raw files shipped beside the resources, in
// content/streaming/).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Routine.h"
#include "engine/http/HttpClient.h"
#include "foundation/framework/LoadWebFileResult.h"

namespace TiravoFramework {

class AssetsManager {
public:
    using Callback = std::function<void(const LoadWebFileResult&)>;

    // The run's manager, made on first use.
    static AssetsManager& Instance();

    AssetsManager();
    ~AssetsManager();
    AssetsManager(const AssetsManager&) = delete;
    AssetsManager& operator=(const AssetsManager&) = delete;

    // The streaming-assets folder followed by "/", and that followed by path.
    std::string GetStreamingAssetsPath() const;
    std::string GetStreamingAssetsPath(std::string_view path) const;

    // Downloads url (GET, 5 s time-out) in a routine on the framework's routine host; cb gets the
    // result once, success false when the request failed. No retry.
    void LoadWebFile(std::string url, Callback cb);
    // The download routine for a result the caller made (its own time-out and progress callback).
    // Like every routine it runs from this call; await it, or hand it to a host that owns it.
    engine::Routine LoadWebFile(std::string url, std::shared_ptr<LoadWebFileResult> fileResult, Callback cb);

private:
    engine::HttpClient& Client();

    std::unique_ptr<engine::HttpClient> client_;  // made with the first download
    int pollHook_ = 0;
};

}  // namespace TiravoFramework
