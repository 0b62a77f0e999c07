/*
 * Plays the game's server from memory: it answers the maker's protocol, serves files, and offers a
 * control interface under "__dev/" that sets up and inspects the same state. Handle is the way in
 * for requests; it holds the mutex throughout, so the handlers read and change archive, rankings,
 * clock and logs without locking themselves. A protocol request is first counted against the
 * active fault and logged, then answered by the fault, a route or a file. Waiting is kept apart:
 * Handle only writes delays, holds and commands into the reply, and Delay waits without blocking
 * other requests.
 */
#include "DevState.h"

#include <algorithm>
#include <charconv>
#include <thread>

#include "Base64.h"

namespace devserver {
namespace {

constexpr std::string_view kControl = "__dev/";

// The reply shape of the maker's protocol: code, msg and data side by side. Data may be null, but
// the key is still present.
std::string Envelope(int code, std::string_view msg, const Json& data) {
    Json reply;
    reply["code"] = code;
    reply["msg"] = msg;
    reply["data"] = data;
    return reply.dump();
}

Reply Answer(const Json& data) { return Reply{.body = Envelope(200, "success", data)}; }

// A refusal of the maker's protocol: the HTTP exchange succeeds, the envelope carries the code.
Reply Refusal(int code, std::string_view msg) { return Reply{.body = Envelope(code, msg, nullptr)}; }

// Control replies are bare JSON without the envelope, and their errors use the real HTTP status.
Reply ControlReply(const Json& json, int status = 200) { return Reply{.status = status, .body = json.dump()}; }

Reply ControlError(std::string_view why) { return ControlReply(Json{{"error", why}}, 400); }

const Json kOk = Json{{"ok", true}};

// Nothing means unreadable text; the valid text "null" gives a JSON null instead, so callers still
// check the type they need.
std::optional<Json> ParseJson(const std::string& text) {
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The first pair of that name wins. An absent name gives the same empty text as an empty value, so
// callers cannot tell the two apart. Header lookups pass ignoreCase, query lookups do not.
std::string Find(const Pairs& pairs, std::string_view name, bool ignoreCase = false) {
    auto same = [&](const std::string& a) {
        if (!ignoreCase) return a == name;
        return std::equal(a.begin(), a.end(), name.begin(), name.end(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
    };
    for (auto& [key, value] : pairs)
        if (same(key)) return value;
    return "";
}

// Takes a JSON integer or a text that is a whole decimal number: 12 and "12" give 12, while "12a",
// "", 1.5 and a number too large for long give nothing.
std::optional<long> ToLong(const Json& value) {
    if (value.is_number_integer()) return value.get<long>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    long out = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return out;
}

// Of repeated names the last value stays, whereas Find returns the first.
Json PairsToJson(const Pairs& pairs) {
    Json out = Json::object();
    for (auto& [key, value] : pairs) out[key] = value;
    return out;
}

// Counts characters, not bytes: the game counts what the player typed.
size_t Utf8Length(std::string_view text) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so two characters of
    // three bytes each count as 2, not 6.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The login data served while none has been set, and the base that the first "login/patch"
// changes.
Json DefaultLogin() {
    Json rates = Json::array({Json{{"rate", 3}, {"name", "pause"}, {"index", 1}}, Json{{"rate", 3}, {"name", "finish"}, {"index", 1}}});
    Json config;
    config["serverVersoin"] = "1";
    config["isOpenVideo"] = "1";
    config["trackNum"] = "100";
    config["isbn"] = "";
    config["spots"] = "";
    config["ad_track_log"] = false;
    config["isprotocol"] = 1;
    config["isVerified"] = false;
    config["ad_interval"] = Json{{"interval", 15}, {"pause", 4}, {"rate", 5}, {"result", 2}, {"resume", 30}, {"rates", rates}};
    config["ascribeto"] = Json{{"ckcount", 0}, {"isopen", 0}, {"lvcount", 0}, {"adcount", 0}, {"isOpenGravity", 0}, {"isOpenTenjin", 0}};
    config["controlAB"] = Json{{"ValidataTime", ""}, {"TestValue", Json::object()}};
    config["isGameData"] = "1";
    config["onFileIntervalTime"] = 0;
    config["spot_Interval"] = "";
    config["AgeAppropriate"] = 1;
    config["isAgeApp"] = 100;
    config["tiravo_reportFlag"] = 1;
    Json ads;
    for (const char* list : {"bid", "spoid", "awardid", "nativeid", "nativeBannerid", "nativeplay", "nativeall", "spsid",
                             "template", "boxBanner", "boxPort", "boxDrawer"})
        ads[list] = Json::array();
    ads["wxVideoId"] = "";
    return Json{{"gameConfig", config}, {"adConfig", ads}};
}

// Ten made-up players with falling scores: rank 1 has "100", rank 2 "90", down to rank 10 with
// "10". Served for a ranking id that has no list of its own.
Json DefaultRank() {
    Json list = Json::array();
    for (int i = 1; i <= 10; ++i)
        list.push_back(Json{{"value", std::to_string(110 - 10 * i)},
                            {"openId", "dev_player_" + std::to_string(i)},
                            {"userName", "Player " + std::to_string(i)},
                            {"avatar", ""},
                            {"extendField", ""},
                            {"rank", i}});
    return Json{{"rankList", list}};
}

}  // namespace

DevState::DevState() {
    // Makes a handler that remembers its body shape, so the event routes share one method.
    auto event = [this](char shape) { return [this, shape](const Exchange& ex) { return Event(ex, shape); }; };
    // Shapes of the bodies: 'o' a JSON object, 'a' a JSON array, '*' anything (the values travel in headers).
    protocol_ = {
        {"GET", "mini/login/login", [this](auto& ex) { return Login(ex); }},
        {"GET", "tool/time", [this](auto& ex) { return Time(ex); }},
        {"POST", "mini/events/levelRecord", event('o')},
        {"POST", "app/events/consumeOutputEvents", event('o')},
        {"POST", "app/events/customEventsPro", event('o')},
        {"POST", "mini/events/adRecord", event('o')},
        {"POST", "mini/events/shareEvents", event('*')},
        {"POST", "mini/events/saveInviteeData", event('*')},
        {"POST", "app/events/batchOutputConsumeRecord", event('a')},
        {"POST", "mini/archives/saveArchives", [this](auto& ex) { return SaveArchive(ex); }},
        {"GET", "mini/archives/getArchivesCategory", [this](auto& ex) { return GetArchive(ex); }},
        {"GET", "mini/archives/getRankArchive", [this](auto& ex) { return GetRank(ex); }},
        {"POST", "mini/archives/saveRankArchive", [this](auto& ex) { return SaveRank(ex); }},
        {"POST", "app/antiAddiction/authenticationCheck", [this](auto& ex) { return RealNameCheck(ex); }},
        // Business-intelligence batches: v1/track/<app id>, the id empty in this configuration.
        {"POST", "v1/track/", event('o')},
    };
    // Reads are GET, settings PUT, actions POST: the game's own HTTP client (which the tests use)
    // speaks no other methods.
    control_ = {
        {"GET", "health", [](auto&) { return ControlReply(kOk); }},
        {"POST", "reset", [this](auto&) { ResetLocked(); return ControlReply(kOk); }},
        {"GET", "fault", [this](auto&) {
             // "seen" tells how many requests have matched the fault's path so far, including
             // those that "every" let through.
             return ControlReply(Json{{"mode", fault_.mode}, {"code", fault_.code}, {"status", fault_.status}, {"msg", fault_.msg},
                                      {"delay", fault_.delay}, {"hold", fault_.hold}, {"every", fault_.every}, {"path", fault_.path}, {"seen", fault_.seen}});
         }},
        {"PUT", "fault", [this](auto& ex) { return SetFault(ex); }},
        {"POST", "refuse", [](auto& ex) {
             std::optional<Json> body = ParseJson(ex.body);
             // A missing or non-numeric "seconds" becomes 0 and so falls into the refusal below.
             double seconds = body && body->is_object() && (*body)["seconds"].is_number() ? (*body)["seconds"].template get<double>() : 0;
             if (seconds <= 0 || seconds > 600) return ControlError("refuse needs \"seconds\" between 0 and 600 (or the stdin commands)");
             Reply reply = ControlReply(kOk);
             // The handler only marks the reply with the command; nothing is refused or stopped
             // while the mutex is held here.
             reply.command = Command::Refuse;
             reply.refuseSeconds = seconds;
             return reply;
         }},
        {"POST", "quit", [](auto&) {
             Reply reply = ControlReply(kOk);
             reply.command = Command::Quit;
             return reply;
         }},
        {"GET", "log", [this](auto& ex) { return ReadLog(ex, requests_); }},
        {"POST", "log/clear", [this](auto&) { requests_ = Json::array(); return ControlReply(kOk); }},
        {"GET", "events", [this](auto& ex) { return ReadLog(ex, events_); }},
        {"POST", "events/clear", [this](auto&) { events_ = Json::array(); return ControlReply(kOk); }},
        {"GET", "archive", [this](auto&) { return ReadArchive(); }},
        {"PUT", "archive", [this](auto& ex) { return WriteArchive(ex); }},
        {"GET", "rank", [this](auto&) { return ReadRank(); }},
        {"PUT", "rank/", [this](auto& ex) { return WriteRank(ex); }},
        {"POST", "rank/clear", [this](auto&) {
             // Clears the lists, the record of saves and the scores together, so GetRank falls
             // back to the default list and a value of "0".
             rankLists_.clear();
             rankSaves_ = Json::array();
             scores_ = Json::object();
             return ControlReply(kOk);
         }},
        {"GET", "login", [this](auto&) { return ControlReply(LoginData()); }},
        {"PUT", "login", [this](auto& ex) { return WriteLogin(ex, false); }},
        {"POST", "login/patch", [this](auto& ex) { return WriteLogin(ex, true); }},
        {"POST", "login/default", [this](auto&) { login_.reset(); return ControlReply(kOk); }},
        {"GET", "clock", [this](auto&) { return ReadClock(); }},
        {"PUT", "clock", [this](auto& ex) { return WriteClock(ex); }},
        {"GET", "files", [this](auto&) {
             Json paths = Json::array();
             for (auto& [path, file] : files_) paths.push_back(path);
             return ControlReply(paths);
         }},
        {"PUT", "files/", [this](auto& ex) { return WriteFile(ex); }},
        {"GET", "realname", [this](auto&) { return ControlReply(Json{{"checks", realNameChecks_}}); }},
    };
}

// Expects the mutex to be held, as it is when Handle runs the "reset" route. The request counter
// seq_ is not set back, so numbers in the emptied log go on rising. Raising wakeCount_ ends the
// waits that are still running in Delay, so no reply stays held back by a fault that is gone.
void DevState::ResetLocked() {
    fault_ = Fault{};
    archive_ = Archive{};
    clock_ = Clock{};
    login_.reset();
    rankLists_.clear();
    rankSaves_ = Json::array();
    scores_ = Json::object();
    files_.clear();
    requests_ = Json::array();
    events_ = Json::array();
    realNameChecks_ = 0;
    ++wakeCount_;
    wake_.notify_all();
}

// Takes the first route whose path and method both fit. A route path ending in "/" matches as a
// prefix, so "files/" takes "files/a/b.txt"; others must be equal. A path that matched with
// another method gives 405, one that matched nothing 404.
Reply DevState::Dispatch(const std::vector<Route>& routes, const Exchange& ex, std::string_view path) {
    bool known = false;
    for (auto& route : routes) {
        bool prefix = !route.path.empty() && route.path.back() == '/';
        bool match = prefix ? path.starts_with(route.path) : path == route.path;
        if (!match) continue;
        known = true;
        if (route.method == ex.method) return route.handler(ex);
    }
    return Reply{.status = known ? 405 : 404, .body = Envelope(known ? 405 : 404, known ? "method not allowed" : "no such path", nullptr)};
}

Reply DevState::Handle(const Exchange& ex) {
    std::lock_guard lock(mutex_);
    // Control requests return before the fault and the log, so a fault on every path cannot lock
    // the control interface out, and reading the log does not add to it.
    if (ex.path.starts_with(kControl)) return Dispatch(control_, ex, std::string_view(ex.path).substr(kControl.size()));

    // Event stores this number too, so an entry in the events can be matched to its request in the
    // log.
    long seq = ++seq_;
    std::optional<std::string> fault = FaultFor(ex);
    requests_.push_back(Json{{"seq", seq},
                             {"method", ex.method},
                             {"path", ex.path},
                             {"target", ex.target},
                             {"query", PairsToJson(ex.query)},
                             {"headers", PairsToJson(ex.headers)},
                             {"body", ex.body},
                             {"fault", fault.value_or("none")}});

    // Faults answer before the request reaches the service, so nothing of it is kept; a slow
    // reply is served (and kept) and then held back.
    std::optional<Reply> faulted;
    // At most one of these modes applies. "code" leaves the HTTP status alone and puts the code in
    // the envelope; "status" sets both.
    if (fault == "code") faulted = Refusal(fault_.code, fault_.msg);
    if (fault == "status") faulted = Reply{.status = fault_.status, .body = Envelope(fault_.status, fault_.msg, nullptr)};
    if (fault == "unreadable") faulted = Reply{.contentType = "text/html", .body = "<html>devserver: an unreadable reply"};
    // For example, a published file of 1001 bytes is cut after 500. Files set through the control
    // interface, and paths that the content folder does not have, drop with a plain success
    // envelope instead.
    if (fault == "drop") {
        // Content breaks off half way through the file, as a lost connection leaves it.
        if (auto file = ex.method == "GET" && !files_.contains(ex.path) ? content_.Find(ex.path) : std::nullopt)
            faulted = Reply{.contentType = "application/octet-stream", .body = *file, .drop = true, .dropAfter = file->size() / 2};
        else
            faulted = Reply{.body = Envelope(200, "success", nullptr), .drop = true};
    }
    if (faulted) {
        // Only replies made by a fault are held; a "slow" reply takes its delay further down.
        faulted->holdSeconds = fault_.hold;
        return *faulted;
    }

    Reply reply;
    // A GET goes to the files unless its path is exactly that of a protocol route, whatever that
    // route's method. So a GET of "mini/events/adRecord" reaches Dispatch and gets 405, while an
    // unknown path is looked up as a file. It also means that a stored file cannot stand in for a
    // protocol path.
    if (ex.method == "GET" && std::none_of(protocol_.begin(), protocol_.end(), [&](auto& r) { return r.path == ex.path; }))
        reply = DataFile(ex);
    else
        reply = Dispatch(protocol_, ex, ex.path);
    if (fault == "slow") reply.delaySeconds = fault_.delay;
    return reply;
}

// Counts the requests whose path starts with the fault's path and strikes at each multiple of
// "every": with 3, the third, sixth and ninth match fail and the others pass. An empty path
// matches all protocol and file requests. The count changes here, so call it once per request.
std::optional<std::string> DevState::FaultFor(const Exchange& ex) {
    if (fault_.mode == "none" || !ex.path.starts_with(fault_.path)) return std::nullopt;
    ++fault_.seen;
    // SetFault refuses an "every" below 1, which would break this division.
    if (fault_.seen % fault_.every != 0) return std::nullopt;
    return fault_.mode;
}

// Takes the mutex itself, so it must not be called with the mutex held. The wait releases it, and
// other requests are served meanwhile.
void DevState::Delay(double seconds) {
    std::unique_lock lock(mutex_);
    // Comparing a count instead of a flag lets one wake release all current waiters with nothing
    // to set back, and ignores spurious wake-ups. A wake that came before this point has no effect
    // on the wait.
    std::uint64_t start = wakeCount_;
    wake_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return wakeCount_ != start; });
}

void DevState::Wake() {
    std::lock_guard lock(mutex_);
    ++wakeCount_;
    wake_.notify_all();
}

// The server's time in milliseconds: the system clock, a fixed value, or a set value that runs on.
// A running clock set to 1000 reads 1250 after 250 ms. The steady clock measures that span, so a
// change of the machine's time does not shift it.
std::int64_t DevState::NowMs() const {
    using namespace std::chrono;
    if (clock_.real) return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    if (!clock_.running) return clock_.ms;
    return clock_.ms + duration_cast<milliseconds>(steady_clock::now() - clock_.setAt).count();
}

Json DevState::LoginData() const {
    Json data = login_.value_or(DefaultLogin());
    // Set data that is no object, or that brings its own archivesVersion, goes out unchanged;
    // otherwise the version of the current archive is added.
    if (!data.is_object() || data.contains("archivesVersion")) return data;
    // The archive's version comes first, as the maker's server sends it.
    Json out;
    out["archivesVersion"] = archive_.version;
    for (auto& [key, value] : data.items()) out[key] = value;
    return out;
}

// A raw content set through the control interface goes out as it is, even if it does not decode;
// otherwise the entries are packed as Base64 of their JSON text.
std::string DevState::ArchiveContent() const { return archive_.rawContent.value_or(Base64Encode(archive_.entries.dump())); }

// ---- the maker's protocol ----

Reply DevState::Login(const Exchange&) { return Answer(LoginData()); }

Reply DevState::Time(const Exchange&) { return Answer(NowMs()); }

// Checks the body against the route's shape and keeps the event. A refused body is not added to
// the events, though Handle has already logged the request.
Reply DevState::Event(const Exchange& ex, char shape) {
    std::optional<Json> body = ParseJson(ex.body);
    if (shape == 'o' && !(body && body->is_object())) return Refusal(400, "the body is not a JSON object");
    if (shape == 'a' && !(body && body->is_array())) return Refusal(400, "the body is not a JSON array");
    events_.push_back(Json{{"seq", seq_},
                           {"path", ex.path},
                           {"headers", PairsToJson(ex.headers)},
                           {"body", body ? *body : Json(ex.body)}});
    return Answer(nullptr);
}

// Unpacks an upload in layers: the body is a JSON object, archivesContent is Base64 of another
// object, and each value in that is a text holding a JSON object. Each layer is checked before the
// archive changes, so a refused upload leaves the entries and version as they were.
Reply DevState::SaveArchive(const Exchange& ex) {
    std::optional<Json> body = ParseJson(ex.body);
    if (!body || !body->is_object()) return Refusal(400, "the body is not a JSON object");
    std::optional<long> version = ToLong((*body)["archivesVersion"]);
    if (!version) return Refusal(400, "archivesVersion is not a number");
    const Json& content = (*body)["archivesContent"];
    std::optional<std::string> decoded = content.is_string() ? Base64Decode(content.get<std::string>()) : std::nullopt;
    std::optional<Json> entries = decoded ? ParseJson(*decoded) : std::nullopt;
    if (!entries || !entries->is_object()) return Refusal(400, "archivesContent is unreadable");
    for (auto& [key, value] : entries->items()) {
        std::optional<Json> entry = value.is_string() ? ParseJson(value.get<std::string>()) : std::nullopt;
        if (!entry || !entry->is_object()) return Refusal(400, "archive entry " + key + " is unreadable");
    }
    // Each upload carries only what changed since the last one, so it is merged key by key.
    for (auto& [key, value] : entries->items()) archive_.entries[key] = value;
    archive_.version = *version;
    // From here on the merged entries are served again, not a raw content set earlier.
    archive_.rawContent.reset();
    ++archive_.uploads;
    return Answer(nullptr);
}

Reply DevState::GetArchive(const Exchange&) {
    return Answer(Json{{"archivesVersion", archive_.version}, {"archivesContent", ArchiveContent()}});
}

// Answers with the list stored for paramId, or the default one, and adds the asking player's own
// line. A stored list that already has a userInfo goes out unchanged.
Reply DevState::GetRank(const Exchange& ex) {
    std::optional<long> paramId = ToLong(Find(ex.query, "paramId"));
    if (!paramId) return Refusal(400, "paramId is missing");
    std::string openId = Find(ex.query, "openId");
    Json data = rankLists_.count(*paramId) ? rankLists_[*paramId] : DefaultRank();
    if (!data.contains("userInfo")) {
        std::string key = std::to_string(*paramId);
        std::string value = "0";
        // SaveRank files scores under the player and then the ranking id as text, hence the text
        // key. A saved 42 is sent as "42", a saved text as it stands, and no score as "0".
        if (scores_.contains(openId) && scores_[openId].contains(key)) {
            const Json& saved = scores_[openId][key];
            value = saved.is_string() ? saved.get<std::string>() : saved.dump();
        }
        // The rank is the player's place in the list, counted from 1, and stays 0 for a player who
        // is not in it. A saved score alone does not move anyone into the list.
        int rank = 0;
        const Json& list = data["rankList"];
        for (size_t i = 0; list.is_array() && i < list.size(); ++i)
            if (list[i].value("openId", "") == openId) rank = static_cast<int>(i) + 1;
        Json user;
        user["value"] = value;
        user["openId"] = openId;
        user["userName"] = "";
        user["avatar"] = "";
        user["extendField"] = "";
        user["rank"] = rank;
        Json out;
        out["userInfo"] = user;
        out["rankList"] = data["rankList"];
        data = out;
    }
    return Answer(data);
}

// Keeps each save in full for the control interface, and the latest value per player and ranking
// for GetRank. The player comes from the "openid" header here, but from the query in GetRank.
Reply DevState::SaveRank(const Exchange& ex) {
    std::optional<Json> body = ParseJson(ex.body);
    if (!body || !body->is_object()) return Refusal(400, "the body is not a JSON object");
    const Json& packed = (*body)["rankContents"];
    std::optional<std::string> decoded = packed.is_string() ? Base64Decode(packed.get<std::string>()) : std::nullopt;
    std::optional<Json> contents = decoded ? ParseJson(*decoded) : std::nullopt;
    if (!contents || !contents->is_object()) return Refusal(400, "rankContents is unreadable");
    std::string openId = Find(ex.headers, "openid", true);
    Json saved;
    saved["openid"] = openId;
    saved["contents"] = *contents;
    // Optional fields are copied only when sent, so the record shows which ones the game left out.
    for (const char* field : {"extendField", "userName", "avatar", "city"})
        if (body->contains(field)) saved[field] = (*body)[field];
    rankSaves_.push_back(saved);
    // Rankings that this save does not mention keep their earlier score.
    for (auto& [key, value] : contents->items()) scores_[openId][key] = value;
    return Answer(nullptr);
}

// Accepts a non-empty name with an id of 15 or 18 characters; the characters themselves are not
// checked. The counter goes up before that test, so failed checks count too, and the number ends
// the "pi" text, as in "dev-pi-1".
Reply DevState::RealNameCheck(const Exchange& ex) {
    std::optional<Json> body = ParseJson(ex.body);
    if (!body || !body->is_object()) return Refusal(400, "the body is not a JSON object");
    ++realNameChecks_;
    std::string id = body->value("idNum", "");
    std::string name = body->value("realName", "");
    size_t length = Utf8Length(id);
    if (name.empty() || (length != 15 && length != 18)) return Refusal(400, "identity check failed");
    return Answer(Json{{"authenticationStatus", 1}, {"isAdult", 1}, {"pi", "dev-pi-" + std::to_string(realNameChecks_)}});
}

// Looks first in the files set through the control interface, then in the data folder, then in the
// content folder. A file put there therefore hides one of the same path on disk until a reset.
Reply DevState::DataFile(const Exchange& ex) {
    auto it = files_.find(ex.path);
    if (it != files_.end()) return Reply{.contentType = it->second.contentType, .body = it->second.body};
    if (auto file = data_.Find(ex.path)) {
        const char* type = ex.path.ends_with(".txt")   ? "text/plain; charset=utf-8"
                           : ex.path.ends_with(".jpg") ? "image/jpeg"
                                                       : "application/octet-stream";
        return Reply{.contentType = type, .body = *file};
    }
    if (auto file = content_.Find(ex.path)) return Reply{.contentType = "application/octet-stream", .body = *file};
    return Reply{.status = 404, .body = Envelope(404, "no such path", nullptr)};
}

// ---- the control interface ----

Reply DevState::SetFault(const Exchange& ex) {
    std::optional<Json> body = ParseJson(ex.body);
    if (!body || !body->is_object()) return ControlError("the fault must be a JSON object");
    Fault fault;
    fault.mode = body->value("mode", "none");
    static const std::vector<std::string> kModes = {"none", "code", "status", "unreadable", "slow", "drop"};
    if (std::find(kModes.begin(), kModes.end(), fault.mode) == kModes.end()) return ControlError("unknown fault mode " + fault.mode);
    fault.code = body->value("code", fault.code);
    fault.status = body->value("status", fault.status);
    fault.msg = body->value("msg", fault.msg);
    fault.delay = body->value("delay", fault.delay);
    fault.hold = body->value("hold", fault.hold);
    fault.every = body->value("every", fault.every);
    fault.path = body->value("path", fault.path);
    if (fault.every < 1) return ControlError("\"every\" must be 1 or more");
    if (fault.status < 100 || fault.status > 599) return ControlError("\"status\" must be an HTTP status");
    if (fault.delay <= 0 || fault.delay > 600) return ControlError("\"delay\" must be between 0 and 600 seconds");
    if (fault.hold < 0 || fault.hold > 600) return ControlError("\"hold\" must be between 0 and 600 seconds");
    fault_ = fault;
    // Ends the waits begun under the previous fault.
    ++wakeCount_;
    wake_.notify_all();
    return ControlReply(kOk);
}

// Returns the entries whose path starts with the "path" query value; without one the prefix is
// empty and the whole list is returned.
Reply DevState::ReadLog(const Exchange& ex, const Json& list) {
    std::string prefix = Find(ex.query, "path");
    Json out = Json::array();
    for (auto& entry : list)
        if (entry["path"].get_ref<const std::string&>().starts_with(prefix)) out.push_back(entry);
    return ControlReply(out);
}

Reply DevState::ReadArchive() {
    Json entries = Json::object();
    // The entries are stored as texts holding JSON; they are shown unpacked here, and a text that
    // does not parse is shown as it is.
    for (auto& [key, value] : archive_.entries.items()) entries[key] = ParseJson(value.get<std::string>()).value_or(value);
    return ControlReply(Json{{"archivesVersion", archive_.version},
                             {"uploads", archive_.uploads},
                             {"entries", entries},
                             {"archivesContent", ArchiveContent()}});
}

// Replaces the whole archive, unlike the merge in SaveArchive, and the upload count starts over.
// The new archive is built aside, so an error leaves the current one in place.
Reply DevState::WriteArchive(const Exchange& ex) {
    std::optional<Json> body = ParseJson(ex.body);
    if (!body || !body->is_object()) return ControlError("the archive must be a JSON object");
    Archive archive;
    if (body->contains("archivesVersion")) {
        std::optional<long> version = ToLong((*body)["archivesVersion"]);
        if (!version) return ControlError("archivesVersion is not a number");
        archive.version = *version;
    }
    const Json& entries = body->value("entries", Json::object());
    if (!entries.is_object()) return ControlError("\"entries\" must be an object");
    // Entries may be given as plain JSON and are stored as text, the form that the game's uploads
    // use: {"x":1} becomes the text of that object, while a string is kept unchanged.
    for (auto& [key, value] : entries.items()) archive.entries[key] = value.is_string() ? value.get<std::string>() : value.dump();
    if (body->contains("archivesContent")) {
        if (!(*body)["archivesContent"].is_string()) return ControlError("\"archivesContent\" must be a text");
        archive.rawContent = (*body)["archivesContent"].get<std::string>();
    }
    archive_ = archive;
    return ControlReply(kOk);
}

Reply DevState::ReadRank() {
    Json lists = Json::object();
    for (auto& [id, list] : rankLists_) lists[std::to_string(id)] = list;
    return ControlReply(Json{{"lists", lists}, {"saves", rankSaves_}, {"scores", scores_}});
}

// Stores the body whole, so a userInfo sent along with the list is what GetRank will answer.
Reply DevState::WriteRank(const Exchange& ex) {
    // Skips "__dev/" and the five characters of "rank/": "__dev/rank/7" leaves "7".
    std::optional<long> id = ToLong(ex.path.substr(kControl.size() + 5));
    if (!id) return ControlError("the ranking id must be a number: __dev/rank/<paramId>");
    std::optional<Json> body = ParseJson(ex.body);
    if (!body || !body->is_object() || !(*body)["rankList"].is_array()) return ControlError("a ranking needs a \"rankList\" array");
    rankLists_[*id] = *body;
    return ControlReply(kOk);
}

Reply DevState::WriteLogin(const Exchange& ex, bool patch) {
    std::optional<Json> body = ParseJson(ex.body);
    if (!body) return ControlError("the login data must be JSON");
    if (patch) {
        Json data = login_.value_or(DefaultLogin());
        // A JSON merge patch: nested objects are merged, a null removes its key, and arrays are
        // replaced whole.
        data.merge_patch(*body);
        login_ = data;
    } else {
        // Any JSON is taken here, even a non-object, which LoginData then sends as it is.
        login_ = *body;
    }
    return ControlReply(kOk);
}

Reply DevState::ReadClock() {
    return ControlReply(Json{{"ms", NowMs()}, {"real", clock_.real}, {"running", clock_.running}});
}

Reply DevState::WriteClock(const Exchange& ex) {
    std::optional<Json> body = ParseJson(ex.body);
    // "real": true wins over an "ms" in the same body and brings back the default clock.
    if (body && body->is_object() && body->value("real", false)) {
        clock_ = Clock{};
        return ControlReply(kOk);
    }
    if (!body || !body->is_object() || !(*body)["ms"].is_number_integer())
        return ControlError("the clock needs \"ms\" (milliseconds since 1970) or \"real\": true");
    // Unless "running" is true the clock stands still at "ms". setAt marks the moment from which
    // NowMs counts on.
    clock_ = Clock{.real = false, .running = body->value("running", false), .ms = (*body)["ms"].get<std::int64_t>(), .setAt = std::chrono::steady_clock::now()};
    return ControlReply(kOk);
}

Reply DevState::WriteFile(const Exchange& ex) {
    std::string type = Find(ex.headers, "Content-Type", true);
    // Skips "__dev/" and the six characters of "files/", so "__dev/files/a/b.txt" is served at
    // "a/b.txt". Writing the same path again replaces the file.
    files_[ex.path.substr(kControl.size() + 6)] = File{type.empty() ? "text/plain; charset=utf-8" : type, ex.body};
    return ControlReply(kOk);
}

}  // namespace devserver
