// The development server answers the maker's protocol as the game's SDK sends it, and keeps what
// it receives.
#include <gtest/gtest.h>

#include "tests/tools/ProtocolClient.h"
#include "tools/devserver/Base64.h"

namespace {

using namespace devtest;
using engine::HttpMethod;

// Both paths lack a leading slash because BaseUrl() already ends with one.
const std::string kLogin = "mini/login/login?dataVersion=0&gameVersion=1&newArchiveVersion=1";
const std::string kDownload = "mini/archives/getArchivesCategory?gameVersion=1";

// The order t, k, v matters: Json keeps insertion order, so it shows in the dumped text and in
// comparisons.
Json Entry(int type, const std::string& key, const Json& value) { return Json{{"t", type}, {"k", key}, {"v", value}}; }

// An upload body as the archive store builds it: inner entries are JSON texts inside the object.
Json Upload(const std::string& version, const std::vector<Json>& entries) {
    Json content = Json::object();
    // dump() turns the entry into a string value, so Entry(1, "Glimmerfold_a", 1) is stored under
    // "Glimmerfold_a" as the text {"t":1,"k":"Glimmerfold_a","v":1}. When a key occurs twice in
    // `entries`, the later one wins.
    for (auto& e : entries) content[e["k"].get<std::string>()] = e.dump();
    return Json{{"archivesVersion", version}, {"gameVersion", "1"}, {"archivesContent", devserver::Base64Encode(content.dump())}};
}

// Each test gets a new server process, so upload counts, events and rankings start from nothing.
class DevServerProtocol : public ::testing::Test {
protected:
    test::DevServer server;
};

TEST_F(DevServerProtocol, LoginServesTheDefaultOnlineDataOrWhatATestSets) {
    Json reply = Envelope(Get(server, kLogin));
    EXPECT_EQ(reply["code"], 200);
    EXPECT_EQ(reply["msg"], "success");
    const Json& data = reply["data"];
    // Checks the position too: archivesVersion must be the first member of the login data.
    EXPECT_EQ(data.begin().key(), "archivesVersion");
    EXPECT_EQ(data["archivesVersion"], 0);
    EXPECT_EQ(data["gameConfig"]["trackNum"], "100");
    EXPECT_EQ(data["gameConfig"]["isGameData"], "1");
    EXPECT_EQ(data["gameConfig"]["tiravo_reportFlag"], 1);
    EXPECT_EQ(data["gameConfig"]["ad_interval"]["rates"].size(), 2u);
    EXPECT_TRUE(data["adConfig"]["bid"].is_array());

    // A patch merges into nested objects: isGameData changes, while its neighbour trackNum keeps
    // its value.
    server.PatchLogin({{"gameConfig", {{"isGameData", "0"}}}});
    Json patched = Envelope(Get(server, kLogin))["data"];
    EXPECT_EQ(patched["gameConfig"]["isGameData"], "0");
    EXPECT_EQ(patched["gameConfig"]["trackNum"], "100");

    // SetLogin replaces the data as a whole, so the reply holds this one member and no gameConfig.
    server.SetLogin({{"archivesVersion", 3}});
    EXPECT_EQ(Envelope(Get(server, kLogin)), (Json{{"code", 200}, {"msg", "success"}, {"data", {{"archivesVersion", 3}}}}));

    // Without a version of its own the login data reports the stored archive's.
    server.Post("login/default");
    // The version is uploaded as the text "5" and comes back in the login data as the number 5.
    ASSERT_EQ(Envelope(Post(server, "mini/archives/saveArchives", Upload("5", {Entry(1, "Glimmerfold_a", 1)})))["code"], 200);
    EXPECT_EQ(Envelope(Get(server, kLogin))["data"]["archivesVersion"], 5);
}

TEST_F(DevServerProtocol, TimeFollowsTheClockATestSets) {
    server.SetClock(1767225600123);
    EXPECT_EQ(Envelope(Get(server, "tool/time")), (Json{{"code", 200}, {"msg", "success"}, {"data", 1767225600123}}));
    // Zero is a valid time to set and must not be taken for "no clock set".
    server.SetClock(0);
    EXPECT_EQ(Envelope(Get(server, "tool/time"))["data"], 0);

    // A running clock starts at the given time and moves on, so only the lower bound can be
    // checked.
    server.Put("clock", {{"ms", 1000}, {"running", true}});
    EXPECT_GE(Envelope(Get(server, "tool/time"))["data"].get<std::int64_t>(), 1000);

    server.Put("clock", {{"real", true}});
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The minute of tolerance covers the time between the two clock readings. Millisecond times of
    // this size fit a double exactly.
    EXPECT_NEAR(static_cast<double>(Envelope(Get(server, "tool/time"))["data"].get<std::int64_t>()), static_cast<double>(now), 60'000.0);
}

// The two uploads share the key Glimmerfold_name. Its later value "b" wins, the key sent only in
// the first upload stays, and the version is that of the second upload.
TEST_F(DevServerProtocol, UploadsMergeKeyByKeyAndTheDownloadServesTheWhole) {
    ASSERT_EQ(Envelope(Post(server, "mini/archives/saveArchives",
                            Upload("1", {Entry(1, "Glimmerfold_tq_login_times", 3), Entry(0, "Glimmerfold_name", "a")})))["code"], 200);
    ASSERT_EQ(Envelope(Post(server, "mini/archives/saveArchives",
                            Upload("2", {Entry(0, "Glimmerfold_name", "b"), Entry(2, "Glimmerfold_volume", 0.5)})))["code"], 200);

    Json archive = server.Archive();
    EXPECT_EQ(archive["archivesVersion"], 2);
    EXPECT_EQ(archive["uploads"], 2);
    // The control interface shows entries as objects, whereas the download below carries them as
    // texts. The name keeps its second place after being overwritten, since member order counts in
    // the comparison.
    EXPECT_EQ(archive["entries"], (Json{{"Glimmerfold_tq_login_times", Entry(1, "Glimmerfold_tq_login_times", 3)},
                                        {"Glimmerfold_name", Entry(0, "Glimmerfold_name", "b")},
                                        {"Glimmerfold_volume", Entry(2, "Glimmerfold_volume", 0.5)}}));

    Json reply = Envelope(Get(server, kDownload));
    ASSERT_EQ(reply["code"], 200);
    EXPECT_EQ(reply["data"]["archivesVersion"], 2);
    std::optional<std::string> decoded = devserver::Base64Decode(reply["data"]["archivesContent"].get<std::string>());
    // Guards the dereference on the next line: an empty optional must end the test here.
    ASSERT_TRUE(decoded);
    Json content = Json::parse(*decoded);
    ASSERT_TRUE(content["Glimmerfold_name"].is_string()) << "entries travel as JSON texts";
    // A second parse is needed, because the outer content yields the entry as a string.
    EXPECT_EQ(Json::parse(content["Glimmerfold_name"].get<std::string>()), Entry(0, "Glimmerfold_name", "b"));
    EXPECT_EQ(content.size(), 3u);
}

TEST_F(DevServerProtocol, UnreadableUploadsAreRefusedAndKeepNothing) {
    Json good = Upload("1", {Entry(1, "Glimmerfold_a", 1)});
    // Copies the valid upload and replaces one member, so each body built this way is wrong in a
    // single respect.
    auto with = [&](const std::string& member, const Json& value) {
        Json body = good;
        body[member] = value;
        return body.dump();
    };
    // The cases go inwards layer by layer: the body, its version, the Base64 text, the decoded
    // content, which must be an object, and its entries, which must be strings that hold JSON.
    const std::vector<std::string> bodies = {
        "not json",
        "[]",
        with("archivesVersion", "one"),
        with("archivesVersion", nullptr),
        with("archivesContent", "!!!!"),
        with("archivesContent", devserver::Base64Encode("[1,2]")),
        with("archivesContent", devserver::Base64Encode(R"({"Glimmerfold_a":{"t":1}})")),
        with("archivesContent", devserver::Base64Encode(R"({"Glimmerfold_a":"no json"})")),
    };
    for (auto& body : bodies) {
        auto response = Send(server, HttpMethod::Post, "mini/archives/saveArchives", body);
        // The refusal is in the envelope's code; the HTTP status stays 200.
        EXPECT_EQ(response.status, 200) << body;
        EXPECT_EQ(Envelope(response)["code"], 400) << body;
    }
    Json archive = server.Archive();
    // Refused uploads are not counted either, and no entry of theirs is stored.
    EXPECT_EQ(archive["uploads"], 0);
    EXPECT_TRUE(archive["entries"].empty());
}

TEST_F(DevServerProtocol, ATestCanSetTheArchiveOrItsRawContent) {
    // Entries are set as objects, and the download turns them into texts, as for an uploaded
    // archive.
    server.Put("archive", {{"archivesVersion", 7}, {"entries", {{"Glimmerfold_a", Entry(1, "Glimmerfold_a", 7)}}}});
    Json data = Envelope(Get(server, kDownload))["data"];
    EXPECT_EQ(data["archivesVersion"], 7);
    Json content = Json::parse(*devserver::Base64Decode(data["archivesContent"].get<std::string>()));
    EXPECT_EQ(content, (Json{{"Glimmerfold_a", Entry(1, "Glimmerfold_a", 7).dump()}}));

    // Raw content is served unchanged and unchecked, so a test can hand the game an archive that
    // does not decode.
    server.Put("archive", {{"archivesVersion", 8}, {"archivesContent", "%%% not base64"}});
    EXPECT_EQ(Envelope(Get(server, kDownload))["data"]["archivesContent"], "%%% not base64");
}

TEST_F(DevServerProtocol, AnalyticsEventsAreKeptWithTheirHeaders) {
    struct Case {
        std::string path;
        std::string body;
    };
    // The bodies cover a plain object, a nested JSON text, an empty body and a top-level array.
    const std::vector<Case> cases = {
        {"mini/events/levelRecord", R"({"gameVersion":"1","level":"3","model":"main","time":"75","type":"1"})"},
        {"app/events/consumeOutputEvents", R"({"gameVersion":"1","content":"[{\"goods\":\"key\",\"num\":1,\"balance\":4}]"})"},
        {"app/events/customEventsPro", R"({"eventCode":"c","eventName":"n","gameVersion":"1"})"},
        {"mini/events/adRecord", R"({"action":"show","type":"reward","clientTime":"1"})"},
        {"mini/events/shareEvents", ""},
        {"mini/events/saveInviteeData", ""},
        {"app/events/batchOutputConsumeRecord", R"([{"eventName":"e"}])"},
    };
    for (auto& c : cases) {
        auto response = Send(server, HttpMethod::Post, c.path, c.body, {{"Content-Type", "application/json"}, {"device", R"({"pattern":"hard"})"}});
        EXPECT_EQ(Envelope(response), (Json{{"code", 200}, {"msg", "success"}, {"data", nullptr}})) << c.path;
    }
    Json events = server.Events();
    ASSERT_EQ(events.size(), cases.size());
    // Events come back in the order they were sent, so the index pairs each with its case.
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(events[i]["path"], cases[i].path);
        EXPECT_EQ(events[i]["headers"]["device"], R"({"pattern":"hard"})");
        // A body is kept as parsed JSON, an empty one as an empty string. The device header stays
        // a plain string although it contains JSON.
        EXPECT_EQ(events[i]["body"], cases[i].body.empty() ? Json("") : Json::parse(cases[i].body));
    }
    EXPECT_EQ(server.Events("mini/events/levelRecord").size(), 1u);
    EXPECT_EQ(server.Events("mini/events/levelRecord")[0]["body"]["time"], "75");

    // A report the server cannot read is refused and not kept.
    EXPECT_EQ(Envelope(Send(server, HttpMethod::Post, "mini/events/levelRecord", "level=3"))["code"], 400);
    // "{}" is valid JSON, but the batch path takes an array, so it is refused like the unreadable
    // text above.
    EXPECT_EQ(Envelope(Send(server, HttpMethod::Post, "app/events/batchOutputConsumeRecord", "{}"))["code"], 400);
    EXPECT_EQ(server.Events().size(), cases.size());
}

TEST_F(DevServerProtocol, RankingsCarryThePlayerAndKeepSavedScores) {
    // The id contains & and = on purpose: without UrlEncode the query would split after "me" and
    // name another player.
    const std::string openId = "me&you=1";
    const std::string query = "mini/archives/getRankArchive?openId=" + engine::UrlEncode(openId) + "&paramId=36";
    Json data = Envelope(Get(server, query))["data"];
    // With nothing set, the list has ten default rows, and the player, who has no saved score,
    // gets value "0" and rank 0.
    ASSERT_EQ(data["rankList"].size(), 10u);
    EXPECT_EQ(data["rankList"][0]["value"], "100");
    EXPECT_EQ(data["rankList"][9]["rank"], 10);
    EXPECT_EQ(data["userInfo"]["openId"], openId);
    EXPECT_EQ(data["userInfo"]["value"], "0");
    EXPECT_EQ(data["userInfo"]["rank"], 0);

    // rankContents is the Base64 text of an object from paramId to score. The 55 saved under "36"
    // is therefore what the query with paramId=36 returns, as the text "55".
    Json save = {{"rankContents", devserver::Base64Encode(R"({"36":55})")}, {"userName", "Me"}, {"avatar", ""}, {"city", "Here"}};
    // Saving takes the player from the openid header, while reading takes it from the openId query
    // parameter.
    EXPECT_EQ(Envelope(Post(server, "mini/archives/saveRankArchive", save, {{"openid", openId}}))["code"], 200);
    EXPECT_EQ(Envelope(Get(server, query))["data"]["userInfo"]["value"], "55");
    Json rank = server.Get("rank");
    ASSERT_EQ(rank["saves"].size(), 1u);
    EXPECT_EQ(rank["saves"][0]["openid"], openId);
    EXPECT_EQ(rank["saves"][0]["contents"], (Json{{"36", 55}}));
    EXPECT_EQ(rank["saves"][0]["city"], "Here");

    // The replaced list contains the player's own row, and userInfo then takes its rank 1 from
    // there.
    server.Put("rank/36", {{"rankList", Json::array({{{"value", "9"}, {"openId", openId}, {"userName", "Me"}, {"avatar", ""}, {"extendField", ""}, {"rank", 1}}})}});
    data = Envelope(Get(server, query))["data"];
    EXPECT_EQ(data["rankList"].size(), 1u);
    EXPECT_EQ(data["userInfo"]["rank"], 1);

    // This query lacks paramId; the upload after it has characters outside the Base64 alphabet.
    // Both are refused through the envelope.
    EXPECT_EQ(Envelope(Get(server, "mini/archives/getRankArchive?openId=x"))["code"], 400);
    EXPECT_EQ(Envelope(Post(server, "mini/archives/saveRankArchive", {{"rankContents", "@@"}}))["code"], 400);
}

TEST_F(DevServerProtocol, RealNameCheckPassesWellFormedIdentities) {
    struct Case {
        std::string name;
        std::string id;
        bool passes;
    };
    // An id passes with 18 characters, here ending in X, or with 15 digits. The third case has 17
    // and fails, and the last fails for its empty name despite a valid id.
    const std::vector<Case> cases = {
        {"\xe5\xbc\xa0\xe4\xb8\x89", "11010519491231002X", true},
        {"\xe5\xbc\xa0\xe4\xb8\x89", "110105194912310", true},
        {"\xe5\xbc\xa0\xe4\xb8\x89", "11010519491231002", false},
        {"", "11010519491231002X", false},
    };
    for (auto& c : cases) {
        Json reply = Envelope(Post(server, "app/antiAddiction/authenticationCheck", {{"idNum", c.id}, {"realName", c.name}, {"uuid", "u"}}));
        EXPECT_EQ(reply["code"], c.passes ? 200 : 400) << c.id;
        // A failed check carries no data object, so a caller must look at the code first.
        EXPECT_EQ(reply["data"].is_object(), c.passes) << c.id;
        if (!c.passes) {
            EXPECT_EQ(reply["msg"], "identity check failed");
        }
    }
    // Failed checks are counted as well, hence all four.
    EXPECT_EQ(server.Get("realname")["checks"], 4);
}

TEST_F(DevServerProtocol, DataFilesUnknownPathsAndWrongMethods) {
    const std::string privacy = "comm/company/Dev/app/src/main/assets/privacypolicy.txt";
    // Uses Send because the file's text must go out as it is; server.Put takes a Json body.
    auto put = Send(server, HttpMethod::Put, "__dev/files/" + privacy, "Privacy policy\n", {{"Content-Type", "text/plain"}});
    ASSERT_EQ(put.status, 200);
    auto file = Get(server, privacy);
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.body, "Privacy policy\n");
    // The file is listed under the path it is served at, without the __dev/files/ prefix.
    EXPECT_EQ(server.Get("files"), Json::array({privacy}));

    auto missing = Get(server, "zorv/android2/Configs/levelTime.csv");
    // Unlike a refused upload, an unknown path sets the HTTP status as well as the envelope's
    // code.
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(Envelope(missing)["code"], 404);
    // The path exists but is meant for POST, so a GET gives 405 and not 404.
    auto wrongMethod = Get(server, "mini/events/levelRecord");
    EXPECT_EQ(wrongMethod.status, 405);
    EXPECT_EQ(Envelope(wrongMethod)["code"], 405);
}

}  // namespace
