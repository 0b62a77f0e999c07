#pragma once
// The one HTTP client of the game. A request starts with one call that returns at once; the
// exchange runs as a routine on the framework's routine host (so scene changes do not stop it) and
// answers through exactly one of its two callbacks, with the reply body as text ("" when no answer
// arrived). The layer knows nothing of the maker's protocol: URLs, headers and bodies are the
// callers'.
//
// `loop` is the number of tries, the first one included: 1 means no retry, and 0 or less also
// means one try. A retry follows at once, and each try waits up to its own full time-out. A
// time-out of 0 means FrameworkConfig::HttpTimeout seconds.
//
// Transfers advance when the engine's frame polls the client (a hook added by the constructor),
// never in a thread of their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Routine.h"
#include "engine/http/HttpClient.h"

namespace TiravoFramework {

class ImageLoder;

class HttpManager {
public:
    using Callback = std::function<void(const std::string&)>;
    // A dictionary of text -> text, kept in its enumeration order.
    using Dictionary = std::vector<std::pair<std::string, std::string>>;
    // Request headers; absent adds none (and skips the header log line).
    using Header = std::optional<Dictionary>;
    // Named fields of a web form, sent url-encoded.
    using WebForm = Dictionary;

    // Replies of the form {code, msg, data}; the SDK has its own records.
    struct RootData {
        std::int32_t code = 0;
        std::string msg;
        std::string data;
    };

    // The manager of this run, made on first use.
    static HttpManager& Instance();

    // Made by Instance() only (public for the engine's per-run store).
    HttpManager();
    ~HttpManager();
    HttpManager(const HttpManager&) = delete;
    HttpManager& operator=(const HttpManager&) = delete;

    // GET url / FrameworkConfig::BaseUrl + path.
    void Get(const std::string& url, Callback success, Callback fail = {}, Header header = {}, int loop = 1, int timeout = 0);
    void Get1(const std::string& path, Callback success, Callback fail = {}, Header header = {}, int loop = 1, int timeout = 0);
    // POST BaseUrl + path with the JSON object text of `form` ({"key":"value",...} in its order);
    // an absent form sends an empty body.
    void Post1(const std::string& path, std::optional<Dictionary> form, Callback success, Callback fail = {},
               Header header = {}, int loop = 1, int timeout = 0);
    // POST BaseUrl + path / url with exactly this text as the body.
    void Post3(const std::string& path, std::string form, Callback success, Callback fail = {}, Header header = {},
               int loop = 1, int timeout = 0);
    void Post4(const std::string& url, std::string form, Callback success, Callback fail = {}, Header header = {},
               int loop = 1, int timeout = 0);
    // Web-form POST to url / BaseUrl + path: one try, no retry.
    void Post(const std::string& url, WebForm form, Callback success, Callback fail = {}, Header header = {}, int timeout = 0);
    void Post2(const std::string& path, WebForm form, Callback success, Callback fail = {}, Header header = {}, int timeout = 0);
    // PUT url / BaseUrl + path with no body and only "Content-Type: text/json;charset=utf-8".
    void Put(const std::string& url, Callback suc, Callback fail = {}, int loop = 1, int timeout = 0);
    void Put1(const std::string& path, Callback suc, Callback fail = {}, int loop = 1, int timeout = 0);

    // The run's image loader, made on first use.
    ImageLoder& GetImageLoder();
    // The client the requests go through (the image loader sends its own picture requests).
    engine::HttpClient& Client() { return client_; }

    // When the game quits: waits up to graceSeconds of real time for the requests still under way
    // to end, so an upload that quitting started reaches its server. No callback runs (no frame
    // follows). True when every request ended in time.
    bool Drain(double graceSeconds);

    // Log text with the player's identifiers masked: the values of query parameters and JSON
    // members named like an identifier (open id, uuid, the real-name fields, tokens). Everything
    // that writes requests or replies to the log passes them through here.
    static std::string MaskIdentifiers(std::string_view text);
    // One identifier as it may appear in the log: a short stem and a mask.
    static std::string MaskValue(std::string_view value);
    // A request or reply body for the log: masked, and cut to its first kLoggedBodyBytes.
    static std::string LogBody(std::string_view text);
    static constexpr std::size_t kLoggedBodyBytes = 1024;

private:
    static std::string MaskNested(std::string_view quoted);
    enum class Kind { Get, TextPost, FormPost, Put };
    struct Request {
        Kind kind = Kind::Get;
        std::string url;
        std::string body;
        Header header;
        Callback success;
        Callback fail;
        int loop = 1;
        int timeout = 0;
    };

    engine::Routine GetRequest(std::string url, Callback success, Callback fail, Header header, int loop, int timeout);
    engine::Routine PostRequest(std::string url, WebForm form, Callback success, Callback fail, Header header, int timeout);
    engine::Routine PostRequest(std::string url, std::string form, Callback success, Callback fail, Header header, int loop,
                                int timeout);
    engine::Routine PutRequest(std::string url, Callback suc, Callback fail, int loop, int timeout);
    // One try, then the retry (awaited to its end) or the one callback.
    engine::Routine Exchange(Request request);
    void LogDone(const Request& request, const engine::HttpResponse& response) const;

    engine::HttpClient client_;
    int pollHook_ = 0;
    std::unique_ptr<ImageLoder> imageLoder_;
};

}  // namespace TiravoFramework
