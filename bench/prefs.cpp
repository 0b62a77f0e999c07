// A save of the three SecurePrefs stores (serialise, put the blobs in the stored settings, commit)
// beside the bare cost of getting the same bytes onto the disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Prefs.h"
#include "foundation/vemo/SecurePrefs.h"
#include "foundation/vemo/SecurePrefsStorage.h"

namespace {

using Vemo::SecurePrefs;
using Vemo::SecurePrefsStorage;
using Vemo::SecureStore;

constexpr SecureStore kStores[] = {SecureStore::Main, SecureStore::LevelState, SecureStore::LevelProgress};
const std::string kBlobKeys[] = {"Glimmerfold_UserMainServer", "Glimmerfold_UserSecondServer", "UserLocal"};

// Shaped like a long-played save: half the keys flat counters, a quarter best scores per mode,
// a quarter saved level progress (JSON inside the blob).
void FillStores(int keys) {
    static const char* const modes[] = {"main", "premium", "collection", "daily", "hard", "vip"};
    SecurePrefs::Init();
    const int flat = keys / 2, scores = keys / 4, progress = keys - flat - scores;
    for (int i = 0; i < flat; ++i) SecurePrefs::SetLong("counter_" + std::to_string(i), i * 7919LL);
    for (int i = 0; i < scores; ++i)
        SecurePrefs::SetFloatForLevelState(modes[i % 6], "level_" + std::string(modes[i % 6]) + "_" + std::to_string(i),
                                           i * 1.5f);
    for (int i = 0; i < progress; ++i)
        SecurePrefs::SetJsonForLevelProgress(
            modes[i % 6], "world_info_" + std::to_string(i),
            R"({"placedStickers":[0,1,2,3,4,5,6,7],"camPosition":{"x":1.25,"y":-3.5,"z":-10.0},"orthoSize":5.5})");
}

std::size_t BlobBytes() {
    std::size_t total = 0;
    for (SecureStore s : kStores) total += SecurePrefsStorage::Serialize(s).size();
    return total;
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "glimmer-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string File(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// One value in each store, so every blob is built and written again.
void ChangeEveryStore(std::int64_t session) {
    SecurePrefs::SetLong("session_count", session);
    SecurePrefs::SetFloatForLevelState("main", "level_main_0", static_cast<float>(session));
    SecurePrefs::SetJsonForLevelProgress("main", "world_info_0", "{\"session\":" + std::to_string(session) + "}");
}

// state.range(1): 0 when only the main store changed since the last save (the usual save on
// pause), 1 when all three did.
void BM_SaveStores(benchmark::State& state) {
    FillStores(static_cast<int>(state.range(0)));
    TempFolder folder;
    engine::Prefs prefs;
    if (!prefs.Open(folder.File("prefs.db"))) {
        state.SkipWithError("cannot open the settings file");
        return;
    }
    std::int64_t session = 0;
    for (auto _ : state) {
        if (state.range(1)) ChangeEveryStore(++session);
        else SecurePrefs::SetLong("session_count", ++session);
        for (int i = 0; i < 3; ++i) SecurePrefsStorage::SaveBlob(prefs, kBlobKeys[i], kStores[i]);
        if (!prefs.Save()) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BlobBytes()));
}
BENCHMARK(BM_SaveStores)->Args({5000, 0})->Args({5000, 1})->Unit(benchmark::kMillisecond);

void BM_SerializeStores(benchmark::State& state) {
    FillStores(static_cast<int>(state.range(0)));
    std::int64_t session = 0;
    for (auto _ : state) {
        ChangeEveryStore(++session);
        for (SecureStore s : kStores) benchmark::DoNotOptimize(SecurePrefsStorage::Serialize(s));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BlobBytes()));
}
BENCHMARK(BM_SerializeStores)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_LoadStores(benchmark::State& state) {
    FillStores(static_cast<int>(state.range(0)));
    std::string blobs[3];
    for (int i = 0; i < 3; ++i) blobs[i] = SecurePrefsStorage::Serialize(kStores[i]);
    for (auto _ : state)
        for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(SecurePrefsStorage::Deserialize(kStores[i], blobs[i]));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BlobBytes()));
}
BENCHMARK(BM_LoadStores)->Arg(5000)->Unit(benchmark::kMillisecond);

// The floor: the same bytes written to one plain file and synced.
void BM_RawWrite(benchmark::State& state) {
    FillStores(static_cast<int>(state.range(0)));
    std::string bytes;
    for (SecureStore s : kStores) bytes += SecurePrefsStorage::Serialize(s);
    TempFolder folder;
    const std::string path = folder.File("raw.bin");
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            state.SkipWithError("cannot open the file");
            break;
        }
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fflush(file);
        fsync(fileno(file));
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_RawWrite)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
