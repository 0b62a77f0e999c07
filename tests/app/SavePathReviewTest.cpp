// The save path end to end: what the cloud archive receives must read back as what the device holds.
#include <gtest/gtest.h>

#include "tests/app/StorageMgrTestFixture.h"

#include "sdk/StoragerManager.h"

namespace archive_test {
namespace {

using SavePathReview = ArchiveRun;

// A key written again with another type goes up with the type of its last write; an entry whose
// value does not match its type code is one the download skips, so the value would be lost.
TEST_F(SavePathReview, AKeyRewrittenWithAnotherTypeGoesUpAsItsLastWrite) {
    auto& store = TiravoSDK::StoragerManager::Instance();
    struct Case {
        const char* key;
        std::function<void()> first, last;
        Json entry;
    };
    const std::vector<Case> cases = {
        {"int_then_text", [&] { store.SetInt("int_then_text", 1, true); }, [&] { store.SetString("int_then_text", "two", true); },
         Json{{"t", 0}, {"k", kPrefix + "int_then_text"}, {"v", "two"}}},
        {"int_then_float", [&] { store.SetInt("int_then_float", 1, true); }, [&] { store.SetFloat("int_then_float", 0.5f, true); },
         Json{{"t", 2}, {"k", kPrefix + "int_then_float"}, {"v", 0.5}}},
        {"text_then_int", [&] { store.SetString("text_then_int", "x", true); }, [&] { store.SetInt("text_then_int", 3, true); },
         Json{{"t", 1}, {"k", kPrefix + "text_then_int"}, {"v", 3}}},
    };
    StartSdk();
    for (const Case& c : cases) {
        c.first();
        c.last();
    }
    Store().Flash();
    ASSERT_TRUE(UploadSettled());
    const Json entries = ServerEntries();
    for (const Case& c : cases) EXPECT_EQ(entries[kPrefix + c.key], c.entry) << c.key;
}

}  // namespace
}  // namespace archive_test

namespace archive_test {

// Quitting while the server cannot be reached keeps the values on the device; the next run
// sends them, so nothing written is lost from the archive.
TEST_F(ArchiveRun, ValuesThatMissedTheArchiveAtQuitGoUpInTheNextRun) {
    StartSdk();
    ASSERT_TRUE(UploadSettled());
    server.SetFault({{"mode", "drop"}, {"path", "mini/archives/saveArchives"}});
    Write("stars", 7);
    run.engine().SendAppQuit();
    ASSERT_TRUE(UploadSettled());
    ASSERT_TRUE(Prefs().Save());
    EXPECT_FALSE(ServerEntries().contains(kPrefix + "stars"));
    server.ClearFault();

    {
        // The next run on the same data folder.
        engine::EngineOptions options;
        options.clock = &run.clock();
        options.dataDir = run.dir().path();
        engine::Engine next(options);
        auto settle = [&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
            do next.Step(0.1f);
            while (Store().Uploading() && std::chrono::steady_clock::now() < end);
            return !Store().Uploading();
        };
        StartSdk();
        ASSERT_TRUE(settle());
        Write("other", 1);  // a value of this run goes up beside the kept one
        Store().Flash();
        ASSERT_TRUE(settle());
        const Json entries = ServerEntries();
        ASSERT_TRUE(entries.contains(kPrefix + "stars"));
        EXPECT_EQ(entries[kPrefix + "stars"]["v"], 7);
        EXPECT_TRUE(entries.contains(kPrefix + "other"));
        // Accepted now: its mark is gone.
        EXPECT_FALSE(engine::Prefs::Current().HasKey(StorageMgr::kPendingPrefix + kPrefix + "stars"));
    }
}

}  // namespace archive_test
