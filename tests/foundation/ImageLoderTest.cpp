// The image loader against the development server: memory and disk caches, the cache's file
// names, and the addresses and replies it refuses.
#include "foundation/framework/ImageLoder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/Utility.h"
#include "support/DevServer.h"
#include "support/TestEngine.h"

namespace {

using TiravoFramework::HttpManager;
using TiravoFramework::ImageLoder;
namespace fs = std::filesystem;

// Fetches pictures from a loopback server through the loader inside a real engine. A test uploads
// a picture with Serve, starts an engine with Run, requests a texture with a Delivery that records
// the callback, and lets Settle step frames until the HTTP client is idle. The server and the data
// directory belong to the fixture, so a second engine in one test finds the first one's disk
// cache, and the server's log shows whether a fetch went out. Files are read here as raw bytes, so
// that their format can be told from the first ones.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A small picture of one colour in the given format, as bytes.
std::string Picture(const testing_support::TempDir& dir, int w, int h, bool jpeg) {
    // The colour is the one the pixel checks expect. The picture goes through a file whose name is
    // reused, so a later call with the same format overwrites it.
    auto texture = engine::Texture::Create(w, h, {200, 40, 40, 255});
    const std::string path = dir.File(jpeg ? "p.jpg" : "p.png");
    if (jpeg) IMG_SaveJPG(texture->Surface(), path.c_str(), 95);
    else texture->SavePng(path);
    return ReadAll(path);
}

// The callback points to this object, so it must outlive the request; tests call Settle before a
// Delivery goes out of scope.
struct Delivery {
    int calls = 0;
    engine::TexturePtr texture;
    // The address the loader reports: the requested one after a download, or a file address when a
    // disk copy was used.
    std::string key;
    ImageLoder::KeyedCallback Callback() {
        return [this](engine::TexturePtr t, const std::string& k) {
            ++calls;
            texture = std::move(t);
            key = k;
        };
    }
};

class ImageLoderTest : public ::testing::Test {
protected:
    void Serve(const std::string& path, const std::string& body, const std::string& type = "image/png") {
        engine::HttpRequest put;
        put.method = engine::HttpMethod::Put;
        put.url = server.BaseUrl() + "__dev/files/" + path;
        put.headers = {{"Content-Type", type}};
        put.body = body;
        // Leaves time for the upload of more than 16 MB in the refusal test.
        put.timeoutSeconds = 30;
        // A fatal assertion in a helper returns from the helper alone; the calling test carries on
        // and is marked as failed.
        ASSERT_EQ(test::DevServer::Fetch(put).status, 200);
    }
    int Requests(const std::string& prefix) { return static_cast<int>(server.Log(prefix).size()); }
    // The engine borrows the fixture's clock and data directory. A later Run keeps the files on
    // disk but begins with an empty memory cache.
    std::unique_ptr<engine::Engine> Run() {
        engine::EngineOptions options;
        options.clock = &clock;
        options.dataDir = data.path();
        return std::make_unique<engine::Engine>(options);
    }
    // Frames until nothing is left in flight (the refusals need a frame to show they call nobody).
    void Settle(engine::Engine& run) {
        // The limit of 400 rounds keeps a stuck request from hanging the test; the sleep gives the
        // network real time to work.
        for (int i = 0; i < 400 && HttpManager::Instance().Client().Busy(); ++i) {
            run.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A few frames after the client is idle, so that routines waiting for the reply can
        // finish.
        run.StepFrames(3);
    }

    test::DevServer server;
    testing_support::TempDir data;
    testing_support::TempDir scratch;
    engine::SimClock clock;
};

TEST_F(ImageLoderTest, ASecondRequestIsServedFromMemoryAtOnce) {
    auto run = Run();
    Serve("img/a.png", Picture(scratch, 8, 4, false));
    ImageLoder& loader = HttpManager::Instance().GetImageLoder();
    const std::string url = server.BaseUrl() + "img/a.png?size=8&v=2#top";

    Delivery first;
    // The first flag asks for the memory cache and the second for the disk cache.
    loader.GetTexture(url, first.Callback(), true, false);
    EXPECT_EQ(first.calls, 0);  // later, from a routine
    Settle(*run);
    ASSERT_EQ(first.calls, 1);
    // The key is the address as requested, with its query and fragment.
    EXPECT_EQ(first.key, url);
    EXPECT_EQ(first.texture->Width(), 8);
    EXPECT_EQ(first.texture->GetPixel(3, 2), (engine::Color32{200, 40, 40, 255}));

    Delivery second;
    loader.GetTexture(url, second.Callback(), true, false);
    // Checked without stepping a frame: a memory hit calls back inside GetTexture.
    EXPECT_EQ(second.calls, 1);
    // The pointers are equal, so the picture was not decoded again.
    EXPECT_EQ(second.texture, first.texture);
    EXPECT_EQ(Requests("img/"), 1);
    // With the disk flag off, no file may appear under the name a disk copy would have.
    EXPECT_FALSE(fs::exists(data.path() + "/Caches/Image/" + TiravoFramework::Utility::Ecryption::MD5HashString(url) + ".png"));

    // After Clear the next request goes out again.
    loader.Clear();
    Delivery third;
    loader.GetTexture(url, third.Callback(), true, false);
    Settle(*run);
    EXPECT_EQ(third.calls, 1);
    EXPECT_EQ(Requests("img/"), 2);
}

TEST_F(ImageLoderTest, ADiskCopyServesTheNextRunUnderItsFileAddress) {
    const std::string url = server.BaseUrl() + "avatars/p1.JPG?token=abc";
    // The digest covers the full address with its query, and the extension is the path's ".JPG" in
    // lower case.
    const std::string name = TiravoFramework::Utility::Ecryption::MD5HashString(url) + ".jpg";
    const std::string path = data.path() + "/Caches/Image/" + name;
    {
        // The scope ends this engine, so the next one cannot answer from memory.
        auto run = Run();
        Serve("avatars/p1.JPG", Picture(scratch, 16, 16, true), "image/jpeg");
        Delivery fetched;
        HttpManager::Instance().GetImageLoder().GetTexture(url, fetched.Callback(), true, true);
        Settle(*run);
        ASSERT_EQ(fetched.calls, 1);
        EXPECT_EQ(fetched.key, url);
    }
    // Named by the digest and the path's own extension; the query stays out; nothing else left.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(data.path() + "/Caches/Image")) files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{name});
    EXPECT_TRUE(ReadAll(path).starts_with("\xFF\xD8"));  // JPEG bytes

    auto run = Run();
    Delivery cached;
    ImageLoder& loader = HttpManager::Instance().GetImageLoder();
    loader.GetTexture(url, cached.Callback(), true, true);
    Settle(*run);
    ASSERT_EQ(cached.calls, 1);
    // The file address as key shows that the disk copy was used; the request count below confirms
    // that nothing was fetched again.
    EXPECT_EQ(cached.key, "file://" + path);
    EXPECT_EQ(cached.texture->Width(), 16);
    const engine::Color32 c = cached.texture->GetPixel(8, 8);
    // JPEG is lossy, so the colour is compared with a tolerance.
    EXPECT_NEAR(c.r, 200, 6);
    EXPECT_NEAR(c.g, 40, 6);
    EXPECT_EQ(Requests("avatars/"), 1);
    files.clear();  // reading the copy writes no second one
    for (const auto& entry : fs::directory_iterator(data.path() + "/Caches/Image")) files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{name});

    Delivery again;
    loader.GetTexture(url, again.Callback(), true, true);
    EXPECT_EQ(again.calls, 1);  // the file address's memory entry, at once
    EXPECT_EQ(again.key, "file://" + path);
    // The picture is held once, under its file address, and not a second time under the web
    // address.
    EXPECT_EQ(loader.MemoryCache().size(), 1u);

    // A ".jpeg" copy holds JPEG bytes too; a name of another kind is stored as PNG.
    Serve("avatars/p2.jpeg", Picture(scratch, 4, 4, true), "image/jpeg");
    Serve("avatars/p3.webp", Picture(scratch, 4, 4, false));
    for (const char* name : {"avatars/p2.jpeg", "avatars/p3.webp"}) {
        Delivery d;
        // Memory caching is off here, so the copies on disk are what is checked.
        loader.GetTexture(server.BaseUrl() + name, d.Callback(), false, true);
        Settle(*run);
        EXPECT_EQ(d.calls, 1);
    }
    const std::string folder = data.path() + "/Caches/Image/";
    using TiravoFramework::Utility;
    EXPECT_TRUE(ReadAll(folder + Utility::Ecryption::MD5HashString(server.BaseUrl() + "avatars/p2.jpeg") + ".jpeg").starts_with("\xFF\xD8"));
    EXPECT_TRUE(ReadAll(folder + Utility::Ecryption::MD5HashString(server.BaseUrl() + "avatars/p3.webp") + ".png").starts_with("\x89PNG"));
}

TEST_F(ImageLoderTest, RefusedAddressesAndRepliesCallNobody) {
    auto run = Run();
    engine::LogCapture log;
    std::string huge = Picture(scratch, 4, 4, false);
    // One byte over the limit. The zeros follow a complete picture, so size is the reason for the
    // refusal.
    huge.resize(ImageLoder::kMaxReplyBytes + 1, '\0');
    Serve("img/huge.png", huge);
    // A PNG header that claims 5000 x 4 pixels.
    std::string wide = Picture(scratch, 4, 4, false);
    // Bytes 16 to 19 of a PNG hold the width, high byte first: 0x1388 is 19 * 256 + 136 = 5000.
    wide[16] = 0, wide[17] = 0, wide[18] = 0x13, wide[19] = static_cast<char>(0x88);
    Serve("img/wide.png", wide);
    Serve("img/text.png", "GIF89a not a picture we decode");

    const fs::path secret = scratch.File("secret.png");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is requested. It is a valid picture, which leaves the address scheme as the reason to refuse
    // it.
    std::ofstream(secret, std::ios::binary) << Picture(scratch, 4, 4, false);
    struct Case {
        std::string url;
        std::string logged;
    };
    const Case cases[] = {
        {"file://" + secret.string(), "only http and https are fetched"},
        {server.BaseUrl() + "img/huge.png", "reply larger than 16777216 bytes"},  // the client stops it
        {server.BaseUrl() + "img/wide.png", "5000 x 4 is larger than 4096 x 4096"},
        {server.BaseUrl() + "img/text.png", "not a PNG or JPEG picture"},
        {server.BaseUrl() + "img/missing.png", "doload image fail url:" + server.BaseUrl() + "img/missing.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        log.Clear();
        Delivery d;
        // Both caches are asked for, so a refused picture that was kept anyway would show in one
        // of the checks after the loop.
        HttpManager::Instance().GetImageLoder().GetTexture(c.url, d.Callback(), true, true);
        Settle(*run);
        EXPECT_EQ(d.calls, 0);
        EXPECT_TRUE(log.Contains(c.logged));
        // Besides its specific reason, each refusal logs the common failure line.
        EXPECT_TRUE(log.Contains("doload image fail url:"));
    }
    EXPECT_TRUE(HttpManager::Instance().GetImageLoder().MemoryCache().empty());
    // The folder may be absent or empty; either one means that nothing was stored.
    EXPECT_FALSE(fs::exists(data.path() + "/Caches/Image") && !fs::is_empty(data.path() + "/Caches/Image"));
}

TEST_F(ImageLoderTest, TheMemoryCacheDropsItsOldestOnceFullAndSkipsThatTexture) {
    auto run = Run();
    Serve("img/n.png", Picture(scratch, 2, 2, false));
    ImageLoder& loader = HttpManager::Instance().GetImageLoder();
    // The number in the query makes each address a separate cache entry, although the server
    // returns the same picture.
    auto url = [&](int n) { return server.BaseUrl() + "img/n.png?n=" + std::to_string(n); };
    for (int n = 0; n < 53; ++n) {
        Delivery d;
        loader.GetTexture(url(n), d.Callback(), true, false);
        Settle(*run);
        ASSERT_EQ(d.calls, 1);
        const auto& cache = loader.MemoryCache();
        // Entries 0 to 50 are held, which is the fullest the cache gets.
        if (n == 50) EXPECT_EQ(cache.size(), 51u);
        if (n == 51) {  // the oldest made room; the 52nd is not kept
            // Request 51 removes entry 0 and is not added itself, so 1 to 50 remain; its callback
            // still ran, as checked above.
            EXPECT_EQ(cache.size(), 50u);
            EXPECT_EQ(cache.front().url, url(1));
            EXPECT_NE(cache.back().url, url(51));
        }
        // There is room again after the removal, so this texture is added at the end.
        if (n == 52) EXPECT_EQ(cache.back().url, url(52));
    }
}

TEST(ImageLoderNameTest, TheCacheExtensionComesFromThePathsLastSegment) {
    // The query and fragment are cut off first, then the last path segment is examined. A dot in a
    // directory or in the host does not count, a trailing slash leaves an empty segment, and a
    // missing or different extension falls back to ".png".
    const std::pair<const char*, const char*> cases[] = {
        {"https://cdn.example/a/b.JPG", ".jpg"},
        {"https://cdn.example/a/b.jpeg?x=1.png", ".jpeg"},
        {"https://cdn.example/b.Png#c.jpg", ".png"},
        {"https://cdn.example/b.gif", ".png"},
        {"https://cdn.example/dir.jpg/file", ".png"},
        {"https://cdn.example.jpg", ".png"},
        {"https://cdn.example/avatar?id=7.jpg", ".png"},
        {"https://cdn.example/x.jpg/", ".png"},
    };
    for (const auto& [url, ext] : cases) EXPECT_EQ(ImageLoder::CacheExtension(url), ext) << url;
}

}  // namespace
