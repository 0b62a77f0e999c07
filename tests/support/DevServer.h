#pragma once
// DevServer: the development server (tools/devserver) as a child process of one test, on a free
// loopback port, killed when the helper goes out of scope. The child also ends by itself when the
// test process dies (its stdin closes), so no test leaves a server running.
//
// The control helpers are blocking calls made with the engine's own HttpClient; a control call the
// server refuses fails the running test.
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

#include <nlohmann/json.hpp>

#include "engine/http/HttpClient.h"

namespace test {

class DevServer {
public:
    using Json = nlohmann::ordered_json;

    // Starts the server and waits for its port; throws std::runtime_error when it cannot. With a
    // folder, the server publishes it as downloadable content (--content); with a data folder, its
    // files as the data server's (--data).
    explicit DevServer(const std::string& contentDir = "", const std::string& dataDir = "");
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT/", the base address the game is given.
    std::string BaseUrl() const;
    // False once the process has ended.
    bool Running();
    // Waits up to `seconds` for the process to end by itself.
    bool WaitForExit(double seconds);

    // One request, waited for up to `graceSeconds` on the real clock.
    static engine::HttpResponse Fetch(engine::HttpRequest request, double graceSeconds = 15);
    // One request to BaseUrl() + `path`.
    engine::HttpResponse Call(engine::HttpMethod method, const std::string& path, const std::string& body = "",
                              double timeoutSeconds = 5);

    // The control interface: `what` is the part after "__dev/".
    Json Get(const std::string& what);
    Json Put(const std::string& what, const Json& body);
    Json Post(const std::string& what, const Json& body = Json::object());

    void Reset() { Post("reset"); }
    void SetFault(const Json& fault) { Put("fault", fault); }
    void ClearFault() { Put("fault", Json{{"mode", "none"}}); }
    // Received requests (or analytics events) whose path starts with `pathPrefix`, oldest first.
    Json Log(const std::string& pathPrefix = "") { return Get("log?path=" + engine::UrlEncode(pathPrefix)); }
    Json Events(const std::string& pathPrefix = "") { return Get("events?path=" + engine::UrlEncode(pathPrefix)); }
    Json Archive() { return Get("archive"); }
    void SetLogin(const Json& data) { Put("login", data); }
    void PatchLogin(const Json& patch) { Post("login/patch", patch); }
    void SetClock(std::int64_t unixMs) { Put("clock", Json{{"ms", unixMs}}); }

    // Closes the listening socket (connections are refused) and opens it again; each waits until
    // the server confirms.
    void Refuse();
    void Serve();
    // Ends the process at once, as a crashed or switched-off server would.
    void Kill();

private:
    Json Control(engine::HttpMethod method, const std::string& what, const std::string& body);
    void Command(const std::string& command, const std::string& confirmation);
    std::optional<std::string> ReadLine(double seconds);

    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    int port_ = 0;
    std::string pending_;
};

}  // namespace test
