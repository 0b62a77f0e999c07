#pragma once
// DownloadableContent: content that does not ship with the app (level templates, card pictures),
// addressed by text, fetched on demand from the content server and kept in a cache folder under
// the data folder ("content-cache/" + address).
//
// An address is the content root (a setting) followed by a path of safe names ("Remote/Items/
// Normal_5.json"). The server publishes a catalogue at its URL + root + "catalog.json":
//   {"entries": {"Items/Normal_5.json": {"size": 1234, "dependencies": ["cardUIs/x/y.png"]}}}
// with paths relative to the root. It gives every file's byte count and what must come with it;
// the last catalogue read is kept in the cache, so content already there stays usable offline.
//
// Every operation returns a handle that the caller polls once a frame until `done`; the service
// advances them before the frame's routines (no threads). Files are streamed to a temporary name
// and renamed once exactly the catalogue's byte count has arrived, so the cache never holds half a
// file. Downloaded templates are read by the same template reader as shipped ones.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Sprite.h"

namespace engine {

class HttpClient;

enum class ContentStatus { None, Succeeded, Failed };

// What an operation reports. Only the fields of its kind are filled.
struct ContentOperation {
    bool done = false;
    ContentStatus status = ContentStatus::None;
    std::int64_t downloadSize = 0;  // size query: bytes still to fetch, 0 when all is cached
    float percentComplete = 0;      // download: 0 .. 1
    bool result = false;            // cache clear: every file went
    SpritePtr image;                // image load; released with the handle
    std::string error;
};
using ContentHandle = std::shared_ptr<ContentOperation>;

struct ContentSettings {
    std::string url;                   // the content server, ending in "/"; none: nothing is fetched
    std::string root = "Remote/";      // "" or safe names each followed by "/"
    std::string templateSuffix = ".json";
    double timeoutSeconds = 60;        // per file
};

class DownloadableContent {
public:
    // The settings file under content/resources.
    static constexpr const char* kSettingsResource = "config/content-settings";
    static constexpr const char* kCatalogName = "catalog.json";

    // The run's service, made on first use with the settings file's values.
    static DownloadableContent& Instance();

    DownloadableContent();
    ~DownloadableContent();
    DownloadableContent(const DownloadableContent&) = delete;
    DownloadableContent& operator=(const DownloadableContent&) = delete;

    const ContentSettings& Settings() const { return settings_; }
    // False (logged, nothing changed) for a URL that is not http(s) or a root that is not safe.
    bool Configure(ContentSettings settings);
    const std::string& Root() const { return settings_.root; }
    // The address of a level template: root + "Items/" + name + suffix; "" (logged) for a name
    // that is not one safe name.
    std::string TemplateAddress(std::string_view templateName) const;
    // "" without a data folder.
    std::string CacheFolder() const;
    std::string CachePath(std::string_view address) const;

    // Bytes of the address and its dependencies that are not in the cache yet.
    ContentHandle GetDownloadSize(std::string address);
    // Fetches whatever of the address and its dependencies is not in the cache.
    ContentHandle DownloadDependencies(std::string address);
    // The picture at the address, fetched first when it is not in the cache.
    ContentHandle LoadImage(std::string address);
    // Removes the address and its dependencies from the cache.
    ContentHandle ClearDependencyCache(std::string address);
    // The caller is done with the handle: a running operation stops (its temporary files go), a
    // loaded image is let go.
    void Release(const ContentHandle& handle);

    // A cached template, read through the type registry like a shipped one and kept until
    // Resources::UnloadUnused; null (logged) when it is not cached or unreadable.
    const GameObject* LoadTemplate(std::string_view address);

    // Operations still under way.
    std::size_t Running() const { return operations_.size(); }

private:
    struct Entry;
    struct Catalog;
    struct FileFetch;
    struct Operation;
    enum class Kind { Size, Download, Image };

    ContentHandle Start(Kind kind, std::string address);
    void Poll();
    void Advance(Operation& op);
    void FetchCatalog();
    bool ReadCatalog(std::string_view text, std::string_view origin);
    // The address and its dependencies as catalogue entries; false (with op.error) when unknown.
    bool Collect(const std::string& address, std::vector<const Entry*>& out, std::string& error) const;
    bool IsCached(const Entry& entry) const;
    void StartFetch(Operation& op, const Entry& entry);
    void Finish(Operation& op, bool ok, std::string error = {});
    void Cleanup(Operation& op);
    bool CheckAddress(const std::string& address, std::string& error) const;
    HttpClient& Client();

    ContentSettings settings_;
    std::unique_ptr<Catalog> catalog_;
    bool catalogFresh_ = false;        // read from the server in this run
    bool catalogLoading_ = false;
    int catalogRound_ = 0;             // catalogue fetches that have ended
    std::vector<std::unique_ptr<Operation>> operations_;
    std::unique_ptr<HttpClient> client_;
    int pollHook_ = 0;
    std::uint64_t nextTemp_ = 0;  // temporary names of parallel fetches of one file differ
};

}  // namespace engine
