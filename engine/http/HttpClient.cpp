/*
 * Sends HTTP requests through one libcurl multi handle, driven from the caller's thread. Send
 * checks a request, prepares its easy handle and queues a Transfer; Poll moves the running
 * transfers along and hands each finished or refused one to its callback. Poll and Cancel both
 * remove a transfer through Take, so a callback runs at most once. Callbacks may send, cancel or
 * even destroy the client, which the shared alive_ flag lets Poll and Drain notice.
 */
#include "engine/http/HttpClient.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <optional>
#include <stdexcept>

#include <curl/curl.h>

#include "engine/Log.h"

namespace engine {
namespace {

void EnsureCurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready) throw std::runtime_error("libcurl could not be initialised");
}

struct EasyDeleter {
    void operator()(CURL* e) const { curl_easy_cleanup(e); }
};
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct PartDeleter {
    void operator()(char* p) const { curl_free(p); }
};
using UrlPart = std::unique_ptr<char, PartDeleter>;

UrlPart GetPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return nullptr;
    return UrlPart(text);
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool IsLoopbackHost(std::string host) {
    for (char& c : host)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (host == "localhost") return true;  // libcurl resolves it to loopback itself, never through DNS
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        std::string inner = host.substr(1, host.size() - 2);
        return inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

// The length 3 is needed to keep the NUL in the set. Header lines go to libcurl as C strings, so a
// NUL would cut one short.
bool HasLineBreak(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

size_t Stream(char* data, size_t size, size_t count, void* user) {
    auto& receive = *static_cast<std::function<bool(std::string_view)>*>(user);
    // Any count other than the one handed in makes libcurl end the transfer with an error.
    return receive(std::string_view(data, size * count)) ? size * count : CURL_WRITEFUNC_ERROR;
}

}  // namespace

bool HttpClient::IsSendableHeaderValue(std::string_view value) { return !HasLineBreak(value); }

struct HttpClient::Multi {
    CURLM* handle = curl_multi_init();
    ~Multi() { curl_multi_cleanup(handle); }
};

// One request from Send until Take. libcurl holds raw pointers into it (the body, errorText, the
// transfer itself), so it lives behind a unique_ptr and must not move while easy exists.
struct HttpClient::Transfer {
    RequestId id = 0;
    Callback done;
    HttpRequest request;  // owns the body libcurl sends from
    std::unique_ptr<CURLU, UrlDeleter> url;
    std::unique_ptr<curl_slist, ListDeleter> headers;
    std::string received;
    char errorText[CURL_ERROR_SIZE] = {};
    bool loopback = false;
    bool inMulti = false;
    // Set when the request was not sent; reported on the next Poll.
    std::optional<std::string> refusal;
    bool oversize = false;  // the reply passed request.maxReplyBytes
    // Last, so it is cleaned up before everything it points at.
    std::unique_ptr<CURL, EasyDeleter> easy;

    // Why the request may not be sent, or nothing.
    std::optional<std::string> Check() {
        // Must run before Prepare, which uses the parsed url and the loopback flag. Plain http to
        // localhost passes, while the same scheme with a public host is refused.
        url.reset(curl_url());
        if (!url || curl_url_set(url.get(), CURLUPART_URL, request.url.c_str(), 0) != CURLUE_OK)
            return "malformed URL";
        UrlPart scheme = GetPart(url.get(), CURLUPART_SCHEME);
        UrlPart host = GetPart(url.get(), CURLUPART_HOST);
        std::string schemeText = scheme ? scheme.get() : "";
        if (schemeText != "http" && schemeText != "https") return "only http and https URLs are allowed";
        loopback = host && IsLoopbackHost(host.get());
        if (schemeText == "http" && !loopback) return "plain http is only allowed to loopback hosts; use https";
        for (auto& [name, value] : request.headers) {
            if (name.empty() || HasLineBreak(name) || name.find_first_of(": ") != std::string::npos)
                return "bad header name";
            if (HasLineBreak(value)) return "line break in the value of header " + name;
        }
        return std::nullopt;
    }

    static size_t Collect(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // Subtracting avoids the overflow that adding n to the received size could have, and min
        // keeps the difference from wrapping. With a limit of 10 and 8 received, 2 bytes are free,
        // so a block of 3 ends the transfer.
        if (n > t->request.maxReplyBytes - std::min(t->received.size(), t->request.maxReplyBytes)) {
            t->oversize = true;
            return CURL_WRITEFUNC_ERROR;  // ends the transfer
        }
        t->received.append(data, n);
        return n;
    }

    std::optional<std::string> Prepare() {
        easy.reset(curl_easy_init());
        if (!easy) return "libcurl could not make a request";
        CURL* e = easy.get();
        curl_easy_setopt(e, CURLOPT_CURLU, url.get());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect comes back as an ordinary 3xx reply, so libcurl does not go on to an address
        // that Check has not seen.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // The development server is on this machine: a proxy from the environment must not see it.
        if (loopback) curl_easy_setopt(e, CURLOPT_PROXY, "");
        double seconds = request.timeoutSeconds > 0 ? std::min(request.timeoutSeconds, 86400.0) : HttpRequest::kDefaultTimeoutSeconds;
        // At least 1 ms, because libcurl reads 0 as no time limit: 0.0004 s would be cut to 0. The
        // cap of one day above keeps the product at 86,400,000, within a 32-bit long.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(seconds * 1000)));
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
        if (request.receive) {
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Stream);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, &request.receive);
        } else {
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collect);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
        }
        // Quitting must not wait for a name lookup still under way (the resolver's thread is left
        // to end by itself instead of being joined).
        curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(e, CURLOPT_PRIVATE, this);

        switch (request.method) {
            case HttpMethod::Get: curl_easy_setopt(e, CURLOPT_HTTPGET, 1L); break;
            // The body options below make it a POST; the custom verb then just replaces the word
            // sent, so PUT shares them.
            case HttpMethod::Put: curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT"); [[fallthrough]];
            case HttpMethod::Post:
                // The explicit size lets a body contain NUL bytes. libcurl does not copy the data,
                // so request must outlive the transfer.
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data());
                break;
        }

        bool hasExpect = false;
        bool hasType = false;
        curl_slist* list = nullptr;
        auto append = [&](const std::string& line) {
            curl_slist* grown = curl_slist_append(list, line.c_str());
            if (grown) list = grown;
            return grown != nullptr;
        };
        bool ok = true;
        for (auto& [name, value] : request.headers) {
            // libcurl drops "Name:" but sends "Name;" as a header with an empty value.
            ok = ok && append(value.empty() ? name + ";" : name + ": " + value);
            if (curl_strequal(name.c_str(), "Expect")) hasExpect = true;
            if (curl_strequal(name.c_str(), "Content-Type")) hasType = true;
        }
        // No "Expect: 100-continue" round trip before bodies.
        if (!hasExpect) ok = ok && append("Expect:");
        // A body is the caller's text; libcurl would call it a web form.
        if (!hasType) ok = ok && append("Content-Type:");
        // Owned before ok is tested, so a half-built list is freed too; libcurl keeps the pointer
        // without copying the lines.
        headers.reset(list);
        if (!ok) return "out of memory for the request headers";
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
        return std::nullopt;
    }
};

HttpClient::HttpClient() : alive_(std::make_shared<bool>(true)) {
    EnsureCurlReady();
    multi_ = std::make_unique<Multi>();
    if (!multi_->handle) throw std::runtime_error("libcurl could not make a multi handle");
}

// Clearing alive_ tells a Poll or Drain further up the stack to stop. Easy handles leave the multi
// handle before either is cleaned up, and pending callbacks are dropped uncalled.
HttpClient::~HttpClient() {
    *alive_ = false;
    for (auto& t : transfers_)
        if (t->inMulti) curl_multi_remove_handle(multi_->handle, t->easy.get());
    transfers_.clear();
}

// Gives back an id even for a refused request: the refusal waits in the queue for the next Poll,
// so done is not called from inside Send.
HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback done) {
    auto t = std::make_unique<Transfer>();
    t->id = ++nextId_;
    t->done = std::move(done);
    t->request = std::move(request);
    t->refusal = t->Check();
    if (!t->refusal) t->refusal = t->Prepare();
    if (!t->refusal && curl_multi_add_handle(multi_->handle, t->easy.get()) != CURLM_OK)
        t->refusal = "libcurl could not start the request";
    if (t->refusal) {
        Log::Warning("HttpClient: request not sent: " + *t->refusal);
        t->easy.reset();
    } else {
        t->inMulti = true;
    }
    RequestId id = t->id;
    transfers_.push_back(std::move(t));
    return id;
}

// Removes the transfer and returns its callback. Null means the id is not queued, so a transfer
// sent without a callback yields a no-op instead; Cancel and Poll rely on that difference.
HttpClient::Callback HttpClient::Take(RequestId id) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& t) { return t->id == id; });
    if (it == transfers_.end()) return nullptr;
    Callback done = std::move((*it)->done);
    if ((*it)->inMulti) curl_multi_remove_handle(multi_->handle, (*it)->easy.get());
    transfers_.erase(it);
    return done ? done : [](const HttpResponse&) {};
}

bool HttpClient::Cancel(RequestId id) { return Take(id) != nullptr; }

void HttpClient::Poll() {
    // A local copy of the shared flag, still readable after a callback has destroyed the client.
    auto alive = alive_;

    // Gathered first because callbacks may change transfers_. A request refused during one of them
    // waits for the next Poll.
    std::vector<std::pair<RequestId, std::string>> refused;
    for (auto& t : transfers_)
        if (t->refusal) refused.emplace_back(t->id, *t->refusal);
    for (auto& [id, why] : refused) {
        Callback done = Take(id);
        if (!done) continue;  // cancelled by an earlier callback
        HttpResponse response;
        response.error = why;
        response.transportFailed = true;
        done(response);
        if (!*alive) return;
    }

    int running = 0;
    curl_multi_perform(multi_->handle, &running);

    // Read every message before any callback runs: a callback may add or remove transfers.
    std::vector<std::pair<RequestId, HttpResponse>> ended;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_->handle, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        HttpResponse response;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(t->received);
        // Tested before the result, since stopping in Collect also makes libcurl report an error,
        // a less telling one. An HTTP status such as 404 is not a transport failure: it arrives
        // with CURLE_OK.
        if (t->oversize) {
            response.body.clear();
            response.transportFailed = true;
            response.error = "reply larger than " + std::to_string(t->request.maxReplyBytes) + " bytes";
            Log::Warning("HttpClient: " + response.error + "; dropped");
        } else if (msg->data.result != CURLE_OK) {
            response.transportFailed = true;
            response.error = t->errorText[0] ? t->errorText : curl_easy_strerror(msg->data.result);
        }
        ended.emplace_back(t->id, std::move(response));
    }
    for (auto& [id, response] : ended) {
        Callback done = Take(id);
        if (!done) continue;
        done(response);
        if (!*alive) return;
    }
}

bool HttpClient::Busy() const { return !transfers_.empty(); }

std::size_t HttpClient::Pending() const { return transfers_.size(); }

// Polls until nothing is queued or the time is up, at least once even with no grace. True also
// when a callback destroyed the client; false leaves the rest queued.
bool HttpClient::Drain(double graceSeconds, const SecondsClock& now) {
    auto alive = alive_;
    const double end = now() + graceSeconds;
    for (;;) {
        Poll();
        if (!*alive || !Busy()) return true;
        double left = end - now();
        if (left <= 0) return false;
        // A refused request has no socket to wait on, so the loop goes straight to the next Poll.
        // Otherwise it waits for activity, for 1 to 50 ms at most: 0.2 s left gives 50.
        bool refusalWaiting = std::any_of(transfers_.begin(), transfers_.end(), [](auto& t) { return t->refusal.has_value(); });
        if (!refusalWaiting)
            curl_multi_poll(multi_->handle, nullptr, 0, static_cast<int>(std::clamp(left * 1000, 1.0, 50.0)), nullptr);
    }
}

// Keeps the unreserved characters and writes the other bytes as % and two hex digits: "a b"
// becomes "a%20b". A slash is escaped too, so it suits one part of a URL, not a whole address.
std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace engine
