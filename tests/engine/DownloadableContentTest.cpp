// Downloadable content against the development server publishing a content folder: size queries,
// downloads with their dependencies and progress, the cache across a restart, clearing, refused
// addresses, a reply that breaks off, and downloaded templates read through the type registry.
#include "engine/content/DownloadableContent.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "support/DevServer.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using engine::ContentHandle;
using engine::ContentStatus;
using engine::DownloadableContent;
using testing_support::TempDir;
using testing_support::TestEngine;

constexpr const char* kTemplate = "Remote/Items/Book.json";
constexpr const char* kPicture = "Remote/cardUIs/book.png";

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The published folder: a template that needs a picture, and a large file to watch progress on.
class DownloadableContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path root = fs::path(content.path()) / "Remote";
        WriteFile(root / "Items/Book.json",
                  R"({"name": "Book", "components": [{"type": "CanvasGroup", "alpha": 0.25}, {"type": "Sticker.Rocket"}]})");
        fs::create_directories(root / "cardUIs");
        ASSERT_TRUE(engine::Texture::Create(6, 4, {10, 20, 30, 255})->SavePng((root / "cardUIs/book.png").string()));
        WriteFile(root / "Items/Big.json", std::string(3 << 20, 'x'));
        WriteFile(root / "dependencies.json", R"({"Items/Book.json": ["cardUIs/book.png"]})");
        server = std::make_unique<test::DevServer>(content.path());
    }

    // One run of the game on the device whose data lies in `data`.
    std::unique_ptr<TestEngine> Start() {
        auto run = std::make_unique<TestEngine>(GLIMMER_CONTENT_DIR, data.path());
        engine::ContentSettings s = DownloadableContent::Instance().Settings();
        s.url = server->BaseUrl();
        EXPECT_TRUE(DownloadableContent::Instance().Configure(s));
        return run;
    }

    ContentHandle Wait(TestEngine& run, ContentHandle h) {
        EXPECT_TRUE(run.StepUntil([&] { return h->done; }));
        return h;
    }

    int Fetches(const std::string& path) { return static_cast<int>(server->Log(path).size()); }
    std::vector<std::string> CacheFiles() {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(data.path() + "/content-cache", ec))
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), data.path() + "/content-cache").generic_string());
        return out;
    }

    TempDir content;
    TempDir data;
    std::unique_ptr<test::DevServer> server;
};

TEST_F(DownloadableContentTest, DownloadWithDependenciesIsCachedAcrossARestartAndCleared) {
    const auto templateSize = static_cast<std::int64_t>(fs::file_size(content.File("Remote/Items/Book.json")));
    const auto pictureSize = static_cast<std::int64_t>(fs::file_size(content.File("Remote/cardUIs/book.png")));
    {
        auto run = Start();
        auto& dlc = DownloadableContent::Instance();
        EXPECT_EQ(dlc.TemplateAddress("Book"), kTemplate);
        ContentHandle size = Wait(*run, dlc.GetDownloadSize(kTemplate));
        EXPECT_EQ(size->status, ContentStatus::Succeeded);
        EXPECT_EQ(size->downloadSize, templateSize + pictureSize);

        ContentHandle got = Wait(*run, dlc.DownloadDependencies(kTemplate));
        EXPECT_EQ(got->status, ContentStatus::Succeeded) << got->error;
        EXPECT_EQ(got->percentComplete, 1.0f);
        EXPECT_EQ(Wait(*run, dlc.GetDownloadSize(kTemplate))->downloadSize, 0);

        // Read through the registry: a type it does not know is not made.
        engine::RegisterUiTypes();
        const engine::GameObject* tmpl = dlc.LoadTemplate(kTemplate);
        ASSERT_NE(tmpl, nullptr);
        ASSERT_NE(tmpl->GetComponent<engine::CanvasGroup>(), nullptr);
        EXPECT_FLOAT_EQ(tmpl->GetComponent<engine::CanvasGroup>()->alpha, 0.25f);
        EXPECT_TRUE(run->log().Contains("unknown component type \"Sticker.Rocket\""));
    }
    ASSERT_EQ(Fetches("Remote/Items/Book.json"), 1);
    {
        // A new run finds the files through the size query and fetches nothing of them again.
        auto run = Start();
        auto& dlc = DownloadableContent::Instance();
        EXPECT_EQ(Wait(*run, dlc.GetDownloadSize(kTemplate))->downloadSize, 0);
        ContentHandle image = Wait(*run, dlc.LoadImage(kPicture));
        ASSERT_EQ(image->status, ContentStatus::Succeeded);
        ASSERT_NE(image->image, nullptr);
        EXPECT_EQ(image->image->texture->Width(), 6);
        dlc.Release(image);
        EXPECT_EQ(image->image, nullptr);
        EXPECT_EQ(Fetches("Remote/Items/Book.json"), 1);
        EXPECT_EQ(Fetches("Remote/cardUIs/book.png"), 1);

        ContentHandle cleared = Wait(*run, dlc.ClearDependencyCache(kTemplate));
        EXPECT_TRUE(cleared->result);
        EXPECT_EQ(CacheFiles(), std::vector<std::string>{"Remote/catalog.json"});
        EXPECT_EQ(Wait(*run, dlc.GetDownloadSize(kTemplate))->downloadSize, templateSize + pictureSize);
    }
}

TEST_F(DownloadableContentTest, ProgressRisesToOneWhileAFileStreamsIn) {
    auto run = Start();
    ContentHandle h = DownloadableContent::Instance().DownloadDependencies("Remote/Items/Big.json");
    const std::string cached = data.File("content-cache/Remote/Items/Big.json");
    std::vector<float> seen;
    bool early = false;  // the file under its own name before all of it came
    ASSERT_TRUE(run->StepUntil([&] {
        seen.push_back(h->percentComplete);
        if (!h->done && fs::exists(cached)) early = true;
        return h->done;
    }));
    EXPECT_FALSE(early);
    EXPECT_EQ(h->status, ContentStatus::Succeeded);
    EXPECT_EQ(seen.front(), 0.0f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 1; }));
    EXPECT_EQ(h->percentComplete, 1.0f);
    EXPECT_EQ(fs::file_size(cached), 3u << 20);
}

TEST_F(DownloadableContentTest, FailuresLeaveNothingHalfWritten) {
    auto run = Start();
    auto& dlc = DownloadableContent::Instance();

    // Unsafe addresses never reach the network or the cache.
    for (const char* bad : {"Remote/../secret.json", "Remote/Items//x.json", "Other/Items/x.json", "Remote/Items/a\\b.json"}) {
        ContentHandle h = dlc.DownloadDependencies(bad);
        EXPECT_TRUE(h->done) << bad;
        EXPECT_EQ(h->status, ContentStatus::Failed) << bad;
    }
    EXPECT_EQ(dlc.TemplateAddress("../Book"), "");
    EXPECT_EQ(dlc.TemplateAddress("a/b"), "");
    EXPECT_EQ(Fetches("Remote/"), 0);

    // An address the catalogue does not know fails its size query.
    EXPECT_EQ(Wait(*run, dlc.GetDownloadSize("Remote/Items/Missing.json"))->status, ContentStatus::Failed);

    // The reply breaks off half way: no file, finished or temporary, stays behind.
    server->SetFault({{"mode", "drop"}, {"path", "Remote/Items/Big.json"}});
    ContentHandle dropped = Wait(*run, dlc.DownloadDependencies("Remote/Items/Big.json"));
    EXPECT_EQ(dropped->status, ContentStatus::Failed);
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{"Remote/catalog.json"});
    server->ClearFault();
    EXPECT_EQ(Wait(*run, dlc.DownloadDependencies("Remote/Items/Big.json"))->status, ContentStatus::Succeeded);
}

TEST_F(DownloadableContentTest, WithoutAnyCatalogueTheSizeQueryFails) {
    server->SetFault({{"mode", "status"}, {"status", 503}, {"path", "Remote/catalog.json"}});
    auto run = Start();
    ContentHandle h = Wait(*run, DownloadableContent::Instance().GetDownloadSize(kTemplate));
    EXPECT_EQ(h->status, ContentStatus::Failed);
    EXPECT_TRUE(CacheFiles().empty());
}

}  // namespace
