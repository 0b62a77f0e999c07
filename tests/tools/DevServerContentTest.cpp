// The development server's content folder (--content): files at their paths, catalogues made on
// the spot, and a dropped reply that breaks off half way.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/DevServer.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using engine::HttpMethod;
using Json = nlohmann::ordered_json;

// Creates missing parent folders first; binary mode keeps the byte counts exact, which the
// catalogue sizes depend on.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The folder is declared before the server, so the server process ends before its files are
// removed.
TEST(DevServerContent, ServesTheFolderWithItsCatalogueAndDropsHalfWay) {
    testing_support::TempDir content;
    const fs::path dir = content.path();
    WriteFile(dir / "Remote/Items/A.json", "0123456789");
    WriteFile(dir / "Remote/cardUIs/a.png", "png");
    WriteFile(dir / "Remote/dependencies.json", R"({"Items/A.json": ["cardUIs/a.png"]})");
    test::DevServer server(dir.string());

    auto file = server.Call(HttpMethod::Get, "Remote/Items/A.json");
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.body, "0123456789");
    auto catalog = server.Call(HttpMethod::Get, "Remote/catalog.json");
    ASSERT_EQ(catalog.status, 200);
    // The sizes are the byte counts written above, 10 and 3. An entry without dependencies has no
    // such member, and dependencies.json itself is not listed. Json keeps member order, and the
    // comparison includes it.
    EXPECT_EQ(Json::parse(catalog.body),
              Json::parse(R"({"entries": {"Items/A.json": {"size": 10, "dependencies": ["cardUIs/a.png"]}, "cardUIs/a.png": {"size": 3}}})"));
    EXPECT_EQ(server.Call(HttpMethod::Get, "Remote/Items").status, 404);

    server.SetFault({{"mode", "drop"}, {"path", "Remote/Items/"}});
    // The body has 10 bytes and the drop comes half way, so the first five arrive together with a
    // transport failure.
    auto dropped = server.Call(HttpMethod::Get, "Remote/Items/A.json");
    EXPECT_TRUE(dropped.transportFailed);
    EXPECT_EQ(dropped.body, "01234");
}

}  // namespace
