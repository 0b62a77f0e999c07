/*
 * Keeps an HTTP server on loopback going in a loop: each pass of Run waits until serving is
 * wanted, binds a fresh httplib server and blocks in its accept loop until another thread stops
 * it. Other threads steer the loop through want_ and changed_ under mutex_, and server_ lets them
 * stop the server now running. Requests arrive on the library's worker threads, pass through
 * Answer to DevState and return as a Reply, whose command may itself refuse or quit.
 */
#include "Listener.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <sys/socket.h>
#include <thread>

#include <httplib.h>

namespace devserver {
namespace {
constexpr const char* kHost = "127.0.0.1";
}

Listener::Listener(DevState& state, int port, bool logRequests) : state_(state), port_(port), logRequests_(logRequests) {}

int Listener::Run() {
    bool first = true;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            while (want_ != Want::Serve) {
                if (want_ == Want::Quit) return 0;
                if (!refuseUntil_) {
                    changed_.wait(lock);
                } else if (changed_.wait_until(lock, *refuseUntil_) == std::cv_status::timeout && want_ == Want::Refuse) {
                    want_ = Want::Serve;
                }
            }
        }
        httplib::Server server;
        Configure(server);
        if (!Bind(server, first)) {
            std::cerr << "devserver: cannot listen on " << kHost << ":" << port_ << "\n";
            return 1;
        }
        first = false;
        {
            std::lock_guard lock(mutex_);
            // A refusal or quit that came during the bind found server_ null and had nothing to
            // stop, so want_ is checked again under the lock that publishes server_.
            if (want_ != Want::Serve) continue;
            server_ = &server;
        }
        Say("devserver listening on " + std::string(kHost) + ":" + std::to_string(port_));
        server.listen_after_bind();
        // The server is local to this pass, so the pointer must be cleared before the pass ends.
        std::lock_guard lock(mutex_);
        server_ = nullptr;
    }
}

bool Listener::Bind(httplib::Server& server, bool first) {
    if (first && port_ == 0) {
        port_ = server.bind_to_any_port(kHost);
        return port_ > 0;
    }
    // After a refusal the port was ours a moment ago; give the system a little time to free it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (server.bind_to_port(kHost, port_)) return true;
        if (first) return false;
        // 100 tries 50 ms apart give a rebind about 5 seconds; the very first bind fails at once
        // instead.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void Listener::Configure(httplib::Server& server) {
    // Slow replies hold a worker each; keep enough for a test's worth of them.
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // One request per connection: no kept-alive connection may outlive a refusal.
    server.set_keep_alive_max_count(1);
    // The library's default also sets SO_REUSEPORT, which lets a second server share the port
    // silently; a busy port must be an error.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Archives of whole save blobs are large; the library's default limit is not ours.
    server.set_payload_max_length(64 * 1024 * 1024);
    auto answer = [this](const httplib::Request& request, httplib::Response& response) { Answer(request, response); };
    server.Get(".*", answer);
    server.Post(".*", answer);
    server.Put(".*", answer);
    server.Patch(".*", answer);
    server.Delete(".*", answer);
}

void Listener::Answer(const httplib::Request& request, httplib::Response& response) {
    Exchange ex;
    ex.method = request.method;
    ex.path = request.path.starts_with("/") ? request.path.substr(1) : request.path;
    ex.target = request.target;
    for (auto& [key, value] : request.params) ex.query.emplace_back(key, value);
    // The skipped names are entries the library adds itself, not headers the client sent.
    for (auto& [key, value] : request.headers)
        if (key != "REMOTE_ADDR" && key != "REMOTE_PORT" && key != "LOCAL_ADDR" && key != "LOCAL_PORT")
            ex.headers.emplace_back(key, value);
    ex.body = request.body;

    Reply reply = state_.Handle(ex);
    if (reply.delaySeconds > 0) state_.Delay(reply.delaySeconds);
    // A plain sleep, so unlike Delay it cannot be cut short by Wake.
    if (reply.holdSeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(reply.holdSeconds));
    response.status = reply.status;
    if (reply.drop) {
        // The provider runs after Answer has returned and reply is gone, so it shares ownership of
        // its own copy. With a 1000-byte body and dropAfter 100, the headers announce 1000 bytes,
        // the first call writes 100, and the next call, at offset 100, returns false, which ends
        // the connection early.
        auto body = std::make_shared<std::string>(reply.body.substr(0, reply.dropAfter));
        response.set_content_provider(reply.body.size(), reply.contentType, [body](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset < body->size()) return sink.write(body->data() + offset, body->size() - offset);
            return false;
        });
    } else {
        response.set_content(reply.body, reply.contentType);
    }
    // Never the query or the body: they hold the player's identifiers.
    if (logRequests_) Say(request.method + " /" + ex.path + " -> " + std::to_string(reply.status) + (reply.drop ? " (dropped)" : ""));

    if (reply.command == Command::Refuse) Refuse(reply.refuseSeconds);
    if (reply.command == Command::Quit) Quit();
}

// Call with mutex_ held: Run needs it to clear server_, so the server cannot go away during the
// stop. The wait for the accept loop lasts at most 400 x 5 ms, or 2 seconds.
void Listener::StopServerLocked() {
    if (!server_) return;
    // A server told to stop before its accept loop began would not notice.
    for (int i = 0; i < 400 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server_->stop();
}

void Listener::Refuse(double seconds) {
    {
        std::lock_guard lock(mutex_);
        // Quit is final; a late refusal must not bring the loop back.
        if (want_ == Want::Quit) return;
        want_ = Want::Refuse;
        if (seconds > 0)
            refuseUntil_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        else
            refuseUntil_.reset();
        StopServerLocked();
        changed_.notify_all();
    }
    // The accept loop returns only once its workers have finished, so a long Delay would hold up
    // Run.
    state_.Wake();
    Say("devserver refusing on " + std::string(kHost) + ":" + std::to_string(port_));
}

void Listener::Serve() {
    std::lock_guard lock(mutex_);
    // After a refusal Run prints the line itself once it has bound. If already serving, the line
    // is repeated here, so a controller waiting for it still gets an answer.
    if (want_ == Want::Refuse) {
        want_ = Want::Serve;
        changed_.notify_all();
    } else if (want_ == Want::Serve && server_) {
        Say("devserver listening on " + std::string(kHost) + ":" + std::to_string(port_));
    }
}

void Listener::Quit() {
    {
        std::lock_guard lock(mutex_);
        want_ = Want::Quit;
        StopServerLocked();
        changed_.notify_all();
    }
    state_.Wake();
}

void Listener::Say(const std::string& line) {
    // A lock of its own, since Serve calls this while holding mutex_; the flush lets a process
    // reading a pipe see the line at once.
    std::lock_guard lock(outMutex_);
    std::cout << line << std::endl;
}

}  // namespace devserver
