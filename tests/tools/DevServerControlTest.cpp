// The development server's control interface: fault modes, the request log, refusing and quitting.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/tools/ProtocolClient.h"
#include "tools/devserver/Base64.h"

namespace {

using namespace devtest;
using engine::HttpMethod;

// GoogleTest builds a new fixture object for each test, so every test has its own server process
// and starts with an empty log and no fault.
class DevServerControl : public ::testing::Test {
protected:
    test::DevServer server;
};

TEST_F(DevServerControl, FaultModesShapeTheReplyAndAreLogged) {
    struct Case {
        Json fault;
        double timeout;
        std::function<void(const engine::HttpResponse&)> check;
    };
    // Each case pairs a fault with the client's timeout and the check for the reply. A "code"
    // fault keeps HTTP status 200 and puts the error in the envelope, while a "status" fault
    // changes both. The slow case waits 30 s against a timeout of 0.5 s, so the client gives up
    // and has no status.
    const std::vector<Case> cases = {
        {{{"mode", "code"}, {"code", 500}, {"msg", "boom"}}, 5,
         [](auto& r) {
             EXPECT_EQ(r.status, 200);
             EXPECT_EQ(Envelope(r), (Json{{"code", 500}, {"msg", "boom"}, {"data", nullptr}}));
         }},
        {{{"mode", "status"}, {"status", 502}}, 5,
         [](auto& r) {
             EXPECT_EQ(r.status, 502);
             EXPECT_FALSE(r.transportFailed);
             EXPECT_EQ(Envelope(r)["code"], 502);
         }},
        {{{"mode", "unreadable"}}, 5,
         [](auto& r) {
             EXPECT_EQ(r.status, 200);
             EXPECT_TRUE(Envelope(r).is_null()) << r.body;
         }},
        {{{"mode", "drop"}}, 5,
         [](auto& r) {
             EXPECT_TRUE(r.transportFailed);
             EXPECT_FALSE(r.error.empty());
         }},
        {{{"mode", "slow"}, {"delay", 30}}, 0.5,
         [](auto& r) {
             EXPECT_TRUE(r.transportFailed);
             EXPECT_EQ(r.status, 0);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.fault.dump());
        // Empties the log, so the single entry expected below is this case's own request.
        server.Reset();
        server.SetFault(c.fault);
        c.check(Get(server, "tool/time", c.timeout));
        // The control interface is never faulted.
        Json log = server.Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0]["fault"], c.fault["mode"]);
        // The same request must succeed again, which shows that the fault does not outlast its
        // clearing.
        server.ClearFault();
        EXPECT_EQ(Envelope(Get(server, "tool/time"))["code"], 200);
    }
}

TEST_F(DevServerControl, FaultedRequestsAreNotKeptSlowOnesAre) {
    Json upload = {{"archivesVersion", "1"}, {"gameVersion", "1"},
                   {"archivesContent", devserver::Base64Encode(R"({"Glimmerfold_a":"{\"t\":1,\"k\":\"Glimmerfold_a\",\"v\":1}"})")}};
    // No "code" is given here, so the reply carries the default, 500. Without a "path" the fault
    // also covers the upload.
    server.SetFault({{"mode", "code"}});
    EXPECT_EQ(Envelope(Post(server, "mini/archives/saveArchives", upload))["code"], 500);
    EXPECT_EQ(server.Archive()["uploads"], 0);

    // The delay of 0.3 s is well below the client's 5 s timeout, so the upload is answered
    // normally and stored.
    server.SetFault({{"mode", "slow"}, {"delay", 0.3}});
    EXPECT_EQ(Envelope(Post(server, "mini/archives/saveArchives", upload))["code"], 200);
    EXPECT_EQ(server.Archive()["uploads"], 1);
}

// Matching requests are counted from one, so with "every" at 3 the third, sixth and ninth fail.
TEST_F(DevServerControl, EveryNthMatchingRequestFails) {
    server.SetFault({{"mode", "code"}, {"every", 3}, {"path", "tool/"}});
    std::vector<int> codes;
    for (int i = 0; i < 9; ++i) {
        codes.push_back(Envelope(Get(server, "tool/time"))["code"]);
        // Requests outside the path neither fail nor count.
        EXPECT_EQ(Envelope(Get(server, "mini/login/login"))["code"], 200);
    }
    EXPECT_EQ(codes, (std::vector<int>{200, 200, 500, 200, 200, 500, 200, 200, 500}));
    // Of the 18 requests sent, the nine to tool/time count as seen; the logins in between do not.
    EXPECT_EQ(server.Get("fault")["seen"], 9);
}

TEST_F(DevServerControl, TheRequestLogKeepsMethodPathQueryHeadersAndBody) {
    // Uses Send with a ready text, because the log must return the body as the exact string that
    // was sent, not as parsed JSON.
    Send(server, HttpMethod::Post, "mini/events/levelRecord?x=1", R"({"level":"2"})",
         {{"Content-Type", "application/json"}, {"channel", "dev"}, {"openid", "o-1"}});
    Get(server, "tool/time");
    Json log = server.Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["seq"], 1);
    EXPECT_EQ(log[0]["method"], "POST");
    EXPECT_EQ(log[0]["path"], "mini/events/levelRecord");
    // The target keeps the leading slash and the query, while "path" has neither.
    EXPECT_EQ(log[0]["target"], "/mini/events/levelRecord?x=1");
    EXPECT_EQ(log[0]["query"], (Json{{"x", "1"}}));
    EXPECT_EQ(log[0]["headers"]["channel"], "dev");
    EXPECT_EQ(log[0]["headers"]["openid"], "o-1");
    EXPECT_EQ(log[0]["body"], R"({"level":"2"})");
    EXPECT_EQ(log[1]["path"], "tool/time");
    // The prefix filter leaves out the levelRecord entry.
    EXPECT_EQ(server.Log("tool/").size(), 1u);

    server.Post("log/clear");
    EXPECT_TRUE(server.Log().empty());
}

// The log is itself fetched through the port, so it can be read only after Serve().
TEST_F(DevServerControl, RefusingClosesThePortUntilServedAgainAndKeepsTheState) {
    Get(server, "tool/time");
    server.Refuse();
    auto refused = Get(server, "tool/time");
    EXPECT_TRUE(refused.transportFailed);
    EXPECT_EQ(refused.status, 0);

    server.Serve();
    EXPECT_EQ(Envelope(Get(server, "tool/time"))["code"], 200);
    // The two entries are the requests before and after the refusal; the refused one never reached
    // the server.
    EXPECT_EQ(server.Log().size(), 2u) << "what the server kept survives a refusal";
}

TEST_F(DevServerControl, ATimedRefusalEndsByItself) {
    // The control call is still answered with ok, although it closes the port it came through.
    EXPECT_EQ(server.Post("refuse", {{"seconds", 0.5}}), (Json{{"ok", true}}));
    EXPECT_TRUE(Get(server, "tool/time").transportFailed);
    bool back = false;
    // Polls up to 200 times with 50 ms pauses, so the half-second refusal has at least 10 s to end
    // on a slow machine.
    for (int i = 0; i < 200 && !back; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        back = !Get(server, "tool/time").transportFailed;
    }
    EXPECT_TRUE(back);
}

TEST_F(DevServerControl, QuitAndKillEndTheProcess) {
    // The reply to "quit" arrives before the process ends, hence the separate wait for the exit.
    EXPECT_EQ(server.Post("quit"), (Json{{"ok", true}}));
    EXPECT_TRUE(server.WaitForExit(10));
    EXPECT_TRUE(Get(server, "tool/time").transportFailed);

    // The fixture's server has already ended, so Kill() needs a second one.
    test::DevServer other;
    ASSERT_TRUE(other.Running());
    other.Kill();
    EXPECT_FALSE(other.Running());
    EXPECT_TRUE(Get(other, "tool/time").transportFailed);
}

// Changes each kind of state first, so that the defaults checked after Reset() cannot be mere
// leftovers of a fresh start. The fault is limited to the archive path, so the event below is not
// affected by it.
TEST_F(DevServerControl, ResetForgetsEverything) {
    server.SetFault({{"mode", "code"}, {"path", "mini/archives/"}});
    server.SetLogin({{"archivesVersion", 9}});
    server.SetClock(5);
    server.Put("archive", {{"archivesVersion", 4}});
    Post(server, "mini/events/levelRecord", {{"level", "1"}});
    server.Reset();

    EXPECT_TRUE(server.Log().empty());
    EXPECT_TRUE(server.Events().empty());
    EXPECT_EQ(server.Get("fault")["mode"], "none");
    EXPECT_EQ(server.Archive()["archivesVersion"], 0);
    // SetLogin replaced the whole login data, so finding gameConfig again shows that the default
    // is back.
    EXPECT_EQ(server.Get("login")["gameConfig"]["trackNum"], "100");
    EXPECT_EQ(server.Get("clock")["real"], true);
}

TEST_F(DevServerControl, BadControlRequestsAreRefusedWithAReason) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fault", R"({"mode":"melt"})"},
        {"fault", R"({"mode":"code","every":0})"},
        {"fault", R"({"mode":"slow","delay":0})"},
        {"fault", R"({"mode":"status","status":42})"},
        {"clock", R"({"ms":"soon"})"},
        {"rank/abc", R"({"rankList":[]})"},
        {"rank/36", R"({"list":[]})"},
        {"archive", R"({"entries":[]})"},
        {"login", "not json"},
    };
    for (auto& [what, body] : cases) {
        // Sent with Send rather than server.Put, because the control helpers fail the test when
        // the server refuses a call.
        auto response = Send(server, HttpMethod::Put, "__dev/" + what, body);
        EXPECT_EQ(response.status, 400) << what << " " << body;
        EXPECT_TRUE(Envelope(response).contains("error")) << response.body;
    }
    // A refusal without "seconds" is turned down.
    auto refuse = Send(server, HttpMethod::Post, "__dev/refuse", "{}");
    EXPECT_EQ(refuse.status, 400);
    EXPECT_EQ(Envelope(Get(server, "tool/time"))["code"], 200) << "a bad refusal must not close the port";
    // None of the four rejected fault bodies may leave a partly applied fault behind.
    EXPECT_EQ(server.Get("fault")["mode"], "none");
}

}  // namespace
