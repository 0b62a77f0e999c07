/*
 * Downloads files listed in a server catalogue into a cache folder and builds pictures and
 * templates from the cached copies. The asynchronous calls queue an Operation and return its
 * handle; Poll, hooked in before each frame, runs the HTTP client and then Advance on every queued
 * operation until its handle is done. Operations share one catalogue, with the cached copy as a
 * fallback when the server's cannot be read. LoadTemplate never downloads, so its file must
 * already be in the cache.
 */
#include "engine/content/DownloadableContent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/http/HttpClient.h"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// No single file of ours comes near this; a catalogue claiming more is wrong.
constexpr std::int64_t kMaxFileBytes = std::int64_t{1} << 30;

// A root is either empty or ends in a slash, as in "base/", because addresses are made by plain
// joining. The slash is cut off before the path check.
bool IsRoot(std::string_view root) {
    if (root.empty()) return true;
    return root.back() == '/' && Resources::IsSafePath(root.substr(0, root.size() - 1));
}

// Writes a whole file under a temporary name and renames it into place.
bool WriteWhole(const std::string& path, std::string_view text) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // Writing beside the target means a write that fails halfway leaves the previous file at path
    // as it was.
    const std::string tmp = path + ".part";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) {
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

}  // namespace

struct DownloadableContent::Entry {
    std::string address;
    std::int64_t size = 0;
    std::vector<std::string> dependencies;  // addresses
};

// Collect hands out pointers into entries, so they are good only until catalog_ is replaced or
// reset.
struct DownloadableContent::Catalog {
    std::map<std::string, Entry, std::less<>> entries;  // by address
};

// One file on its way into the cache. The HTTP callbacks hold a raw pointer to it, so it sits
// behind a unique_ptr and must outlive its request; Cleanup cancels a running request before the
// operation goes away.
struct DownloadableContent::FileFetch {
    std::string address;
    std::string tmpPath;
    std::string finalPath;
    std::int64_t expected = 0;
    std::int64_t received = 0;
    std::ofstream out;
    HttpClient::RequestId request = 0;
    // With running and ok both false the fetch has failed, which includes a file that could not be
    // opened for writing.
    bool running = false;
    bool ok = false;
};

// A queued request. It first waits for a catalogue, then fetches the missing files, and leaves the
// list once its handle is done.
struct DownloadableContent::Operation {
    Kind kind = Kind::Size;
    std::string address;
    ContentHandle handle;
    int waitRound = -1;  // the catalogue round it waits to end; -1 before it asked
    bool fetching = false;
    // Bytes that were missing when fetching began; the progress is measured against this.
    std::int64_t total = 0;
    std::vector<std::unique_ptr<FileFetch>> files;
};

DownloadableContent& DownloadableContent::Instance() { return Engine::Current().RunLocal<DownloadableContent>(); }

DownloadableContent::DownloadableContent() {
    auto text = Resources::LoadText(kSettingsResource);
    if (!text) {
        Log::Error(std::string("DownloadableContent: no settings file ") + kSettingsResource + "; nothing is downloaded");
        return;
    }
    // With exceptions off, a syntax error yields a discarded value, which is not an object and so
    // ends in the branch below.
    Json json = Json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        Log::Error(std::string("DownloadableContent: ") + kSettingsResource + " is not a JSON object; nothing is downloaded");
        return;
    }
    // Values are collected in a separate object, so a key of the wrong type leaves settings_
    // untouched. Missing keys keep their defaults.
    ContentSettings s;
    try {
        s.url = json.value("url", s.url);
        s.root = json.value("root", s.root);
        s.templateSuffix = json.value("templateSuffix", s.templateSuffix);
        s.timeoutSeconds = json.value("timeoutSeconds", s.timeoutSeconds);
    } catch (const Json::exception& e) {
        Log::Error(std::string("DownloadableContent: ") + kSettingsResource + " has a value of the wrong type: " + e.what());
        return;
    }
    Configure(std::move(s));
}

DownloadableContent::~DownloadableContent() {
    // Requests must be cancelled while the client and the fetches their callbacks point to still
    // exist.
    for (auto& op : operations_) Cleanup(*op);
    // The hook was added together with the client and captures this, so it may not outlive the
    // object. The engine itself may already be gone.
    if (client_)
        if (auto* engine = Engine::TryCurrent()) engine->RemoveHook(pollHook_);
}

// Checks and normalises its own copy first, so refused settings leave the current ones in force.
// An empty URL is accepted here; CheckAddress then turns requests away.
bool DownloadableContent::Configure(ContentSettings s) {
    if (!s.url.empty() && !s.url.ends_with("/")) s.url += '/';
    const bool web = s.url.empty() || s.url.starts_with("https://") || s.url.starts_with("http://");
    if (!web || s.url.find_first_of(" \t\r\n") != std::string::npos) {
        Log::Error("DownloadableContent: the content URL " + s.url + " is not an http or https address");
        return false;
    }
    if (!IsRoot(s.root)) {
        Log::Error("DownloadableContent: the content root \"" + s.root + "\" is not a folder path of safe names");
        return false;
    }
    if (s.templateSuffix.find_first_of("/\\") != std::string::npos || s.templateSuffix.find("..") != std::string::npos) {
        Log::Error("DownloadableContent: the template suffix \"" + s.templateSuffix + "\" is not a file suffix");
        return false;
    }
    // Written as a negated comparison so that NaN, like zero and negative values, falls back to
    // the default.
    if (!(s.timeoutSeconds > 0)) s.timeoutSeconds = ContentSettings{}.timeoutSeconds;
    settings_ = std::move(s);
    // The catalogue's addresses contain the old root, so it is dropped and the next operation asks
    // the server again.
    catalog_.reset();
    catalogFresh_ = false;
    return true;
}

std::string DownloadableContent::TemplateAddress(std::string_view templateName) const {
    if (!Resources::IsSafeName(templateName)) {
        Log::Error("DownloadableContent: refused template name \"" + std::string(templateName) + "\"");
        return "";
    }
    // Root "base/", name "Sword" and suffix ".json" give "base/Items/Sword.json".
    return settings_.root + "Items/" + std::string(templateName) + settings_.templateSuffix;
}

std::string DownloadableContent::CacheFolder() const {
    const std::string& data = Engine::Current().options().dataDir;
    return data.empty() ? "" : data + "/content-cache";
}

// Gives an empty string when there is no data folder or the address is refused. The address is
// checked here as well because LoadTemplate arrives without passing CheckAddress.
std::string DownloadableContent::CachePath(std::string_view address) const {
    std::string folder = CacheFolder();
    if (folder.empty() || !Resources::IsSafePath(address)) return "";
    return folder + "/" + std::string(address);
}

// The result is read from error, so the caller must pass it in empty. Only the first reason that
// applies is given.
bool DownloadableContent::CheckAddress(const std::string& address, std::string& error) const {
    if (!Resources::IsSafePath(address) || !address.starts_with(settings_.root)) error = "refused address \"" + address + "\"";
    else if (CacheFolder().empty()) error = "no data folder to cache " + address + " in";
    else if (settings_.url.empty()) error = "no content server is set";
    return error.empty();
}

HttpClient& DownloadableContent::Client() {
    if (!client_) {
        client_ = std::make_unique<HttpClient>();
        // Before the routines that poll the handles.
        pollHook_ = Engine::Current().AddHook(Engine::Phase::PreFrame, [this] { Poll(); });
    }
    return *client_;
}

// A refused address returns a handle that is already done and failed, and nothing is queued, so
// callers can treat both cases alike.
ContentHandle DownloadableContent::Start(Kind kind, std::string address) {
    auto op = std::make_unique<Operation>();
    op->kind = kind;
    op->address = std::move(address);
    op->handle = std::make_shared<ContentOperation>();
    ContentHandle handle = op->handle;
    std::string error;
    if (!CheckAddress(op->address, error)) {
        Log::Error("DownloadableContent: " + error);
        handle->done = true;
        handle->status = ContentStatus::Failed;
        handle->error = error;
        return handle;
    }
    // Called for its side effect: it installs the poll hook, without which the queued operation
    // would never advance.
    Client();
    operations_.push_back(std::move(op));
    return handle;
}

ContentHandle DownloadableContent::GetDownloadSize(std::string address) { return Start(Kind::Size, std::move(address)); }
ContentHandle DownloadableContent::DownloadDependencies(std::string address) { return Start(Kind::Download, std::move(address)); }
ContentHandle DownloadableContent::LoadImage(std::string address) { return Start(Kind::Image, std::move(address)); }

// Works at once and returns a finished handle. It deletes the file and its listed dependencies;
// when the catalogue is unavailable or cannot resolve the address, only the file itself goes.
ContentHandle DownloadableContent::ClearDependencyCache(std::string address) {
    auto handle = std::make_shared<ContentOperation>();
    handle->done = true;
    std::string error;
    if (!Resources::IsSafePath(address) || !address.starts_with(settings_.root) || CacheFolder().empty()) {
        handle->status = ContentStatus::Failed;
        handle->error = "refused address \"" + address + "\"";
        Log::Error("DownloadableContent: " + handle->error);
        return handle;
    }
    // The cached catalogue is enough here, so the server is not asked. catalogFresh_ stays false,
    // and a later download still fetches the current one.
    if (!catalog_) {
        if (auto text = Resources::ReadFile(CachePath(settings_.root + kCatalogName))) ReadCatalog(*text, "the cached catalogue");
    }
    std::vector<std::string> addresses{address};
    std::vector<const Entry*> entries;
    if (catalog_ && Collect(address, entries, error))
        for (const Entry* e : entries)
            if (e->address != address) addresses.push_back(e->address);
    bool ok = true;
    for (const std::string& a : addresses) {
        std::error_code ec;
        // Removing a file that does not exist is no error, so clearing something never downloaded
        // succeeds.
        fs::remove(CachePath(a), ec);
        if (ec) ok = false;
    }
    // Otherwise LoadTemplate would go on returning the old parsed template. Pointers it gave out
    // for this address must not be used after this.
    Engine::Current().loadedTemplates().erase("content:" + address);
    handle->result = ok;
    handle->status = ok ? ContentStatus::Succeeded : ContentStatus::Failed;
    return handle;
}

// Drops the picture, and cancels the operation if it is still queued. The handle of a cancelled
// operation is not marked done, so nobody should keep waiting on it.
void DownloadableContent::Release(const ContentHandle& handle) {
    if (!handle) return;
    handle->image.reset();
    auto it = std::find_if(operations_.begin(), operations_.end(), [&](auto& op) { return op->handle == handle; });
    if (it == operations_.end()) return;
    Cleanup(**it);
    operations_.erase(it);
}

const GameObject* DownloadableContent::LoadTemplate(std::string_view address) {
    // The prefix keeps downloaded templates apart from other entries in the engine's shared map.
    const std::string key = "content:" + std::string(address);
    auto& loaded = Engine::Current().loadedTemplates();
    if (auto it = loaded.find(key); it != loaded.end()) return it->second.get();
    const std::string path = CachePath(address);
    auto text = path.empty() ? std::nullopt : Resources::ReadFile(path);
    if (!text) {
        Log::Error("DownloadableContent: template " + std::string(address) + " is not in the cache");
        return nullptr;
    }
    try {
        auto root = Resources::ReadTemplate(Json::parse(*text), address);
        const GameObject* raw = root.get();
        // The map takes ownership; the caller gets a borrowed pointer that lasts as long as the
        // entry.
        loaded.emplace(key, std::move(root));
        return raw;
    } catch (const std::exception& e) {
        Log::Error("DownloadableContent: template " + std::string(address) + " is unreadable: " + e.what());
        return nullptr;
    }
}

// ---- the catalogue ----

bool DownloadableContent::ReadCatalog(std::string_view text, std::string_view origin) {
    Json json = Json::parse(text, nullptr, false);
    auto entries = json.is_object() ? json.find("entries") : json.end();
    if (!json.is_object() || entries == json.end() || !entries->is_object()) {
        Log::Error("DownloadableContent: " + std::string(origin) + " is not a catalogue");
        return false;
    }
    // Built aside and swapped in at the end, so a document refused above leaves the current
    // catalogue in place. A bad entry costs only itself.
    auto catalog = std::make_unique<Catalog>();
    for (auto& [path, value] : entries->items()) {
        Entry e;
        // Paths in the catalogue are relative to the root: with root "base/", "Items/a" becomes
        // "base/Items/a". Dependencies get the same prefix below, so they match these keys.
        e.address = settings_.root + path;
        auto size = value.is_object() ? value.find("size") : value.end();
        bool good = Resources::IsSafePath(path) && size != value.end() && size->is_number_integer();
        if (good) {
            e.size = size->get<std::int64_t>();
            // An unsigned number too large for int64 turns negative in the conversion and is
            // refused here too.
            good = e.size >= 0 && e.size <= kMaxFileBytes;
        }
        if (good && value.contains("dependencies")) {
            const Json& deps = value["dependencies"];
            good = deps.is_array();
            for (const Json& d : good ? deps : Json::array()) {
                // One bad dependency rejects the whole entry, so no download can succeed with a
                // needed file silently left out.
                if (!d.is_string() || !Resources::IsSafePath(d.get<std::string>())) good = false;
                else e.dependencies.push_back(settings_.root + d.get<std::string>());
            }
        }
        if (!good) {
            Log::Error("DownloadableContent: " + std::string(origin) + ": entry \"" + path + "\" is skipped");
            continue;
        }
        catalog->entries.emplace(e.address, std::move(e));
    }
    catalog_ = std::move(catalog);
    return true;
}

void DownloadableContent::FetchCatalog() {
    catalogLoading_ = true;
    HttpRequest request;
    request.url = settings_.url + settings_.root + kCatalogName;
    request.timeoutSeconds = settings_.timeoutSeconds;
    Client().Send(std::move(request), [this](const HttpResponse& r) {
        catalogLoading_ = false;
        // Counted up on failure as well as success, because waiting operations watch this number
        // to learn that the attempt is over.
        ++catalogRound_;
        const bool ok = !r.transportFailed && r.status == 200 && ReadCatalog(r.body, "the server's catalogue");
        if (ok) {
            catalogFresh_ = true;
            if (!WriteWhole(CachePath(settings_.root + kCatalogName), r.body))
                Log::Warning("DownloadableContent: the catalogue could not be kept in the cache");
            return;
        }
        // catalogFresh_ stays false on this path, so the next new operation tries the server
        // again.
        Log::Error("DownloadableContent: the catalogue could not be read from the server (" +
                   (r.transportFailed ? r.error : "status " + std::to_string(r.status)) + ")");
        // Content already downloaded stays usable without the server.
        if (!catalog_)
            if (auto text = Resources::ReadFile(CachePath(settings_.root + kCatalogName))) ReadCatalog(*text, "the cached catalogue");
    });
}

// Puts the entry first, then its direct dependencies; dependencies of dependencies are not
// followed. Needs a loaded catalogue. On failure out may be partly filled.
bool DownloadableContent::Collect(const std::string& address, std::vector<const Entry*>& out, std::string& error) const {
    auto it = catalog_->entries.find(address);
    if (it == catalog_->entries.end()) {
        error = address + " is not in the catalogue";
        return false;
    }
    out.push_back(&it->second);
    for (const std::string& dep : it->second.dependencies) {
        auto d = catalog_->entries.find(dep);
        if (d == catalog_->entries.end()) {
            error = "the dependency " + dep + " of " + address + " is not in the catalogue";
            return false;
        }
        // Comparing pointers is enough because the map holds one Entry per address. It also drops
        // an entry that lists itself.
        if (std::find(out.begin(), out.end(), &d->second) == out.end()) out.push_back(&d->second);
    }
    return true;
}

// Compares sizes only, not contents. A missing file sets ec and so counts as not cached.
bool DownloadableContent::IsCached(const Entry& entry) const {
    std::error_code ec;
    auto size = fs::file_size(CachePath(entry.address), ec);
    return !ec && size == static_cast<std::uintmax_t>(entry.size);
}

// ---- operations ----

void DownloadableContent::Poll() {
    // The client goes first, so Advance sees in the same frame whatever the callbacks changed.
    if (client_) client_->Poll();
    // Advancing may finish operations; finished ones leave the list.
    for (std::size_t i = 0; i < operations_.size();) {
        Operation& op = *operations_[i];
        Advance(op);
        // After an erase the next operation has moved to index i, so i stays.
        if (op.handle->done) operations_.erase(operations_.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
}

// One step per frame. While the catalogue is pending it returns early; once that is settled it
// starts the fetches and goes straight on to the progress check, so a fully cached address
// finishes in the same call.
void DownloadableContent::Advance(Operation& op) {
    if (!op.fetching) {
        if (!catalogFresh_) {
            if (op.waitRound < 0) {
                // An operation that asks in round 0 waits until the callback makes it 1. It then
                // goes on even if the fetch failed, using a cached catalogue if one was read.
                // Operations that arrive during a fetch share it.
                op.waitRound = catalogRound_;
                if (!catalogLoading_) FetchCatalog();
                return;
            }
            if (catalogRound_ == op.waitRound) return;
        }
        std::string error;
        std::vector<const Entry*> entries;
        if (!catalog_) return Finish(op, false, "no catalogue for " + op.address);
        if (!Collect(op.address, entries, error)) return Finish(op, false, error);
        std::int64_t missing = 0;
        for (const Entry* e : entries)
            if (!IsCached(*e)) missing += e->size;  // each at most 1 GiB, and few of them
        if (op.kind == Kind::Size) {
            // A size of 0 means there is nothing to download.
            op.handle->downloadSize = missing;
            return Finish(op, true);
        }
        op.fetching = true;
        op.total = missing;
        for (const Entry* e : entries)
            if (!IsCached(*e)) StartFetch(op, *e);
    }
    std::int64_t received = 0;
    bool allEnded = true;
    for (auto& f : op.files) {
        received += f->received;
        // One failed file fails the operation, and Finish cancels the others still running. Files
        // already completed stay cached, so another attempt fetches only the rest.
        if (f->running) allEnded = false;
        else if (!f->ok) return Finish(op, false, "the download of " + f->address + " failed");
    }
    // 300 of 1200 bytes gives 0.25. The total is 0 when nothing was missing or the missing files
    // are empty, which counts as complete.
    op.handle->percentComplete = op.total > 0 ? static_cast<float>(static_cast<double>(received) / static_cast<double>(op.total)) : 1.0f;
    if (!allEnded) return;
    if (op.kind == Kind::Image) {
        op.handle->image = Sprite::LoadFile(CachePath(op.address));
        if (!op.handle->image) return Finish(op, false, op.address + " is not a picture");
    }
    Finish(op, true);
}

void DownloadableContent::StartFetch(Operation& op, const Entry& entry) {
    auto f = std::make_unique<FileFetch>();
    f->address = entry.address;
    f->expected = entry.size;
    f->finalPath = CachePath(entry.address);
    // The running number gives each fetch its own file, such as "a.png.part1" and "a.png.part2",
    // so two operations fetching the same address do not write into each other.
    f->tmpPath = f->finalPath + ".part" + std::to_string(++nextTemp_);
    std::error_code ec;
    fs::create_directories(fs::path(f->finalPath).parent_path(), ec);
    f->out.open(f->tmpPath, std::ios::binary | std::ios::trunc);
    if (!f->out) {
        Log::Error("DownloadableContent: cannot write " + f->tmpPath);
        // Kept in the list with running and ok both false, which Advance reads as a failed
        // download.
        op.files.push_back(std::move(f));
        return;
    }
    FileFetch* raw = f.get();
    HttpRequest request;
    request.url = settings_.url + entry.address;
    request.timeoutSeconds = settings_.timeoutSeconds;
    // With 100 bytes expected and 90 received, a piece of 11 is refused because only 10 remain.
    request.receive = [raw](std::string_view piece) {
        // More than the catalogue says is not the file it describes.
        if (static_cast<std::int64_t>(piece.size()) > raw->expected - raw->received) return false;
        raw->received += static_cast<std::int64_t>(piece.size());
        raw->out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        return static_cast<bool>(raw->out);
    };
    // Set before Send, so that a callback arriving during Send would not have its result
    // overwritten.
    raw->running = true;
    raw->request = Client().Send(std::move(request), [raw](const HttpResponse& r) {
        raw->running = false;
        // Closing flushes the last bytes, so a failed flush shows up in the fail() check below,
        // and the file is closed before it is renamed.
        raw->out.close();
        std::error_code ec;
        // A body shorter than the catalogue's size is refused too, since IsCached later relies on
        // the exact size.
        raw->ok = !r.transportFailed && r.status == 200 && raw->received == raw->expected && !raw->out.fail();
        if (raw->ok) fs::rename(raw->tmpPath, raw->finalPath, ec);
        if (!raw->ok || ec) {
            raw->ok = false;
            fs::remove(raw->tmpPath, ec);
            Log::Error("DownloadableContent: " + raw->address + " could not be downloaded (" +
                       (r.transportFailed ? r.error : "status " + std::to_string(r.status)) + ", " +
                       std::to_string(raw->received) + " of " + std::to_string(raw->expected) + " bytes)");
        }
    });
    op.files.push_back(std::move(f));
}

void DownloadableContent::Finish(Operation& op, bool ok, std::string error) {
    Cleanup(op);
    if (!ok) Log::Error("DownloadableContent: " + error);
    op.handle->error = std::move(error);
    op.handle->status = ok ? ContentStatus::Succeeded : ContentStatus::Failed;
    // Set last, after the error and status that a caller reads once it sees done.
    op.handle->done = true;
}

void DownloadableContent::Cleanup(Operation& op) {
    for (auto& f : op.files) {
        // A fetch that ended has already had its temporary file renamed or removed by its
        // callback.
        if (!f->running) continue;
        // Cancelled before the stream closes, because the receive callback writes into it.
        if (client_) client_->Cancel(f->request);
        f->running = false;
        f->out.close();
        std::error_code ec;
        fs::remove(f->tmpPath, ec);
    }
}

}  // namespace engine
