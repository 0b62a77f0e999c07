/*
 * Turns a GET, POST or PUT call into a Request that one coroutine, Exchange, carries out on the
 * routine host. The path variants put FrameworkConfig::BaseUrl in front and end in the url
 * variants, which settle the time-out and start the routine. Exchange hands the request to
 * client_, waits until polling has brought the answer, logs it, then retries or calls back. The
 * log masking is a scan that copies text while replacing identifier values, and re-enters itself
 * through MaskNested for JSON held inside JSON strings.
 */
#include "foundation/framework/HttpManager.h"

#include <chrono>
#include <memory>
#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/ImageLoder.h"
#include "foundation/framework/RoutineManager.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {
namespace {

using Json = nlohmann::ordered_json;

// Texts from outside may hold broken UTF-8; the log gets a replacement character instead.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A repeated key stays at its first place but takes the last value, and an empty dictionary gives
// {}. With maskValues the names stay readable and each value becomes ***.
std::string DictionaryJson(const HttpManager::Dictionary& pairs, bool maskValues) {
    Json object = Json::object();
    for (const auto& [key, value] : pairs) object[key] = maskValues ? std::string("***") : value;
    return Dump(object);
}

// Fields a=1 and b=2 give a=1&b=2. Names and values are encoded before they are joined, so an &
// inside a value is not taken for a separator.
std::string FormBody(const HttpManager::WebForm& form) {
    std::string body;
    for (const auto& [name, value] : form) {
        if (!body.empty()) body += '&';
        body += engine::UrlEncode(name) + '=' + engine::UrlEncode(value);
    }
    return body;
}

// HTTP header names ignore case, so a caller's content-type is found as Content-Type and Exchange
// adds no second one.
bool HasHeader(const HttpManager::Dictionary& pairs, std::string_view name) {
    for (const auto& [key, value] : pairs) {
        if (key.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return true;
    }
    return false;
}

// Names of request and reply fields that identify the player (compared without case).
constexpr std::string_view kIdentifierNames[] = {"openid", "uuid", "idnum", "realname", "pi", "session_key", "unionid", "token"};

// Only the name is lowered, so entries of kIdentifierNames must be in lower case to match. Whole
// names are compared: OpenID matches openid, openid2 does not.
bool IsIdentifierName(std::string_view name) {
    for (std::string_view known : kIdentifierNames) {
        if (known.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < known.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) == known[i];
        if (same) return true;
    }
    return false;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsQueryEnd(char c) { return c == '&' || c == '#' || c == '"' || std::isspace(static_cast<unsigned char>(c)); }

std::size_t SkipSpaces(std::string_view text, std::size_t i) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// The closing quote of the JSON string that opens at `open`, or npos.
std::size_t StringEnd(std::string_view text, std::size_t open) {
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        // Jumps over the character after a backslash, so an escaped quote does not end the string,
        // while a quote after two backslashes does.
        if (text[i] == '\\') ++i;
        else if (text[i] == '"') return i;
    }
    return std::string_view::npos;
}

}  // namespace

HttpManager& HttpManager::Instance() { return engine::Engine::Current().RunLocal<HttpManager>(); }

HttpManager::HttpManager() {
    Utility::Debug::LogFM("HttpManager init");
    // Requests of this run advance once a frame, before the routines that wait for them.
    pollHook_ = engine::Engine::Current().AddHook(engine::Engine::Phase::PreFrame, [this] { client_.Poll(); });
}

ImageLoder& HttpManager::GetImageLoder() {
    if (!imageLoder_) imageLoder_ = std::make_unique<ImageLoder>();
    return *imageLoder_;
}

// The hook captures this, so it must go before client_ does. TryCurrent allows for destruction
// when no engine is current. The destructor is defined here because imageLoder_ needs the complete
// ImageLoder type to delete it.
HttpManager::~HttpManager() {
    if (auto* engine = engine::Engine::TryCurrent()) engine->RemoveHook(pollHook_);
}

// ---- operations

void HttpManager::Get(const std::string& url, Callback success, Callback fail, Header header, int loop, int timeout) {
    // Settled before the routine is made, since Exchange passes the time-out to the client as it
    // stands.
    if (timeout == 0) timeout = FrameworkConfig::HttpTimeout;
    RoutineManager::Instance().StartRoutine(GetRequest(url, std::move(success), std::move(fail), std::move(header), loop, timeout));
}

void HttpManager::Get1(const std::string& path, Callback success, Callback fail, Header header, int loop, int timeout) {
    Get(FrameworkConfig::BaseUrl + path, std::move(success), std::move(fail), std::move(header), loop, timeout);
}

void HttpManager::Post1(const std::string& path, std::optional<Dictionary> form, Callback success, Callback fail,
                        Header header, int loop, int timeout) {
    // An absent form becomes an empty body, whereas a present but empty one is sent as {}.
    Post3(path, form ? DictionaryJson(*form, false) : std::string(), std::move(success), std::move(fail), std::move(header), loop,
          timeout);
}

void HttpManager::Post3(const std::string& path, std::string form, Callback success, Callback fail, Header header, int loop,
                        int timeout) {
    Post4(FrameworkConfig::BaseUrl + path, std::move(form), std::move(success), std::move(fail), std::move(header), loop, timeout);
}

void HttpManager::Post4(const std::string& url, std::string form, Callback success, Callback fail, Header header, int loop,
                        int timeout) {
    if (timeout == 0) timeout = FrameworkConfig::HttpTimeout;
    RoutineManager::Instance().StartRoutine(
        PostRequest(url, std::move(form), std::move(success), std::move(fail), std::move(header), loop, timeout));
}

void HttpManager::Post(const std::string& url, WebForm form, Callback success, Callback fail, Header header, int timeout) {
    if (timeout == 0) timeout = FrameworkConfig::HttpTimeout;
    RoutineManager::Instance().StartRoutine(
        PostRequest(url, std::move(form), std::move(success), std::move(fail), std::move(header), timeout));
}

void HttpManager::Post2(const std::string& path, WebForm form, Callback success, Callback fail, Header header, int timeout) {
    Post(FrameworkConfig::BaseUrl + path, std::move(form), std::move(success), std::move(fail), std::move(header), timeout);
}

void HttpManager::Put(const std::string& url, Callback suc, Callback fail, int loop, int timeout) {
    if (timeout == 0) timeout = FrameworkConfig::HttpTimeout;
    RoutineManager::Instance().StartRoutine(PutRequest(url, std::move(suc), std::move(fail), loop, timeout));
}

void HttpManager::Put1(const std::string& path, Callback suc, Callback fail, int loop, int timeout) {
    Put(FrameworkConfig::BaseUrl + path, std::move(suc), std::move(fail), loop, timeout);
}

bool HttpManager::Drain(double graceSeconds) {
    const auto start = std::chrono::steady_clock::now();
    // The client gets its clock as a function returning the seconds since this call; steady_clock
    // does not jump when the system time is changed.
    return client_.Drain(graceSeconds, [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); });
}

// ---- routines

engine::Routine HttpManager::GetRequest(std::string url, Callback success, Callback fail, Header header, int loop, int timeout) {
    // The braces fill Request by position, so they must follow its field order. Both callbacks
    // have the same type, and swapping them would still compile.
    return Exchange({Kind::Get, std::move(url), {}, std::move(header), std::move(success), std::move(fail), loop, timeout});
}

engine::Routine HttpManager::PostRequest(std::string url, WebForm form, Callback success, Callback fail, Header header,
                                         int timeout) {
    return Exchange({Kind::FormPost, std::move(url), FormBody(form), std::move(header), std::move(success), std::move(fail), 1,
                     timeout});
}

engine::Routine HttpManager::PostRequest(std::string url, std::string form, Callback success, Callback fail, Header header,
                                         int loop, int timeout) {
    return Exchange({Kind::TextPost, std::move(url), std::move(form), std::move(header), std::move(success), std::move(fail),
                     loop, timeout});
}

engine::Routine HttpManager::PutRequest(std::string url, Callback suc, Callback fail, int loop, int timeout) {
    return Exchange({Kind::Put, std::move(url), {}, std::nullopt, std::move(suc), std::move(fail), loop, timeout});
}

// Takes the request by value because the coroutine outlives the call that started it; its frame
// must own the url and callbacks used after the wait.
engine::Routine HttpManager::Exchange(Request request) {
    const bool retries = request.kind != Kind::FormPost;
    // From here loop counts the tries left after this one. With loop = 3 the tries see 2, 1 and 0,
    // and the last one reports the failure; with 0 it becomes -1, so there is a single try.
    if (retries) --request.loop;

    engine::HttpRequest send;
    send.url = request.url;
    send.timeoutSeconds = request.timeout;
    switch (request.kind) {
        case Kind::Get: send.method = engine::HttpMethod::Get; break;
        case Kind::Put: send.method = engine::HttpMethod::Put; break;
        case Kind::TextPost:
        case Kind::FormPost:
            send.method = engine::HttpMethod::Post;
            // Copied, not moved, as a retry sends the same request again.
            send.body = request.body;
            break;
    }
    if (request.kind == Kind::Put) {
        send.headers = {{"Content-Type", "text/json;charset=utf-8"}};
    } else if (request.header) {
        send.headers = *request.header;
    }
    if (request.kind == Kind::FormPost && !HasHeader(send.headers, "Content-Type"))
        send.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");

    // The slot is shared by the client's callback and this routine, so it stays valid whichever of
    // them is destroyed first.
    auto answer = std::make_shared<std::optional<engine::HttpResponse>>();
    client_.Send(std::move(send), [answer](const engine::HttpResponse& response) { *answer = response; });
    // A named predicate: this compiler destroys temporaries of a co_await expression twice.
    auto arrived = [answer] { return answer->has_value(); };
    co_await engine::Until(arrived);

    const engine::HttpResponse response = std::move(**answer);
    LogDone(request, response);
    // A status from 1 to 399 counts as success: 204 goes to the success callback, 404 to a retry
    // or the fail callback.
    const bool succeeded = !response.transportFailed && response.status > 0 && response.status < 400;
    if (succeeded) {
        if (request.success) engine::Engine::Guard("HTTP success callback", [&] { request.success(response.body); });
        co_return;
    }
    if (retries && request.loop > 0) {
        // The next try reports the outcome, after its own further tries.
        engine::Routine retry = Exchange(std::move(request));
        co_await retry;
        // The request was moved into the retry, so nothing after this point may use it, and
        // returning here keeps the fail callback from running twice.
        co_return;
    }
    if (request.fail) engine::Engine::Guard("HTTP fail callback", [&] { request.fail(response.body); });
}

// Runs once per try, before the outcome is decided. The loop value shown is the number of tries
// left: the first of three GET tries logs 2. A PUT shares the POST line.
void HttpManager::LogDone(const Request& request, const engine::HttpResponse& response) const {
    const std::string url = MaskIdentifiers(request.url);
    if (request.kind != Kind::Put && request.header && engine::Log::Enabled())
        Utility::Debug::LogFM("HttpManager.Get.url = " + url + " header:" + DictionaryJson(*request.header, true));
    const std::string body = LogBody(response.body);
    if (request.kind == Kind::Get)
        Utility::Debug::LogFM("HttpManager.Get.done = " + url + " result:" + body + " loop = " + std::to_string(request.loop));
    else
        Utility::Debug::LogFM("HttpManager.Post.done = " + url + " result:" + body);
}

// ---- log masking

std::string HttpManager::MaskValue(std::string_view value) {
    if (value.empty()) return {};
    // A stem short enough to tell two ids apart in a log without giving either away.
    const std::string_view stem = value.substr(0, 4);
    const bool plain = std::all_of(stem.begin(), stem.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    // Only a long value keeps its stem: the 16 characters abcd5678efgh9012 become abcd***, while
    // abcd5678 becomes just ***.
    if (value.size() >= 16 && plain) return std::string(stem) + "***";
    return "***";
}

// A JSON text inside a string value (an archive entry, a blob): masked as text of its own, then
// written back as the string; untouched when it holds nothing to mask.
std::string HttpManager::MaskNested(std::string_view quoted) {
    try {
        // Parsing takes off one level of escaping, which turns the inner names into plain quoted
        // ones that the scan can find. Deeper nesting comes back here one level at a time.
        const std::string inner = nlohmann::ordered_json::parse(quoted).get<std::string>();
        const std::string masked = MaskIdentifiers(inner);
        // Returns the original characters because dumping could spell the same text differently,
        // for example an escaped slash as a plain one.
        if (masked == inner) return std::string(quoted);
        return nlohmann::ordered_json(masked).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } catch (const nlohmann::ordered_json::exception&) {
        return "\"***\"";  // cannot be read: nothing of it is shown
    }
}

std::string HttpManager::LogBody(std::string_view text) {
    // Masking comes before the cut because the scan recognises a string by its closing quote,
    // which a cut could remove. The size appended below is that of the masked text.
    std::string masked = MaskIdentifiers(text);
    if (masked.size() > kLoggedBodyBytes) {
        const std::size_t size = masked.size();
        masked.resize(kLoggedBodyBytes);
        masked += "... (" + std::to_string(size) + " bytes)";
    }
    return masked;
}

std::string HttpManager::MaskIdentifiers(std::string_view text) {
    // A hand scan rather than a regular expression: replies (a whole cloud archive) can be long.
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t end = StringEnd(text, i);
            if (end == std::string_view::npos) break;
            const std::string_view name = text.substr(i + 1, end - i - 1);
            const std::string_view quoted = text.substr(i, end - i + 1);
            // An escaped quote is the sign of JSON text inside the string; other strings skip the
            // cost of parsing.
            if (name.find("\\\"") != std::string_view::npos) out += MaskNested(quoted);
            else out.append(quoted);
            i = end + 1;
            if (!IsIdentifierName(name)) continue;
            std::size_t colon = SkipSpaces(text, i);
            // Without a colon the string is a value, not a member name, as token is in
            // {"type":"token","v":"1"}.
            if (colon >= text.size() || text[colon] != ':') continue;
            const std::size_t open = SkipSpaces(text, colon + 1);
            if (open >= text.size() || text[open] != '"') continue;
            const std::size_t close = StringEnd(text, open);
            if (close == std::string_view::npos) continue;
            // Copies the colon, any spaces and the value's opening quote. In
            // {"uuid":"abcd5678efgh9012"} the scan stands at 7, open is 8 and close is 25, so it
            // goes on at 26 and the result is {"uuid":"abcd***"}.
            out.append(text.substr(i, open - i + 1));
            out += MaskValue(text.substr(open + 1, close - open - 1));
            out += '"';
            i = close + 1;
            continue;
        }
        if (c == '?' || c == '&') {
            std::size_t eq = i + 1;
            while (eq < text.size() && IsNameChar(text[eq])) ++eq;
            if (eq < text.size() && text[eq] == '=' && IsIdentifierName(text.substr(i + 1, eq - i - 1))) {
                std::size_t valueEnd = eq + 1;
                while (valueEnd < text.size() && !IsQueryEnd(text[valueEnd])) ++valueEnd;
                out.append(text.substr(i, eq - i + 1));
                out += MaskValue(text.substr(eq + 1, valueEnd - eq - 1));
                // Stops on the character that ended the value, so a following & starts the check
                // of the next parameter: ?openid=abcd&token=xy becomes ?openid=***&token=***.
                i = valueEnd;
                continue;
            }
        }
        out += c;
        ++i;
    }
    if (i < text.size()) out.append(text.substr(i));
    return out;
}

}  // namespace TiravoFramework
