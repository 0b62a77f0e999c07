/*
 * Runs the development server as a child process and lets a test steer it. Two pipes carry text
 * lines: the constructor waits for the line that names the port, and Refuse and Serve send a
 * command and wait for its confirmation. The rest goes over HTTP to that port, with Get, Put and
 * Post passing through Control, Call and Fetch. The process id is shared state: it becomes -1 once
 * the child has been reaped, and Running and Kill then leave it alone.
 */
#include "support/DevServer.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

#include <gtest/gtest.h>

namespace test {
namespace {

// The start line and the confirmation of "serve" both begin with this text; the port follows the
// colon.
constexpr std::string_view kListening = "devserver listening on 127.0.0.1:";
constexpr std::string_view kRefusing = "devserver refusing on 127.0.0.1:";

// Real time from a steady clock, not an engine's simulated one, because the child process lives in
// real time.
double RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

DevServer::DevServer(const std::string& contentDir, const std::string& dataDir) {
    // A write to the stdin of a server that has just died must not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string binary = std::string(GLIMMER_BINARY_DIR) + "/tools/devserver/devserver";
    int toChild[2];
    int fromChild[2];
    // Close-on-exec keeps these descriptors out of the started program and of servers started
    // later. The copies made by dup2 do not inherit the flag, so the child's stdin and stdout stay
    // open.
    if (pipe2(toChild, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        throw std::runtime_error("pipe failed");
    }
    // Noted before the fork, so the child can compare it with its parent.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        // Asks the kernel to kill the server when its parent dies, so an aborted test leaves none
        // behind. The parent may have died before this call took effect, which the next line
        // detects by a changed parent id.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
        std::vector<const char*> args{"devserver", "--port", "0", "--control-stdin"};
        if (!contentDir.empty()) args.insert(args.end(), {"--content", contentDir.c_str()});
        if (!dataDir.empty()) args.insert(args.end(), {"--data", dataDir.c_str()});
        args.push_back(nullptr);
        // Returns only on failure. _exit then ends the child without running the exit handlers
        // copied from the test process.
        execv(binary.c_str(), const_cast<char* const*>(args.data()));
        _exit(127);
    }
    // The parent gives up the child's ends. If it kept the write end of the output pipe, ReadLine
    // would not see the end of the stream when the server dies.
    close(toChild[0]);
    close(fromChild[1]);
    toChild_ = toChild[1];
    fromChild_ = fromChild[0];
    if (pid_ < 0) {
        close(toChild_);
        close(fromChild_);
        throw std::runtime_error("fork failed");
    }
    std::optional<std::string> line = ReadLine(15);
    if (!line || !line->starts_with(kListening)) {
        Kill();
        throw std::runtime_error("devserver did not start (" + binary + "): " + line.value_or("no output"));
    }
    port_ = std::stoi(line->substr(kListening.size()));
}

DevServer::~DevServer() {
    Kill();
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
}

std::string DevServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

bool DevServer::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // With WNOHANG, 0 means that the child is still running. Any other result ends the tracking,
    // so a later Kill cannot signal a process that was given the same id.
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
}

// Checks every 10 ms and looks at the process before the time, so a server that has already exited
// gives true even with 0 seconds.
bool DevServer::WaitForExit(double seconds) {
    const double end = RealSeconds() + seconds;
    while (Running()) {
        if (RealSeconds() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void DevServer::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    // Waits for the killed child, so no zombie remains.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

// Turns the client's callback into a plain return value: Drain works on the request until it is
// finished or the grace has passed. Without an answer the caller gets a response marked as a
// transport failure.
engine::HttpResponse DevServer::Fetch(engine::HttpRequest request, double graceSeconds) {
    engine::HttpClient client;
    std::optional<engine::HttpResponse> answer;
    client.Send(std::move(request), [&](const engine::HttpResponse& response) { answer = response; });
    client.Drain(graceSeconds, RealSeconds);
    if (answer) return *answer;
    engine::HttpResponse none;
    none.transportFailed = true;
    none.error = "no answer within the grace";
    return none;
}

engine::HttpResponse DevServer::Call(engine::HttpMethod method, const std::string& path, const std::string& body,
                                     double timeoutSeconds) {
    engine::HttpRequest request;
    request.method = method;
    // The base address ends in a slash, so the path is given without a leading one.
    request.url = BaseUrl() + path;
    request.body = body;
    request.timeoutSeconds = timeoutSeconds;
    if (method != engine::HttpMethod::Get) request.headers = {{"Content-Type", "application/json"}};
    return Fetch(std::move(request));
}

// A failed request or an unreadable answer is recorded as a test failure and gives null JSON, so
// the test goes on. The parser is told not to throw and reports bad text as a discarded value.
DevServer::Json DevServer::Control(engine::HttpMethod method, const std::string& what, const std::string& body) {
    engine::HttpResponse response = Call(method, "__dev/" + what, body);
    if (response.transportFailed || response.status != 200) {
        ADD_FAILURE() << "devserver control " << what << " failed: status " << response.status << " " << response.error << " "
                      << response.body;
        return nullptr;
    }
    Json json = Json::parse(response.body, nullptr, false);
    if (json.is_discarded()) ADD_FAILURE() << "devserver control " << what << " answered no JSON: " << response.body;
    return json.is_discarded() ? Json(nullptr) : json;
}

DevServer::Json DevServer::Get(const std::string& what) { return Control(engine::HttpMethod::Get, what, ""); }

DevServer::Json DevServer::Put(const std::string& what, const Json& body) {
    return Control(engine::HttpMethod::Put, what, body.dump());
}

DevServer::Json DevServer::Post(const std::string& what, const Json& body) {
    return Control(engine::HttpMethod::Post, what, body.dump());
}

void DevServer::Refuse() { Command("refuse", std::string(kRefusing)); }

void DevServer::Serve() { Command("serve", std::string(kListening)); }

void DevServer::Command(const std::string& command, const std::string& confirmation) {
    std::string line = command + "\n";
    if (write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        ADD_FAILURE() << "devserver: cannot send " << command;
        return;
    }
    // Other output lines may come before the confirmation and are skipped. Each line gets its own
    // 15 seconds.
    for (;;) {
        std::optional<std::string> answer = ReadLine(15);
        if (!answer) {
            ADD_FAILURE() << "devserver did not confirm " << command;
            return;
        }
        if (answer->starts_with(confirmation)) return;
    }
}

// Gives the next full line without its line break, or nothing on a timeout or at the end of the
// stream. Bytes behind the line break stay in pending_: after reading "a\nb" it returns "a" and
// keeps "b" for the next call.
std::optional<std::string> DevServer::ReadLine(double seconds) {
    const double end = RealSeconds() + seconds;
    for (;;) {
        if (size_t at = pending_.find('\n'); at != std::string::npos) {
            std::string line = pending_.substr(0, at);
            pending_.erase(0, at + 1);
            return line;
        }
        double left = end - RealSeconds();
        if (left <= 0) return std::nullopt;
        pollfd fd{fromChild_, POLLIN, 0};
        // The cast drops fractions of a millisecond, so one is added: 0.4 ms left waits 1 ms
        // instead of spinning with 0. A timeout or an interrupted wait goes back to the time check
        // above.
        if (poll(&fd, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
        char chunk[256];
        ssize_t n = read(fromChild_, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        pending_.append(chunk, static_cast<size_t>(n));
    }
}

}  // namespace test
