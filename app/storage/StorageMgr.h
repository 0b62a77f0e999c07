#pragma once
// The write-behind cloud archive store. Every value the SDK's preference store writes is written
// to the stored settings at once and also pooled here by its full key. The pool goes up as one
// archive when it holds 100 keys, when 900 s of frame time have passed since the last send, when
// the app is paused, when it quits, and on the debug panel's request. At start-up, when the
// platform uses archives and the login data reports a newer archive than the local one, the
// archive is downloaded and applied before the start-up chain goes on.
//
// Until the SDK's platform layer exists (it gives the request header) the pool only collects.
//
// Keeping every written value:
// - one upload is under way at a time; a send asked for meanwhile goes out when it ends (quitting
//   sends at once, as no later frame will come, so two can overlap);
// - an upload that fails (error reply, unreadable reply, no answer) puts back only the values that
//   are still their key's newest write, whatever order overlapping uploads end in;
// - each pooled key is marked on the device (kPendingPrefix + key) in the same settings write as its
//   value, until the server has accepted its newest value. A run that ends before that (offline,
//   an upload never answered, killed) leaves the marks, and a later run pools those keys again
//   with the values the device holds.
//
// A main or level-state blob found unreadable on the device (its store started empty) is held:
// it does not go up over the archive's copy. At the next start with a server the archive is
// downloaded for it (on every platform) and its copy written back; the hold ends once the game
// base has read that copy. When the archive has no copy, the hold ends and the device's blob goes
// up. A failed download keeps the hold for the next start.
//
// A downloaded archive is read and checked whole before anything is written. Only entries under
// the game-name prefix, each with a value of its declared type, are taken (never a kept
// unreadable blob, key + "_corrupt"); the others are logged and skipped. The taken entries are written and flushed together, and only then does the local
// archive version ("Tq_DataVersion") rise, so a download that fails is tried again at the next start.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/TQArchiveStore.h"

namespace Sticker {

class StorageMgr final : public TiravoSDK::TQArchiveStore {
public:
    using Json = nlohmann::ordered_json;
    using Statue = TiravoSDK::TiravoSDKGetArchivesStatue;

    enum class KeyType { String = 0, Int = 1, Float = 2 };

    // One pooled value; in the archive it is the JSON text {"t":type code,"k":key,"v":value}.
    struct Category {
        std::int32_t t = 0;
        std::string k;
        Json v;
        std::uint64_t write = 0;  // which write of this run the value is (not sent)
    };

    struct SaveArchivesResponse {
        std::string msg;
        std::int32_t code = 0;
        template <class V> void Fields(V&& v) {
            v("msg", msg);
            v("code", code);
        }
    };
    struct ArchivesData {
        std::int32_t archivesVersion = 0;
        std::string archivesContent;
        template <class V> void Fields(V&& v) {
            v("archivesVersion", archivesVersion);
            v("archivesContent", archivesContent);
        }
    };
    struct GetArchivesResponse {
        std::string msg;
        std::int32_t code = 0;
        std::optional<ArchivesData> data;
        template <class V> void Fields(V&& v) {
            v("msg", msg);
            v("code", code);
            v("data", data);
        }
    };

    static constexpr int MaxPool = 100;
    static constexpr int MaxTime = 900;
    // The local archive version, stored as it is (no prefix, never pooled).
    static constexpr const char* kDataVersion = "Tq_DataVersion";
    // Time of the last successful upload, stored behind the game-name prefix (so pooled as well).
    static constexpr const char* kLastArchivesTime = "last_archives_time";
    // Marks of the keys whose newest value has not reached the archive yet, kept on the device
    // across runs (never pooled, and without the game-name prefix no downloaded archive writes one).
    static constexpr const char* kPendingPrefix = "Tq_ArchivePending:";
    // Holds of blobs found unreadable: 1 while waiting for the cloud copy, 2 once it was written
    // back and waits to be read.
    static constexpr const char* kHeldPrefix = "Tq_ArchiveHeld:";
    static constexpr const char* kSavePath = "mini/archives/saveArchives";
    static constexpr const char* kGetPath = "mini/archives/getArchivesCategory?gameVersion=";

    // The store of this run, made on first use; it attaches itself to the SDK.
    static StorageMgr& Instance();

    // Made by Instance() only (public for the engine's per-run store).
    StorageMgr();
    ~StorageMgr() override;
    StorageMgr(const StorageMgr&) = delete;
    StorageMgr& operator=(const StorageMgr&) = delete;

    void Init() override;
    void SetString(const std::string& key, const std::string& val) override;
    void SetInt(const std::string& key, std::int32_t val) override;
    void SetFloat(const std::string& key, float val) override;
    // Deletions stay on the device: the pool and the archive keep what they hold.
    void DeleteKey(const std::string&) override {}
    void Flash() override;
    void GetOnlineData(OnlineDataCallback callback) override;
    bool WaitsForCloudCopy() const override;
    // The game base read the blob under key at start-up; corrupt when it could not.
    void BlobLoaded(const std::string& key, bool corrupt);

    // The pool in order of first insertion.
    const std::vector<Category>& Pool() const { return _categorys; }
    const Category* Pooled(const std::string& key) const;
    bool Uploading() const { return _uploads > 0; }
    float Timer() const { return _curTimer; }

    // An entry as the archive holds it, and a batch: the JSON object of key -> entry text, which
    // goes up Base64-encoded.
    static std::string CategoryText(const Category& entry);
    static std::string BatchText(const std::vector<Category>& entries);

#ifndef NDEBUG
    // Test hook of debug builds: applies the shipped download reply "TestJson" (the W key).
    bool ApplyTestArchive();
#endif

private:
    void AddToPool(const std::string& key, Json value, KeyType keyType);
    void Send();
    void UpLoading(std::vector<Category> batch);
    void UploadEnded(const std::vector<Category>& batch, bool saved);
    void PutBack(Category entry);
    // `whole`: every entry is applied and the local version catches up; otherwise only the held
    // blobs are taken from it.
    void GetArchive(OnlineDataCallback callback, std::int32_t online, bool whole);
    // Reads and checks the decoded archive whole, then writes the taken entries and flushes.
    // False (with `error`) when the archive itself is unreadable or nothing could be flushed.
    bool Cover(const std::string& archiveJson, std::string& error, bool whole = true);
    std::vector<std::string> HeldKeys() const;
    // Ends the hold of key; with sendDeviceValue its device value goes up with the next send.
    void Release(const std::string& key, const std::string& why, bool sendDeviceValue);
    // Pools key with the value the device holds; false when it holds none.
    bool PoolDeviceValue(const std::string& key);
    void OnFrame();
    void OnAppPause(bool pause);
    void OnAppQuit();
    // Pools the keys an earlier run left marked, once per run.
    void RestorePending();
    void Reindex();

    std::vector<Category> _categorys;
    std::unordered_map<std::string, std::size_t> _index;  // key -> position in _categorys
    // Keys whose newest write has not been accepted yet -> that write (pooled or going up).
    std::unordered_map<std::string, std::uint64_t> _newest;
    std::uint64_t _writes = 0;
    bool _restored = false;
    float _curTimer = 0;
    bool _hooked = false;
    int _uploads = 0;  // under way
    bool _sendAgain = false;
    bool _quitting = false;
    // Replies that arrive after the store is gone are dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Sticker
