// The HTTP layer against the development server on loopback: tries, time-outs, one callback per
// request, error bodies, request bodies and headers, and the log lines.
#include "foundation/framework/HttpManager.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "foundation/framework/FrameworkConfig.h"
#include "support/DevServer.h"
#include "support/TestEngine.h"

namespace {

using TiravoFramework::FrameworkConfig;
using TiravoFramework::HttpManager;
using Json = nlohmann::ordered_json;

// Steps simulated frames while a loopback server answers in real time. The fixture points the
// framework at that server, and each request reports into an Outcome that counts its callbacks. A
// test usually sets a server fault, sends requests, pumps frames until the outcomes are done, then
// compares the callbacks with the server's request log and the captured log lines. Durations are
// read from the steady clock here, because simulated time says nothing about how long the network
// took. The masking tests at the end call static functions and need no server.
double RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What one request reported.
struct Outcome {
    // Counted separately so that a missing, doubled or wrong callback shows up; tests expect the
    // two to add up to 1.
    int successes = 0;
    int failures = 0;
    std::string body;
    // The callback holds a pointer to this Outcome, so the object must stay at its address until
    // the request has reported.
    HttpManager::Callback Success() {
        return [this](const std::string& b) {
            ++successes;
            body = b;
        };
    }
    HttpManager::Callback Fail() {
        return [this](const std::string& b) {
            ++failures;
            body = b;
        };
    }
    // True from the first callback on, so a test that wants exactly one callback has to run more
    // frames before it counts.
    bool Done() const { return successes + failures > 0; }
};

class HttpManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The configuration is static and outlives the fixture, so the old values are kept for
        // TearDown.
        savedBase_ = FrameworkConfig::BaseUrl;
        savedTimeout_ = FrameworkConfig::HttpTimeout;
        FrameworkConfig::BaseUrl = server.BaseUrl();
    }
    void TearDown() override {
        FrameworkConfig::BaseUrl = savedBase_;
        // Without this the one-second time-out set by one test would carry over to the tests after
        // it.
        FrameworkConfig::HttpTimeout = savedTimeout_;
    }

    // Frames (on the simulated clock) until the condition holds or `seconds` of real time passed;
    // the network runs on real time.
    bool Pump(const std::function<bool()>& done, double seconds = 15) { return app.StepUntil(done, seconds); }
    // A few more frames, for callbacks that must not come.
    void Settle() {
        // The sleep gives the network at least 40 ms of real time over the 20 frames, which
        // simulated frames alone would not.
        for (int i = 0; i < 20; ++i) {
            app.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::vector<std::string> LogLines(std::string_view fragment) {
        std::vector<std::string> out;
        for (const auto& line : app.log().Texts())
            if (line.find(fragment) != std::string::npos) out.push_back(line);
        return out;
    }

    // Declared before the engine, so it is destroyed after it and still answers while the engine
    // shuts down.
    test::DevServer server;
    testing_support::TestEngine app;
    // Fetched after the engine member has been constructed, since members are initialised in the
    // order they are declared.
    HttpManager& http = HttpManager::Instance();

private:
    std::string savedBase_;
    int savedTimeout_ = 5;
};

TEST_F(HttpManagerTest, TriesCountTheFirstOneAndOnlyTheLastTryReports) {
    struct Case {
        const char* name;
        // Passed to Get1 as the number of tries, the first one included.
        int loop;
        long faultEvery;  // 0: no fault; 1: every try fails; 2: every second request fails
        bool prime;       // one request first, so that with every 2 the first try fails and the next succeeds
        int tries;
        bool succeeds;
        // The number expected at the end of the "done" log line of each try, in order.
        std::vector<std::string> loopsLeft;
    };
    // The count is lowered before a try is logged: 3 failing tries log 2, 1, 0. Zero therefore
    // logs -1 and stops after its single try.
    const std::vector<Case> cases = {
        {"one try failing", 1, 1, false, 1, false, {"0"}},
        {"three tries failing", 3, 1, false, 3, false, {"2", "1", "0"}},
        {"failure then success", 3, 2, true, 2, true, {"2", "1"}},
        {"zero means one try", 0, 1, false, 1, false, {"-1"}},
        {"success at once", 3, 0, false, 1, true, {"2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty request log and no fault from the case before.
        server.Reset();
        if (c.faultEvery > 0)
            server.SetFault(Json{{"mode", "status"}, {"status", 503}, {"msg", "try again"}, {"every", c.faultEvery}, {"path", "tool/time"}});
        // This is request 1 and passes; with a fault on every second request, the first try is
        // request 2 and fails, and the retry is request 3 and succeeds.
        if (c.prime) server.Call(engine::HttpMethod::Get, "tool/time");
        // Drops the lines of the previous case, since the checks below count them.
        app.log().Clear();
        Outcome outcome;
        http.Get1("tool/time", outcome.Success(), outcome.Fail(), std::nullopt, c.loop, 0);
        ASSERT_TRUE(Pump([&] { return outcome.Done(); }));
        // The outcome is done at the first callback; these extra frames would let a second one
        // arrive and be counted.
        Settle();

        EXPECT_EQ(outcome.successes + outcome.failures, 1);
        EXPECT_EQ(outcome.successes == 1, c.succeeds);
        // The server logged the priming request too, so it is added to the expected tries.
        EXPECT_EQ(server.Log("tool/time").size(), static_cast<size_t>(c.tries + (c.prime ? 1 : 0)));
        const auto done = LogLines("TQFM.HttpManager.Get.done = " + server.BaseUrl() + "tool/time result:");
        // Each try writes a "done" line although just the last one reports. The assertion also
        // keeps the index into loopsLeft within range.
        ASSERT_EQ(done.size(), c.loopsLeft.size());
        // The suffix includes the text before the number, so an expected 1 cannot match a logged
        // -1 or 11.
        for (size_t i = 0; i < done.size(); ++i) EXPECT_TRUE(done[i].ends_with(" loop = " + c.loopsLeft[i])) << done[i];
        if (c.succeeds) {
            EXPECT_EQ(Json::parse(outcome.body)["code"], 200);
        } else {
            // The error reply's own body, not an empty text.
            EXPECT_EQ(Json::parse(outcome.body)["msg"], "try again");
        }
    }
}

TEST_F(HttpManagerTest, EachTryHasItsOwnTimeOutAndZeroMeansTheConfiguredOne) {
    // The delay is longer than the one-second time-out below but shorter than the ten seconds used
    // later.
    server.SetFault(Json{{"mode", "slow"}, {"delay", 3}, {"path", "tool/time"}});
    FrameworkConfig::HttpTimeout = 1;

    Outcome late;
    const double start = RealSeconds();
    // The final arguments are two tries and a time-out of 0, which selects HttpTimeout.
    http.Get1("tool/time", late.Success(), late.Fail(), std::nullopt, 2, 0);
    ASSERT_TRUE(Pump([&] { return late.Done(); }));
    const double spent = RealSeconds() - start;
    EXPECT_EQ(late.failures, 1);
    EXPECT_EQ(late.body, "");  // no answer arrived
    EXPECT_EQ(server.Log("tool/time").size(), 2u);
    // Two tries of one second each, none waiting the three seconds of the reply.
    EXPECT_GE(spent, 1.9);
    // Waiting out both delayed replies would take about 6 seconds, which this bound rules out.
    EXPECT_LT(spent, 4.5);

    // A time-out given by the caller is used as it is.
    Outcome patient;
    // The configured time-out is still 1, so success after a 3 second delay shows that the
    // caller's 10 was used.
    http.Get1("tool/time", patient.Success(), patient.Fail(), std::nullopt, 1, 10);
    ASSERT_TRUE(Pump([&] { return patient.Done(); }));
    EXPECT_EQ(patient.successes, 1);
}

TEST_F(HttpManagerTest, EveryRequestGetsExactlyOneCallbackWhateverTheOutcome) {
    // The path limits the fault to the archive request; the other requests to this server are
    // answered normally.
    server.SetFault(Json{{"mode", "status"}, {"status", 500}, {"path", "mini/archives"}});
    // Sized once before any callback is made: growing the vector would move the outcomes that the
    // callbacks point to.
    std::vector<Outcome> outcomes(5);
    http.Get1("tool/time", outcomes[0].Success(), outcomes[0].Fail());
    http.Get1("mini/archives/getArchivesCategory", outcomes[1].Success(), outcomes[1].Fail(), std::nullopt, 2);
    http.Post1("mini/events/levelRecord", HttpManager::Dictionary{{"level", "3"}}, outcomes[2].Success(), outcomes[2].Fail());
    // Get takes a whole address, while Get1 puts BaseUrl in front of a path. The refused
    // connection is tried three times and must still report once.
    http.Get("http://127.0.0.1:1/nothing-listens", outcomes[3].Success(), outcomes[3].Fail(), std::nullopt, 3);
    http.Get1("no/such/path", outcomes[4].Success(), outcomes[4].Fail());
    // The requests run at the same time and may finish in any order, so the wait is for the whole
    // set.
    ASSERT_TRUE(Pump([&] {
        for (auto& o : outcomes)
            if (!o.Done()) return false;
        return true;
    }));
    Settle();
    // In the order of the requests: plain GET, faulted GET, POST, refused connection, unknown
    // path.
    const std::vector<bool> succeeded = {true, false, true, false, false};
    for (size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outcomes[i].successes + outcomes[i].failures, 1);
        EXPECT_EQ(outcomes[i].successes == 1, succeeded[i]);
    }
    EXPECT_EQ(outcomes[3].body, "");  // connection refused: no body
    EXPECT_EQ(Json::parse(outcomes[4].body)["code"], 404);
    // A reply that arrives with a status below 400 is a success here, whatever its envelope says.
    server.SetFault(Json{{"mode", "code"}, {"code", 500}});
    Outcome envelope;
    http.Get1("tool/time", envelope.Success(), envelope.Fail());
    ASSERT_TRUE(Pump([&] { return envelope.Done(); }));
    EXPECT_EQ(envelope.successes, 1);
    EXPECT_EQ(Json::parse(envelope.body)["code"], 500);
}

TEST_F(HttpManagerTest, PostBodiesAndHeadersReachTheServerAndRetriesRepeatThem) {
    Outcome absent, pair;
    // A POST without a dictionary is still sent, with an empty body.
    http.Post1("mini/events/levelRecord", std::nullopt, absent.Success(), absent.Fail());
    http.Post1("mini/events/adRecord", HttpManager::Dictionary{{"a", "1"}}, pair.Success(), pair.Fail(),
               HttpManager::Dictionary{{"Content-Type", "application/json"}, {"channel", "desktop"}});
    ASSERT_TRUE(Pump([&] { return absent.Done() && pair.Done(); }));
    EXPECT_EQ(server.Log("mini/events/levelRecord")[0]["body"], "");
    const Json sent = server.Log("mini/events/adRecord")[0];
    EXPECT_EQ(sent["method"], "POST");
    // The dictionary is sent as compact JSON, with its values as strings.
    EXPECT_EQ(sent["body"], "{\"a\":\"1\"}");
    EXPECT_EQ(sent["headers"]["channel"], "desktop");
    EXPECT_EQ(sent["headers"]["Content-Type"], "application/json");

    // A failing text POST with a try left goes again with the same body and headers.
    server.SetFault(Json{{"mode", "status"}, {"status", 502}, {"path", "app/events"}});
    Outcome retried;
    // Post3 takes the body as finished text, so the nested array must arrive exactly as written
    // here.
    http.Post3("app/events/customEventsPro", "{\"x\":[1,2]}", retried.Success(), retried.Fail(),
               HttpManager::Dictionary{{"Content-Type", "application/json"}, {"device", "{\"pattern\":\"hard\"}"}}, 2);
    ASSERT_TRUE(Pump([&] { return retried.Done(); }));
    EXPECT_EQ(retried.failures, 1);
    const Json tries = server.Log("app/events/customEventsPro");
    // Two entries prove that the retry went out; the loop then checks that neither the body nor
    // the headers were lost on the way.
    ASSERT_EQ(tries.size(), 2u);
    for (const Json& t : tries) {
        EXPECT_EQ(t["body"], "{\"x\":[1,2]}");
        EXPECT_EQ(t["headers"]["device"], "{\"pattern\":\"hard\"}");
    }
    // One line for each of the first two POSTs and two for the retried one.
    EXPECT_EQ(LogLines("TQFM.HttpManager.Post.done = ").size(), 4u);
}

TEST_F(HttpManagerTest, PutSendsOnlyItsContentTypeAndFormPostsTryOnce) {
    server.SetFault(Json{{"mode", "status"}, {"status", 500}, {"path", "app/antiAddiction"}});
    Outcome put, form;
    // One try with the configured time-out; the call is given neither a body nor headers.
    http.Put1("mini/archives/saveArchives", put.Success(), put.Fail(), 1, 0);
    // The second field holds a space and an ampersand to exercise the form encoding.
    http.Post2("app/antiAddiction/authenticationCheck", HttpManager::WebForm{{"a", "1"}, {"b", "x y&z"}}, form.Success(),
               form.Fail(), HttpManager::Dictionary{{"channel", "desktop"}});
    ASSERT_TRUE(Pump([&] { return put.Done() && form.Done(); }));

    const Json putSent = server.Log("mini/archives/saveArchives")[0];
    EXPECT_EQ(putSent["method"], "PUT");
    EXPECT_EQ(putSent["body"], "");
    EXPECT_EQ(putSent["headers"]["Content-Type"], "text/json;charset=utf-8");
    EXPECT_EQ(put.failures, 1);  // the server takes no PUT there; its 405 body comes back
    EXPECT_EQ(Json::parse(put.body)["code"], 405);

    // A failing web-form POST is not tried again.
    EXPECT_EQ(form.failures, 1);
    const Json formSent = server.Log("app/antiAddiction/authenticationCheck");
    // A single entry, although the server failed the request with status 500.
    ASSERT_EQ(formSent.size(), 1u);
    // The ampersand inside the value becomes %26, so it cannot be read as a field separator; the
    // space becomes %20.
    EXPECT_EQ(formSent[0]["body"], "a=1&b=x%20y%26z");
    EXPECT_EQ(formSent[0]["headers"]["Content-Type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(formSent[0]["headers"]["channel"], "desktop");
}

TEST_F(HttpManagerTest, LogLinesMaskHeaderValuesAndIdentifiers) {
    Outcome outcome;
    // The identifier is placed both in the query and in a header, because the log treats the two
    // differently.
    http.Get1("mini/archives/getRankArchive?openId=tR5mQ8vK2nW7xL4pZ9bH3jC6dG1s&paramId=36", outcome.Success(), outcome.Fail(),
              HttpManager::Dictionary{{"openid", "tR5mQ8vK2nW7xL4pZ9bH3jC6dG1s"}, {"platform", "2"}});
    ASSERT_TRUE(Pump([&] { return outcome.Done(); }));
    // In the address the identifier keeps its first four characters, and paramId stays readable.
    const std::string url = server.BaseUrl() + "mini/archives/getRankArchive?openId=tR5m***&paramId=36";
    // Header names are kept but their values are replaced whole, even the harmless-looking "2".
    EXPECT_EQ(LogLines("HttpManager.Get.url = "),
              std::vector<std::string>{"TQFM.HttpManager.Get.url = " + url + " header:{\"openid\":\"***\",\"platform\":\"***\"}"});
    const auto done = LogLines("HttpManager.Get.done = ");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].starts_with("TQFM.HttpManager.Get.done = " + url + " result:{")) << done[0];
    // The rank reply names the player again; the log does not.
    EXPECT_FALSE(app.log().Contains("tR5mQ8vK2nW7xL4pZ9bH3jC6dG1s"));
    // Without a header there is no header line.
    app.log().Clear();
    Outcome bare;
    http.Get1("tool/time", bare.Success(), bare.Fail());
    ASSERT_TRUE(Pump([&] { return bare.Done(); }));
    EXPECT_TRUE(LogLines("HttpManager.Get.url = ").empty());
}

TEST(HttpManagerMask, LoggedBodiesAreMaskedThenCut) {
    // Long enough to be cut, with the identifier at the front so that its masked form is still in
    // the part that is kept.
    const std::string body = R"({"openid":"abcdefghijklmnopqrst","data":")" + std::string(5000, 'x') + R"("})";
    const std::string logged = HttpManager::LogBody(body);
    EXPECT_TRUE(logged.starts_with(R"({"openid":"abcd***","data":"xxx)")) << logged.substr(0, 40);
    // The count is that of the masked body: 20 identifier characters become 4 plus three
    // asterisks, so 5043 bytes become 5030.
    EXPECT_TRUE(logged.ends_with("x... (" + std::to_string(body.size() - 16 + 3) + " bytes)")) << logged.substr(1000);
    // The sample suffix matters for its length alone; another four-digit count takes the same
    // room.
    EXPECT_EQ(logged.size(), HttpManager::kLoggedBodyBytes + std::string_view("... (5035 bytes)").size());
    // A body below the limit comes back without a suffix.
    EXPECT_EQ(HttpManager::LogBody("short"), "short");
}

TEST(HttpManagerMask, MasksIdentifierValuesOnly) {
    struct Case {
        std::string in, out;
    };
    // Keys match whatever their case. A long value keeps four characters, a short one becomes
    // asterisks and an empty one stays empty. A value containing an escaped quote is masked up to
    // its real end. Text that merely mentions a key, or a string that is never closed, is left
    // alone. In nested JSON the escaping around the value must survive unchanged.
    const std::vector<Case> cases = {
        {R"({"openid":"abcdefghijklmnopqrst","level":"3"})", R"({"openid":"abcd***","level":"3"})"},
        {R"({"uuid" : "short"})", R"({"uuid" : "***"})"},
        {R"({"OpenId":"a\"bcdefghijklmnopqrs","x":1})", R"({"OpenId":"***","x":1})"},
        {R"({"realName":"张三","idNum":"110101199003070000","pi":""})", R"({"realName":"***","idNum":"1101***","pi":""})"},
        {"https://host/path?openId=abcdefghijklmnopq&paramId=36#top", "https://host/path?openId=abcd***&paramId=36#top"},
        {"?uuid=&x=1", "?uuid=&x=1"},
        {R"({"opening":"not an id","message":"openid=abc"})", R"({"opening":"not an id","message":"openid=abc"})"},
        {R"({"openid":"unterminated)", R"({"openid":"unterminated)"},
        {"plain text with no identifiers", "plain text with no identifiers"},
        // JSON inside string values (an archive entry holding a blob), once and twice nested
        {R"({"value":"{\"openid\":\"abcdefghijklmnopqrst\",\"n\":1}"})", R"({"value":"{\"openid\":\"abcd***\",\"n\":1}"})"},
        {R"({"v":"{\"blob\":\"{\\\"uuid\\\":\\\"x\\\"}\"}"})", R"({"v":"{\"blob\":\"{\\\"uuid\\\":\\\"***\\\"}\"}"})"},
        {R"({"v":"say \"hi\" é"})", R"({"v":"say \"hi\" é"})"},
        {R"({"v":"?openId=abcdefghijklmnopq \"q\""})", R"({"v":"?openId=abcd*** \"q\""})"},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpManager::MaskIdentifiers(c.in), c.out) << c.in;
    // A whole cloud archive passes through without trouble.
    const std::string longValue(200000, 'A');
    // The key is not an identifier, so 200,000 characters must come back untouched.
    EXPECT_EQ(HttpManager::MaskIdentifiers("{\"archivesContent\":\"" + longValue + "\"}"), "{\"archivesContent\":\"" + longValue + "\"}");
}

}  // namespace
