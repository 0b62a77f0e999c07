/*
 * Runs the HTTP client over real loopback sockets and checks what goes out on the wire and what
 * comes back to the callbacks. The tests drive everything from their own thread: Send queues a
 * request, and answers arrive while Poll or Drain runs. A raw listener shows the exact bytes of a
 * request head, while the development server logs parsed requests and can be told to delay, fail
 * or refuse. A replaced name lookup makes one host slow, to show that destroying a client does not
 * wait for it.
 */
#include "engine/http/HttpClient.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "support/DevServer.h"

// The name lookup of one host takes seconds, as an unreachable name server would. libcurl looks
// names up on its own thread through the C library; this definition comes first.
namespace SlowLookup {
constexpr const char* kHost = "slow-lookup.invalid";
// Atomic, because the lookup runs on a thread of libcurl while the test reads the flags on its
// own.
std::atomic<bool> started{false}, done{false};
}  // namespace SlowLookup

// C linkage and the same signature as the library's function let calls to getaddrinfo land here;
// all hosts but one are passed on.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
    using Real = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    // RTLD_NEXT finds the definition after this one; a plain lookup by name could return this
    // function and recurse. The static is set once, even when several threads arrive together.
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
    // The node may be null in a valid call, so it is checked before it is compared.
    if (node && std::string_view(node) == SlowLookup::kHost) {
        SlowLookup::started = true;
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // Set only after the two seconds, so started without done means that the lookup is still
        // running.
        SlowLookup::done = true;
        return EAI_NONAME;
    }
    return real(node, service, hints, result);
}

namespace {

using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;
using Json = nlohmann::ordered_json;

// A steady clock does not jump when the system time is changed. Drain also takes this function as
// its clock.
double RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One connection on a loopback port, read raw: the wire form of a request, which a parsing server
// hides. Stepped from the test's thread, like the client.
class RawListener {
public:
    RawListener() {
        // Non-blocking, because the same thread has to poll the client; an accept that waited
        // would stop both sides.
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The port is left at zero, so the system picks a free one, and getsockname below reads it
        // back for Url.
        bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        listen(listener_, 1);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~RawListener() {
        if (connection_ >= 0) close(connection_);
        close(listener_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/raw"; }
    // Reads what has come; answers once the request head is complete.
    void Step() {
        // Gives -1 until the client has connected and is tried again on the next Step. The
        // accepted socket needs its own non-blocking flag, since on Linux it does not inherit the
        // listener's.
        if (connection_ < 0) connection_ = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK);
        if (connection_ < 0 || answered) return;
        char chunk[4096];
        ssize_t n = recv(connection_, chunk, sizeof chunk, 0);
        // Zero or -1 means that nothing was read this time, and head stays as it is.
        if (n > 0) head.append(chunk, static_cast<size_t>(n));
        // An empty line ends a request head, which may arrive in several pieces. No reply goes out
        // before it is complete.
        if (head.find("\r\n\r\n") == std::string::npos) return;
        // A send may take only part of a long reply, so sent_ remembers where the next Step goes
        // on. MSG_NOSIGNAL matters when the client hangs up on a reply that is too large: the send
        // then returns an error instead of ending the process with SIGPIPE.
        const ssize_t sent = send(connection_, reply.data() + sent_, reply.size() - sent_, MSG_NOSIGNAL);
        if (sent > 0) sent_ += static_cast<size_t>(sent);
        answered = sent_ == reply.size();
    }
    // To be called before the first Step, as sent_ counts into this string. The length is taken
    // from the body, so the reply is complete by its own account.
    void ReplyWithBody(const std::string& body) {
        reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    std::string head;
    std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    bool answered = false;

private:
    int listener_ = -1;
    int connection_ = -1;
    int port_ = 0;
    size_t sent_ = 0;
};

// Sends one request to the listener and steps both until it is answered (or 10 s passed).
std::optional<HttpResponse> Exchange(RawListener& raw, HttpRequest request) {
    HttpClient client;
    request.url = raw.Url();
    std::optional<HttpResponse> answer;
    client.Send(request, [&](const HttpResponse& r) { answer = r; });
    const double end = RealSeconds() + 10;
    // Client and listener take turns on one thread, so neither may block. After ten seconds the
    // loop gives up and the result stays empty.
    while (!answer && RealSeconds() < end) {
        client.Poll();
        raw.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return answer;
}

// The request head as it went out, or "" when no answer came.
std::string WireHead(HttpRequest request) {
    RawListener raw;
    const std::optional<HttpResponse> answer = Exchange(raw, std::move(request));
    // The default reply carries "ok", so this confirms a whole exchange before the head is
    // trusted.
    EXPECT_TRUE(answer && answer->status == 200 && answer->body == "ok");
    return answer ? raw.head : "";
}

// A reply up to the request's limit arrives whole; one byte more is a failure with one log line.
TEST(HttpClientWire, RepliesPastTheSizeLimitFail) {
    EXPECT_EQ(HttpRequest{}.maxReplyBytes, 4u * 1024 * 1024);
    // With a limit of 1000, a body of 1000 bytes still fits, 1001 is the first to fail, and
    // 300,000 goes far past it.
    for (size_t size : {1000u, 1001u, 300'000u}) {
        SCOPED_TRACE(size);
        // A new capture for each size, so the count below starts at zero.
        engine::LogCapture log;
        RawListener raw;
        raw.ReplyWithBody(std::string(size, 'x'));
        HttpRequest request;
        request.maxReplyBytes = 1000;
        const std::optional<HttpResponse> answer = Exchange(raw, request);
        ASSERT_TRUE(answer);
        const bool fits = size <= 1000;
        EXPECT_EQ(answer->transportFailed, !fits);
        // A reply past the limit is not handed over cut short: the body is empty.
        EXPECT_EQ(answer->body.size(), fits ? size : 0u);
        EXPECT_EQ(log.Count("reply larger than 1000 bytes"), fits ? 0 : 1);
    }
}

TEST(HttpClientWire, HeadersGoOutInOrderAndEmptyValuesStay) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    // The empty device value is the hard case, since libcurl leaves out a header given as a name
    // and a colon with nothing after it.
    request.headers = {{"Content-Type", "application/json"}, {"channel", "dev"}, {"device", ""}, {"openid", "o-1"}};
    request.body = "{}";
    std::string head = WireHead(request);
    // The line break in front ties the match to the start of a header line, and the one behind it
    // to the end of the value.
    size_t type = head.find("\r\nContent-Type: application/json\r\n");
    size_t channel = head.find("\r\nchannel: dev\r\n");
    size_t device = head.find("\r\ndevice:\r\n");
    size_t openid = head.find("\r\nopenid: o-1\r\n");
    ASSERT_NE(device, std::string::npos) << head;
    // A missing header gives npos, the largest size_t. As device is known to be there, this line
    // and the next also fail when type or channel is missing.
    EXPECT_LT(type, channel);
    EXPECT_LT(channel, device);
    EXPECT_LT(device, openid);
    // libcurl can add an Expect header of its own and hold the body back until the server agrees;
    // none may go out.
    EXPECT_EQ(head.find("Expect:"), std::string::npos) << head;
}

TEST(HttpClientWire, ABodyWithoutAContentTypeIsNotCalledAForm) {
    HttpRequest request;
    request.method = HttpMethod::Put;
    request.body = "a=1";
    std::string head = WireHead(request);
    EXPECT_TRUE(head.starts_with("PUT /raw HTTP/1.1\r\n")) << head;
    // libcurl labels posted data as a form unless told otherwise, so the absence of the header has
    // to be checked on the wire.
    EXPECT_EQ(head.find("Content-Type"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nContent-Length: 3\r\n"), std::string::npos) << head;
}

class HttpClientTest : public ::testing::Test {
protected:
    HttpRequest Request(HttpMethod method, const std::string& path, double timeout = 5) {
        HttpRequest request;
        request.method = method;
        request.url = server.BaseUrl() + path;
        request.timeoutSeconds = timeout;
        return request;
    }
    // Sends and counts the answers by request.
    HttpClient::RequestId Send(HttpRequest request) {
        // The id is known only once Send has returned, so the callback writes to a slot it shares
        // with the map instead of looking itself up.
        auto slot = std::make_shared<std::optional<HttpResponse>>();
        HttpClient::RequestId id = client.Send(std::move(request), [this, slot](const HttpResponse& response) {
            // Counts each callback, so a second answer to the same request shows even though it
            // would overwrite the first in the slot.
            ++calls;
            *slot = response;
        });
        answers[id] = slot;
        return id;
    }
    // Takes an id that came from Send. Without an answer the test fails and gets an empty
    // response, so the empty optional is never dereferenced.
    const HttpResponse& Answer(HttpClient::RequestId id) {
        EXPECT_TRUE(answers[id]->has_value()) << "request " << id << " has no answer";
        static const HttpResponse none;
        return answers[id]->has_value() ? **answers[id] : none;
    }
    bool Answered(HttpClient::RequestId id) { return answers[id]->has_value(); }
    // Polls until nothing is pending or the grace in seconds has run out; running out fails the
    // test.
    void Wait(double grace = 20) { EXPECT_TRUE(client.Drain(grace, RealSeconds)); }

    // Declared before the client and so destroyed after it: the server is still there when the
    // client closes its connections.
    test::DevServer server;
    HttpClient client;
    std::map<HttpClient::RequestId, std::shared_ptr<std::optional<HttpResponse>>> answers;
    int calls = 0;
};

TEST_F(HttpClientTest, MethodsHeadersAndBodiesReachTheServerAsSent) {
    const std::string body = R"({"a":"1","b":"\u4e2d"})";
    // Holds characters that would split or end a query, and two bytes of UTF-8. The server must
    // decode the same text again.
    const std::string openId = "a b&c=d/\xc3\xa9?";
    for (HttpMethod method : {HttpMethod::Get, HttpMethod::Post, HttpMethod::Put}) {
        HttpRequest request = Request(method, "probe/here?openId=" + engine::UrlEncode(openId) + "&paramId=36");
        request.headers = {{"Content-Type", "application/json"}, {"channel", "dev"}, {"device", ""}, {"openid", "x-1"}};
        // GET is given the body as well; the log below must show that it was not sent.
        request.body = body;
        Send(std::move(request));
    }
    Wait();
    ASSERT_EQ(calls, 3);

    Json log = server.Log("probe/");
    ASSERT_EQ(log.size(), 3u);
    std::vector<std::string> methods;
    for (auto& entry : log) {
        methods.push_back(entry["method"]);
        EXPECT_EQ(entry["path"], "probe/here");
        EXPECT_EQ(entry["query"]["openId"], openId);
        EXPECT_EQ(entry["query"]["paramId"], "36");
        EXPECT_EQ(entry["headers"]["channel"], "dev");
        EXPECT_EQ(entry["headers"]["openid"], "x-1");
        EXPECT_EQ(entry["headers"]["Content-Type"], "application/json");
        EXPECT_FALSE(entry["headers"].contains("Expect"));
        EXPECT_EQ(entry["body"], entry["method"] == "GET" ? "" : body);
    }
    // The three requests are under way together and may reach the server in any order.
    std::sort(methods.begin(), methods.end());
    EXPECT_EQ(methods, (std::vector<std::string>{"GET", "POST", "PUT"}));
}

TEST_F(HttpClientTest, LargeAndEmptyBodiesArriveWhole) {
    // 3,145,735 bytes: the odd seven keep the size from being a multiple of a usual buffer size.
    std::string large(3 * 1024 * 1024 + 7, 'x');
    HttpRequest big = Request(HttpMethod::Post, "probe/large");
    big.body = large;
    Send(std::move(big));
    Send(Request(HttpMethod::Post, "probe/empty"));
    Wait();
    Json log = server.Log("probe/");
    ASSERT_EQ(log.size(), 2u);
    for (auto& entry : log) EXPECT_EQ(entry["body"].get<std::string>().size(), entry["path"] == "probe/large" ? large.size() : 0u);
}

TEST_F(HttpClientTest, ErrorRepliesArriveWithStatusAndBody) {
    auto missing = Send(Request(HttpMethod::Get, "no/such/path"));
    Wait();
    EXPECT_EQ(Answer(missing).status, 404);
    // A 404 is a reply like any other; transportFailed is kept for requests that got no usable
    // reply.
    EXPECT_FALSE(Answer(missing).transportFailed);
    EXPECT_EQ(Json::parse(Answer(missing).body)["code"], 404);

    server.SetFault({{"mode", "status"}, {"status", 503}, {"msg", "busy"}});
    auto busy = Send(Request(HttpMethod::Post, "mini/events/levelRecord"));
    Wait();
    const HttpResponse& r = Answer(busy);
    EXPECT_EQ(r.status, 503);
    EXPECT_FALSE(r.transportFailed);
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(Json::parse(r.body), (Json{{"code", 503}, {"msg", "busy"}, {"data", nullptr}}));
}

TEST_F(HttpClientTest, EachTryEndsAtItsOwnTimeOut) {
    // The server holds its reply for 30 seconds, so only the time-outs of 0.5 and 1 second can end
    // the requests in time.
    server.SetFault({{"mode", "slow"}, {"delay", 30}});
    const double start = RealSeconds();
    auto first = Send(Request(HttpMethod::Get, "tool/time", 0.5));
    auto second = Send(Request(HttpMethod::Get, "tool/time", 1.0));
    Wait();
    // Both ended long before the server would have answered.
    EXPECT_LT(RealSeconds() - start, 15);
    for (auto id : {first, second}) {
        EXPECT_TRUE(Answer(id).transportFailed);
        // No status line ever came, so the status is 0 and the reason is in error.
        EXPECT_EQ(Answer(id).status, 0);
        EXPECT_NE(Answer(id).error.find("timed out"), std::string::npos) << Answer(id).error;
    }
    EXPECT_EQ(calls, 2);
}

TEST_F(HttpClientTest, RefusedConnectionIsATransportFailure) {
    server.Refuse();
    auto refused = Send(Request(HttpMethod::Get, "tool/time"));
    Wait();
    EXPECT_TRUE(Answer(refused).transportFailed);
    EXPECT_EQ(Answer(refused).status, 0);
    EXPECT_FALSE(Answer(refused).error.empty());

    // The same client is used again after the failure, so a refused connection must not spoil
    // later requests.
    server.Serve();
    auto served = Send(Request(HttpMethod::Get, "tool/time"));
    Wait();
    EXPECT_FALSE(Answer(served).transportFailed);
    EXPECT_EQ(Answer(served).status, 200);
}

TEST_F(HttpClientTest, UnsafeRequestsAreRefusedOnTheNextPollNeverInsideSend) {
    struct Case {
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string why;
    };
    // The port the server really listens on, so the closed connection cannot be mistaken for the
    // refusal that the host or scheme must cause.
    const std::string port = std::to_string(server.Port());
    // The lookalike names begin with a loopback host but go on, so comparing only the start would
    // let them through. The bracketed address is an IPv4 address written as IPv6, and a public
    // one.
    const std::vector<Case> cases = {
        {"http://example.com/tool/time", {}, "plain http is only allowed to loopback hosts"},
        {"http://10.0.0.1:" + port + "/", {}, "plain http is only allowed to loopback hosts"},
        {"http://localhost.example.com:" + port + "/", {}, "plain http is only allowed to loopback hosts"},
        {"http://127.0.0.1.example.com:" + port + "/", {}, "plain http is only allowed to loopback hosts"},
        {"http://[::ffff:8.8.8.8]:" + port + "/", {}, "plain http is only allowed to loopback hosts"},
        {"ftp://127.0.0.1:" + port + "/", {}, "only http and https"},
        {"file:///etc/passwd", {}, "only http and https"},
        {"not a url", {}, "malformed URL"},
        {server.BaseUrl() + "tool/time", {{"openid", "a\r\nX-Injected: 1"}}, "line break"},
        {server.BaseUrl() + "tool/time", {{"bad:name", "v"}}, "bad header name"},
        {server.BaseUrl() + "tool/time", {{"", "v"}}, "bad header name"},
    };
    engine::LogCapture log;
    std::vector<HttpClient::RequestId> ids;
    for (auto& c : cases) {
        HttpRequest request = Request(HttpMethod::Get, "");
        request.url = c.url;
        request.headers = c.headers;
        ids.push_back(Send(std::move(request)));
        // Even a refusal known at once must wait for Poll, so a caller never gets its callback
        // before it holds the id.
        EXPECT_FALSE(Answered(ids.back())) << c.url << " answered inside Send";
    }
    client.Poll();
    // One Poll delivers all the refusals, as none of them waits for the network.
    EXPECT_EQ(calls, static_cast<int>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const HttpResponse& r = Answer(ids[i]);
        EXPECT_TRUE(r.transportFailed) << cases[i].url;
        EXPECT_EQ(r.status, 0) << cases[i].url;
        EXPECT_NE(r.error.find(cases[i].why), std::string::npos) << cases[i].url << ": " << r.error;
    }
    EXPECT_FALSE(client.Busy());
    EXPECT_TRUE(server.Log().empty()) << "a refused request reached the server";
    EXPECT_TRUE(log.Contains("request not sent"));
}

TEST_F(HttpClientTest, LoopbackHostsAndHttpsPassThePolicy) {
    const std::string port = std::to_string(server.Port());
    HttpRequest localhost = Request(HttpMethod::Get, "");
    localhost.url = "http://localhost:" + port + "/tool/time";
    auto byName = Send(std::move(localhost));
    // These pass the policy; nothing listens there (the server is on 127.0.0.1 only, without TLS).
    std::vector<HttpClient::RequestId> unreachable;
    // Another address of the 127 block, the IPv6 loopback and https to a loopback host.
    for (std::string url : {"http://127.0.0.2:" + port + "/", "http://[::1]:" + port + "/", "https://127.0.0.1:" + port + "/tool/time"}) {
        HttpRequest request = Request(HttpMethod::Get, "");
        request.url = url;
        unreachable.push_back(Send(std::move(request)));
    }
    Wait();
    EXPECT_EQ(Answer(byName).status, 200);
    for (auto id : unreachable) {
        EXPECT_TRUE(Answer(id).transportFailed);
        // These requests fail as well, so the error text has to show that the connection failed
        // and not the policy.
        EXPECT_EQ(Answer(id).error.find("only allowed"), std::string::npos) << Answer(id).error;
        EXPECT_EQ(Answer(id).error.find("only http and https"), std::string::npos) << Answer(id).error;
    }
}

TEST_F(HttpClientTest, EveryRequestIsAnsweredExactlyOnce) {
    server.SetFault({{"mode", "code"}, {"every", 2}});
    std::vector<HttpClient::RequestId> ids;
    // Numbers 0, 3, 6 and 9 ask for the time and the other eight for an unknown path; with the
    // refused one below, 13 answers are due.
    for (int i = 0; i < 12; ++i) ids.push_back(Send(Request(HttpMethod::Get, i % 3 == 0 ? "tool/time" : "no/such")));
    HttpRequest refused = Request(HttpMethod::Get, "");
    refused.url = "http://example.com/";
    ids.push_back(Send(std::move(refused)));
    Wait();
    // Further polls after the drain give a repeated callback the chance to show in the count.
    for (int i = 0; i < 5; ++i) client.Poll();
    EXPECT_EQ(calls, static_cast<int>(ids.size()));
    for (auto id : ids) EXPECT_TRUE(Answered(id));
    EXPECT_FALSE(client.Busy());
    EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(HttpClientTest, CancelledRequestsAreNeverAnswered) {
    // Only paths under tool/ are slowed, so the login request can finish while the first is still
    // waiting to be cancelled.
    server.SetFault({{"mode", "slow"}, {"delay", 1.5}, {"path", "tool/"}});
    auto slow = Send(Request(HttpMethod::Get, "tool/time"));
    auto quick = Send(Request(HttpMethod::Get, "mini/login/login"));
    HttpRequest refused = Request(HttpMethod::Get, "");
    refused.url = "http://example.com/";
    auto policy = Send(std::move(refused));
    client.Poll();  // the refusal is answered here, before it could be cancelled
    EXPECT_TRUE(Answered(policy));
    // Cancel is true only for a request still waiting for its answer. One already answered, one
    // cancelled before and an unknown id all give false.
    EXPECT_FALSE(client.Cancel(policy));

    EXPECT_TRUE(client.Cancel(slow));
    EXPECT_FALSE(client.Cancel(slow));
    EXPECT_FALSE(client.Cancel(999));
    Wait();
    EXPECT_TRUE(Answered(quick));
    EXPECT_FALSE(Answered(slow));
    // The login reply and the refusal; the cancelled request adds nothing.
    EXPECT_EQ(calls, 2);

    HttpRequest late = Request(HttpMethod::Get, "");
    late.url = "http://example.com/";
    auto cancelledBeforePoll = Send(std::move(late));
    // The refusal is decided but not yet delivered, so it can still be called off.
    EXPECT_TRUE(client.Cancel(cancelledBeforePoll));
    client.Poll();
    EXPECT_FALSE(Answered(cancelledBeforePoll));
}

TEST_F(HttpClientTest, CallbacksMaySendAndCancel) {
    std::optional<HttpResponse> second;
    // Captured by reference and filled in after the first Send. That is early enough, as the
    // callback cannot run before the client is polled.
    HttpClient::RequestId victim = 0;
    client.Send(Request(HttpMethod::Get, "tool/time"), [&](const HttpResponse&) {
        client.Cancel(victim);
        client.Send(Request(HttpMethod::Get, "mini/login/login"), [&](const HttpResponse& r) { second = r; });
    });
    // Holds the victim back for three seconds, so it is still in flight when the first answer
    // cancels it.
    server.SetFault({{"mode", "slow"}, {"delay", 3}, {"path", "mini/archives/"}});
    victim = Send(Request(HttpMethod::Get, "mini/archives/getArchivesCategory?gameVersion=1"));
    // The drain must also wait for the request that the callback adds on the way.
    Wait();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->status, 200);
    EXPECT_FALSE(Answered(victim));
}

TEST(HttpClientLifetime, DestroyedWithRequestsInFlightCallsNothing) {
    test::DevServer server;
    server.SetFault({{"mode", "slow"}, {"delay", 5}, {"path", "tool/"}});
    int calls = 0;
    {
        HttpClient client;
        HttpRequest request;
        request.url = server.BaseUrl() + "tool/time";
        client.Send(request, [&](const HttpResponse&) { ++calls; });
        HttpRequest refused;
        refused.url = "http://example.com/";
        client.Send(refused, [&](const HttpResponse&) { ++calls; });
        client.Poll();  // answers the refusal
        // Queued after the Poll, so the client is destroyed with one refusal undelivered and one
        // request on the network. Only the refusal already answered counts.
        client.Send(refused, [&](const HttpResponse&) { ++calls; });
        EXPECT_TRUE(client.Busy());
    }
    EXPECT_EQ(calls, 1);

    // A callback may destroy the client; the rest of that Poll calls nothing more.
    auto owner = std::make_unique<HttpClient>();
    calls = 0;
    HttpRequest refused;
    refused.url = "http://example.com/";
    for (int i = 0; i < 3; ++i)
        owner->Send(refused, [&](const HttpResponse&) {
            // Counted before the reset, so nothing is left to do in the callback once the client
            // is gone.
            ++calls;
            owner.reset();
        });
    // All three refusals are due in this one Poll; the first callback destroys the client, and the
    // other two must stay silent.
    owner->Poll();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(calls, 1);
}

TEST(HttpClientLifetime, DestroyingTheClientDoesNotWaitForANameLookup) {
    // The flags are shared by the whole program, so they are cleared for a test that is run more
    // than once.
    SlowLookup::done = false;
    SlowLookup::started = false;
    {
        HttpClient client;
        client.Send({HttpMethod::Get, "https://" + std::string(SlowLookup::kHost) + "/"}, [](const HttpResponse&) {});
        const double end = RealSeconds() + 5;
        // The client must not go before the lookup has begun, or there would be nothing to wait
        // for. Polling gets the request that far.
        while (!SlowLookup::started && RealSeconds() < end) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(SlowLookup::started);
    }
    // The lookup sleeps for two seconds, so done is still false only if the destructor returned
    // without joining it.
    EXPECT_FALSE(SlowLookup::done) << "the client waited for the lookup";
    while (!SlowLookup::done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the resolver's thread ends
}

TEST_F(HttpClientTest, DrainStopsAtTheGrace) {
    // The server waits 20 seconds and the request 15, so after a grace of 0.3 neither has ended
    // it.
    server.SetFault({{"mode", "slow"}, {"delay", 20}});
    auto slow = Send(Request(HttpMethod::Get, "tool/time", 15));
    EXPECT_FALSE(client.Drain(0.3, RealSeconds));
    // Running out of grace drops nothing: the request stays pending until it is cancelled, and
    // then the drain succeeds.
    EXPECT_TRUE(client.Busy());
    EXPECT_FALSE(Answered(slow));
    EXPECT_TRUE(client.Cancel(slow));
    EXPECT_TRUE(client.Drain(0.3, RealSeconds));
}

TEST(UrlEncode, EncodesEverythingButTheUnreservedSet) {
    // Encoding goes byte by byte with capital hex digits, so one Chinese character of three bytes
    // gives three groups, and a space gives %20 rather than a plus. The last text needs its length
    // of 2, as the literal would otherwise end at its zero byte.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a&b=c?d#e/f+g%h", "a%26b%3Dc%3Fd%23e%2Ff%2Bg%25h"},
        {"\xe4\xb8\xad", "%E4%B8%AD"},
        {std::string("\0\n", 2), "%00%0A"},
    };
    for (auto& [text, encoded] : cases) EXPECT_EQ(engine::UrlEncode(text), encoded) << text;
}

}  // namespace
