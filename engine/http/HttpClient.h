#pragma once
// HttpClient: HTTP requests on libcurl's multi interface, stepped by Poll() on the main thread.
// No threads of our own: transfers advance only inside Poll() (or Drain()), and every callback runs
// there, never inside Send().
//
// One Send is one try; retries and the meaning of a status are the caller's business. The client
// never fails on an HTTP error status: the body of an error reply is delivered with its status.
//
// Safety rules every request obeys:
// - only the http and https schemes; no redirects are followed;
// - certificate and host-name checks stay on for https;
// - plain http only to loopback hosts (127.0.0.0/8, "localhost", ::1), the development server;
// - header names and values may not hold CR, LF or NUL (a value cannot smuggle in another header).
// A request that breaks one of them is not sent; its callback reports the refusal on the next Poll.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post, Put };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // Sent in this order. An empty value is sent as an empty header, not dropped. Without a
    // "Content-Type" entry the request has none.
    std::vector<std::pair<std::string, std::string>> headers;
    // Sent for POST and PUT (also when empty); ignored for GET.
    std::string body;
    // Limit of the whole exchange, connection included. Zero or less means kDefaultTimeoutSeconds,
    // so no request can hang for ever.
    double timeoutSeconds = kDefaultTimeoutSeconds;
    // A longer reply is a failure (logged once) and its body is dropped: protocol replies are
    // small, and a hostile server must not fill the memory.
    std::size_t maxReplyBytes = kDefaultMaxReplyBytes;
    // When set, the body goes here piece by piece as it arrives (a download streamed to a file)
    // instead of into the response, and maxReplyBytes does not apply: the receiver bounds it.
    // Returning false breaks the exchange off (transportFailed). It runs inside Poll and must not
    // call the client.
    std::function<bool(std::string_view piece)> receive;

    static constexpr double kDefaultTimeoutSeconds = 5;
    static constexpr std::size_t kDefaultMaxReplyBytes = 4 * 1024 * 1024;
};

struct HttpResponse {
    // The HTTP status; 0 when no answer arrived. It can be non-zero with transportFailed set when an
    // answer broke off half way.
    long status = 0;
    // What arrived of the body, error replies included; empty when the request had `receive`.
    std::string body;
    // Why the exchange failed (libcurl's message, or the refusal); empty when it completed.
    std::string error;
    // True when the exchange did not complete: no connection, time-out, broken answer, refusal.
    bool transportFailed = false;
};

class HttpClient {
public:
    using RequestId = std::uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;
    // Seconds from any fixed start, never going back (the engine clock's monotonic time).
    using SecondsClock = std::function<double()>;

    HttpClient();
    // Abandons every request still under way; none of their callbacks is called.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts one try and returns at once. `done` is called exactly once, from a later Poll(), unless
    // the request is cancelled or the client is destroyed first. Ids are never 0 and never reused.
    RequestId Send(HttpRequest request, Callback done);

    // Forgets a request; its callback will not be called. False when the id is not under way.
    bool Cancel(RequestId id);

    // Advances every transfer without blocking and calls the callbacks of those that ended, in the
    // order libcurl reports them. Callbacks may Send, Cancel, or destroy the client.
    void Poll();

    // Whether any request is still waiting for its callback.
    bool Busy() const;
    std::size_t Pending() const;

    // Polls, waiting on the sockets in between, until no request is left or `graceSeconds` of
    // `now` have passed; for the short grace given to uploads when the game quits. Returns true
    // when every request ended. Each request's own time-out bounds the wait as well.
    bool Drain(double graceSeconds, const SecondsClock& now);

    // Whether a header may carry the value (no CR, LF or NUL).
    static bool IsSendableHeaderValue(std::string_view value);

private:
    struct Transfer;
    struct Multi;
    Callback Take(RequestId id);

    std::unique_ptr<Multi> multi_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    RequestId nextId_ = 0;
    // Cleared by the destructor, so a Poll whose callback destroyed the client stops at once.
    std::shared_ptr<bool> alive_;
};

// Percent-encodes a text for use as one value of a URL query: every byte outside the unreserved
// set (A-Z a-z 0-9 - . _ ~) becomes %XX with upper-case hex digits.
std::string UrlEncode(std::string_view text);

}  // namespace engine
