#pragma once
// Listener: serves DevState over HTTP on 127.0.0.1 and carries out the lifecycle commands:
// refuse (close the listening socket, so connections are refused, until told to serve again or
// until a given time has passed), serve, and quit. It tells the controlling process what it did with
// one line on stdout each time: "devserver listening on 127.0.0.1:PORT" or
// "devserver refusing on 127.0.0.1:PORT".
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

#include "DevState.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

class Listener {
public:
    // `port` 0 picks a free port on the first bind; later binds reuse it.
    Listener(DevState& state, int port, bool logRequests);

    // Serves until Quit(); returns the process's exit code.
    int Run();

    // Callable from any thread. Refuse with `seconds` <= 0 lasts until Serve().
    void Refuse(double seconds);
    void Serve();
    void Quit();

private:
    enum class Want { Serve, Refuse, Quit };

    void Configure(httplib::Server& server);
    void Answer(const httplib::Request& request, httplib::Response& response);
    bool Bind(httplib::Server& server, bool first);
    void StopServerLocked();
    void Say(const std::string& line);

    DevState& state_;
    int port_;
    bool logRequests_;

    std::mutex mutex_;
    std::condition_variable changed_;
    Want want_ = Want::Serve;
    std::optional<std::chrono::steady_clock::time_point> refuseUntil_;
    httplib::Server* server_ = nullptr;

    std::mutex outMutex_;
};

}  // namespace devserver
