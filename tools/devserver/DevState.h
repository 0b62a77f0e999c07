#pragma once
// DevState: what the development server keeps and every answer it gives, for the maker's protocol
// and for the control interface under "__dev/". The HTTP glue (main.cpp) hands each request over
// as an Exchange from cpp-httplib's worker threads, so one mutex guards everything here.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ContentFolder.h"

namespace devserver {

using Json = nlohmann::ordered_json;
using Pairs = std::vector<std::pair<std::string, std::string>>;

struct Exchange {
    std::string method;  // "GET", "POST", "PUT", "PATCH", "DELETE"
    std::string path;    // decoded, without the leading "/"
    std::string target;  // as sent, query included
    Pairs query;         // decoded
    Pairs headers;
    std::string body;
};

// What the glue must do to the listener after answering.
enum class Command { None, Refuse, Quit };

struct Reply {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    double delaySeconds = 0;  // answer only after this wait (the slow fault)
    double holdSeconds = 0;   // held this long whatever the control interface does (a fault's hold)
    bool drop = false;        // send the status and headers, then close without the body
    std::size_t dropAfter = 0;  // with drop: how much of the body goes out before the close
    Command command = Command::None;
    double refuseSeconds = 0;
};

class DevState {
public:
    DevState();

    Reply Handle(const Exchange& exchange);
    // Publishes the downloadable content of a folder (--content); set before serving.
    void SetContentFolder(std::string dir) { content_ = ContentFolder(std::move(dir)); }
    // Publishes a folder's files as the data server's (--data); set before serving.
    void SetDataFolder(std::string dir) { data_ = ContentFolder(std::move(dir), false); }

    // Sleeps up to `seconds`; ends early when the faults change, on reset, or on Wake().
    void Delay(double seconds);
    // Ends every Delay now (the listener is closing).
    void Wake();

private:
    struct Fault {
        std::string mode = "none";  // none, code, status, unreadable, slow, drop
        int code = 500;
        int status = 500;
        std::string msg = "devserver fault";
        double delay = 10;
        double hold = 0;  // a faulted reply waits this long first, whatever is set meanwhile
        long every = 1;
        std::string path;  // only requests whose path starts with this
        long seen = 0;
    };
    struct Archive {
        long version = 0;
        Json entries = Json::object();  // key -> the JSON text of its entry, as uploaded
        std::optional<std::string> rawContent;
        long uploads = 0;
    };
    struct Clock {
        bool real = true;
        bool running = false;
        std::int64_t ms = 0;
        std::chrono::steady_clock::time_point setAt;
    };
    struct File {
        std::string contentType;
        std::string body;
    };
    using Handler = std::function<Reply(const Exchange&)>;
    struct Route {
        std::string method;
        std::string path;  // exact, or a prefix when it ends in "/"
        Handler handler;
    };

    void ResetLocked();
    std::optional<std::string> FaultFor(const Exchange& ex);
    static Reply Dispatch(const std::vector<Route>& routes, const Exchange& ex, std::string_view path);

    // The maker's protocol.
    Reply Login(const Exchange& ex);
    Reply Time(const Exchange& ex);
    Reply Event(const Exchange& ex, char shape);
    Reply SaveArchive(const Exchange& ex);
    Reply GetArchive(const Exchange& ex);
    Reply GetRank(const Exchange& ex);
    Reply SaveRank(const Exchange& ex);
    Reply RealNameCheck(const Exchange& ex);
    Reply DataFile(const Exchange& ex);

    // The control interface.
    Reply SetFault(const Exchange& ex);
    Reply ReadLog(const Exchange& ex, const Json& list);
    Reply ReadArchive();
    Reply WriteArchive(const Exchange& ex);
    Reply ReadRank();
    Reply WriteRank(const Exchange& ex);
    Reply WriteLogin(const Exchange& ex, bool patch);
    Reply ReadClock();
    Reply WriteClock(const Exchange& ex);
    Reply WriteFile(const Exchange& ex);

    std::int64_t NowMs() const;
    Json LoginData() const;
    std::string ArchiveContent() const;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t wakeCount_ = 0;
    std::vector<Route> protocol_;
    std::vector<Route> control_;

    Fault fault_;
    Archive archive_;
    Clock clock_;
    std::optional<Json> login_;  // what tests set; the default when absent
    std::map<long, Json> rankLists_;
    Json rankSaves_ = Json::array();
    Json scores_ = Json::object();  // open id -> key -> saved value
    std::map<std::string, File> files_;
    ContentFolder content_{""};
    ContentFolder data_{""};
    Json requests_ = Json::array();
    Json events_ = Json::array();
    long seq_ = 0;
    long realNameChecks_ = 0;
};

}  // namespace devserver
