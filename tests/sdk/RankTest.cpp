// The rank client: the player's score merged into the server's list, and the cache, against the
// development server.
#include "sdk/RankManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "foundation/framework/AlertLoading.h"
#include "foundation/framework/AlertManager.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/Utility.h"
#include "sdk/SDKConfig.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"
#include "support/DevServer.h"
#include "support/TestEngine.h"

namespace {

using TiravoFramework::FrameworkConfig;
using TiravoSDK::RankManager;
using TiravoSDK::TQ;
using Json = nlohmann::ordered_json;

// Ten players scoring 100, 90, ... 10, openIds "p1".."p10".
RankManager::RankData TopTen() {
    RankManager::RankData data;
    data.userInfo.openId = "me";
    // No place in a list of ten can be 42, so a merge that overwrote this rank would show.
    data.userInfo.rank = 42;
    // The scores are text, as the record keeps them: 110 - 10 * 1 gives "100" for p1 and 110 - 10
    // * 10 gives "10" for p10.
    for (int i = 1; i <= 10; ++i)
        data.rankList.push_back({std::to_string(110 - 10 * i), "p" + std::to_string(i), "", "", "", i});
    return data;
}

// Turns the list into entries such as "p1=100", so that one comparison covers order, ids and
// scores. On the way it checks that the ranks run from 1 without gaps.
std::vector<std::string> Order(const RankManager::RankData& data) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < data.rankList.size(); ++i) {
        EXPECT_EQ(data.rankList[i].rank, static_cast<int>(i + 1));
        ids.push_back(data.rankList[i].openId + "=" + data.rankList[i].value);
    }
    return ids;
}

TEST(RankMerge, ThePlayersScoreIsPutInSortedRenumberedAndCut) {
    struct Case {
        const char* name;
        std::string selfId;
        int selfValue;
        std::vector<std::string> expected;
    };
    // Scores sort downwards and ties keep their earlier order. A new player on 80 lands behind p3,
    // and p2 raised from 90 to 100 stays behind p1. Raising p9 replaces its old entry, so the list
    // keeps ten members and nobody drops out.
    const std::vector<Case> cases{
        {"absent and lowest: appended 11th and cut", "me", 5,
         {"p1=100", "p2=90", "p3=80", "p4=70", "p5=60", "p6=50", "p7=40", "p8=30", "p9=20", "p10=10"}},
        {"absent, above the 5th: placed 5th, the 10th drops out", "me", 65,
         {"p1=100", "p2=90", "p3=80", "p4=70", "me=65", "p5=60", "p6=50", "p7=40", "p8=30", "p9=20"}},
        {"absent and tying the 3rd: after the entry it ties with", "me", 80,
         {"p1=100", "p2=90", "p3=80", "me=80", "p4=70", "p5=60", "p6=50", "p7=40", "p8=30", "p9=20"}},
        {"present with an old score: replaced, same length", "p9", 95,
         {"p1=100", "p9=95", "p2=90", "p3=80", "p4=70", "p5=60", "p6=50", "p7=40", "p8=30", "p10=10"}},
        {"present and tying: keeps its place among equals", "p2", 100,
         {"p1=100", "p2=100", "p3=80", "p4=70", "p5=60", "p6=50", "p7=40", "p8=30", "p9=20", "p10=10"}},
    };
    testing_support::TestEngine app;
    for (const Case& c : cases) {
        RankManager::RankData data = TopTen();
        data.userInfo.openId = c.selfId;
        // The merge works in place, which is why every case starts from a fresh list.
        RankManager::RetSortData(c.selfValue, data);
        EXPECT_EQ(Order(data), c.expected) << c.name;
        EXPECT_EQ(data.userInfo.value, std::to_string(c.selfValue)) << c.name;
        // The player's own record takes the new score but keeps the rank it had, whatever place
        // the merge gave the player in the list.
        EXPECT_EQ(data.userInfo.rank, 42) << c.name;
    }
}

TEST(RankMerge, AnEmptyListStaysEmptyAndABadScoreChangesNothing) {
    testing_support::TestEngine app;
    RankManager::RankData empty;
    RankManager::RetSortData(7, empty);
    // The player is not added to an empty list either, so the result is no list of one.
    EXPECT_TRUE(empty.rankList.empty());

    RankManager::RankData bad = TopTen();
    // Index 4 is p5, whose 60 becomes a word that cannot be read as a number.
    bad.rankList[4].value = "sixty";
    EXPECT_THROW(RankManager::RetSortData(65, bad), TiravoSDK::RecordError);
    // The failed merge must leave no trace: a player already appended would make the size 11.
    EXPECT_EQ(bad.rankList.size(), 10u);
    EXPECT_EQ(bad.rankList[4].openId, "p5");
}

class RankTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The address is static, so it is kept for TearDown and replaced before Init, which may
        // already use it.
        savedBase_ = FrameworkConfig::BaseUrl;
        FrameworkConfig::BaseUrl = server.BaseUrl();
        TQ::Init();
        ASSERT_NE(TQ::SDK(), nullptr);
    }
    void TearDown() override { FrameworkConfig::BaseUrl = savedBase_; }

    struct Answer {
        bool done = false;
        // Stays empty on failure, so callers can tell an answer from a refusal without looking at
        // the text.
        std::optional<RankManager::RankData> data;
        std::string failure;
        bool loadingWhileAsked = false;  // the loading panel showed while the request was out
        bool loadingAfter = false;       // and still showed once answered
    };
    static bool Loading() {
        TiravoFramework::AlertLoading* panel = TiravoFramework::AlertManager::Instance().loadingPanel();
        // A panel that does not exist yet counts as not showing.
        return panel && panel->gameObject().activeSelf();
    }
    // One GetRank, with frames until it answers.
    Answer Ask(int selfValue) {
        Answer answer;
        // The callbacks write to a local by reference, so the wait below has to see an answer
        // before this method returns.
        TQ::Rank().GetRank(
            36, selfValue,
            [&](const RankManager::RankData& d) {
                answer.data = d;
                answer.done = true;
            },
            [&](const std::string& text) {
                answer.failure = text;
                answer.done = true;
            });
        // Read straight after the call and before any frame, so the panel has to be up as soon as
        // the request goes out.
        answer.loadingWhileAsked = Loading();
        // A non-fatal check, because the fatal form returns without a value and cannot be used in
        // a method that returns one.
        EXPECT_TRUE(app.StepUntil([&] { return answer.done; }));
        answer.loadingAfter = Loading();
        return answer;
    }
    std::size_t Requests() { return server.Log(RankManager::kGetPath).size(); }
    // Writes to ranking 36, the same one that Ask requests.
    void SetList(const Json& list) { server.Put("rank/36", Json{{"rankList", list}}); }

    // Declared before the engine and therefore destroyed after it, so the server is still there
    // while the engine shuts down.
    test::DevServer server;
    testing_support::TestEngine app;

private:
    std::string savedBase_;
};

TEST_F(RankTest, AReplyIsMergedAndCachedAndTheCacheAnswersWithoutARequest) {
    const Answer first = Ask(65);
    ASSERT_TRUE(first.data) << first.failure;
    EXPECT_TRUE(first.loadingWhileAsked);
    EXPECT_FALSE(first.loadingAfter);
    ASSERT_EQ(first.data->rankList.size(), 10u);
    // A score of 65 belongs in fifth place, index 4, of the server's list.
    EXPECT_EQ(first.data->rankList[4].openId, TQ::SDK()->GetOpenId());
    EXPECT_EQ(first.data->rankList[4].value, "65");
    const Json log = server.Log(RankManager::kGetPath);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["query"]["openId"], TQ::SDK()->GetOpenId());
    EXPECT_EQ(log[0]["query"]["paramId"], "36");
    EXPECT_TRUE(TQ::Rank().HasCache());

    // Answered at once from the cache, re-sorted for the new score.
    bool answered = false;
    // No frames run between this call and the check of the flag, so the answer has to come before
    // GetRank returns.
    TQ::Rank().GetRank(36, 95, [&](const RankManager::RankData& d) {
        answered = true;
        // With 95 the same player moves from fifth to second place. The size stays 10, as the old
        // entry is replaced and not kept beside the new one.
        EXPECT_EQ(d.rankList[1].openId, TQ::SDK()->GetOpenId());
        EXPECT_EQ(d.rankList.size(), 10u);
    }, {});
    EXPECT_TRUE(answered);
    EXPECT_EQ(Requests(), 1u);
    EXPECT_FALSE(Loading()) << "no loading panel for a cached answer";

    // With the cache gone, the same question has to reach the server again, which brings the count
    // to 2.
    TQ::Rank().ClearCache();
    ASSERT_TRUE(Ask(1).data);
    EXPECT_EQ(Requests(), 2u);
}

TEST_F(RankTest, ARankingThatDoesNotReadOrSortIsNotCached) {
    // A case sets either a fault or a list; the other stays null and is skipped below.
    struct Case {
        const char* name;
        Json fault;
        Json list;
    };
    const std::vector<Case> cases{
        {"code 500", Json{{"mode", "code"}, {"code", 500}, {"path", RankManager::kGetPath}}, nullptr},
        {"unreadable", Json{{"mode", "unreadable"}, {"path", RankManager::kGetPath}}, nullptr},
        {"dropped", Json{{"mode", "drop"}, {"path", RankManager::kGetPath}}, nullptr},
        {"a score that is no number", nullptr,
         Json::array({Json{{"value", "12"}, {"openId", "a"}, {"rank", 1}}, Json{{"value", "lots"}, {"openId", "b"}, {"rank", 2}}})},
    };
    for (const Case& c : cases) {
        server.Reset();
        if (!c.fault.is_null()) server.SetFault(c.fault);
        if (!c.list.is_null()) SetList(c.list);
        const Answer bad = Ask(10);
        EXPECT_FALSE(bad.data) << c.name;
        EXPECT_TRUE(bad.loadingWhileAsked) << c.name;
        // The loading panel has to close on failure too, or it would stay over the game.
        EXPECT_FALSE(bad.loadingAfter) << c.name;
        EXPECT_FALSE(TQ::Rank().HasCache()) << c.name;

        // The next call asks the server again and caches what sorts.
        server.Reset();
        const Answer good = Ask(10);
        ASSERT_TRUE(good.data) << c.name << ": " << good.failure;
        EXPECT_EQ(Requests(), 1u) << c.name;
        EXPECT_TRUE(TQ::Rank().HasCache()) << c.name;
        // Without this the next case would be answered from the cache and never meet its fault.
        TQ::Rank().ClearCache();
    }
    // All four cases fail, but only two of them write this line.
    EXPECT_EQ(app.log().Count("RankManager.GetRank.error "), 2);
}

// The save forms on the editor variant, whose platform answers the user info at once.
class RankSaveTest : public RankTest {
protected:
    void SetUp() override {
        // The flag has to be set before the base SetUp, which calls Init and with it picks the
        // platform.
        TiravoSDK::SDKConfig::AddEditorComponent = true;
        RankTest::SetUp();
    }
    void TearDown() override {
        TiravoSDK::SDKConfig::AddEditorComponent = savedEditor_;
        RankTest::TearDown();
    }
    // Calls `save` with its callbacks and waits for one of them: "ok" or the failure text.
    std::string Save(const std::function<void(RankManager::Action, RankManager::FailCallback)>& save) {
        // An optional keeps "not answered yet" apart from a failure with an empty text.
        std::optional<std::string> outcome;
        save([&] { outcome = "ok"; }, [&](const std::string& text) { outcome = text; });
        EXPECT_TRUE(app.StepUntil([&] { return outcome.has_value(); }));
        // If neither callback ran, the caller compares against "no answer", which matches no
        // expected outcome.
        return outcome.value_or("no answer");
    }
    // The body of the last save request, members in the order sent, rankContents decoded.
    Json LastBody() {
        const Json log = server.Log(RankManager::kSavePath);
        // Null equals none of the expected bodies, so a save that sent nothing fails the
        // comparison instead of throwing.
        if (log.empty()) return nullptr;
        // The log holds the body as text, so it is parsed a second time. The ordered JSON type
        // keeps the members as sent and compares their order too.
        Json body = Json::parse(log.back()["body"].get<std::string>());
        // The member arrives as Base64 text with JSON inside. Assigning to the existing key keeps
        // its position, so the order check still holds.
        body["rankContents"] =
            Json::parse(TiravoFramework::Utility::Ecryption::Base64Decrypt(body["rankContents"].get<std::string>()));
        return body;
    }

private:
    bool savedEditor_ = TiravoSDK::SDKConfig::AddEditorComponent;
};

TEST_F(RankSaveTest, EachSaveFormSendsItsMembersInOrder) {
    RankManager& rank = TQ::Rank();
    // Stored before the saves, because the last form takes its city from here and not from an
    // argument.
    TiravoSDK::StoragerManager::Instance().SetString("rank_city", "Lyon", true);
    struct Case {
        const char* name;
        std::function<void(RankManager::Action, RankManager::FailCallback)> save;
        Json body;
    };
    // The three scores differ, so a body left over from an earlier save cannot pass for the
    // current one.
    const std::vector<Case> cases{
        {"score", [&](auto suc, auto fail) { rank.SetRank("36", 120, suc, fail); }, Json{{"rankContents", {{"36", 120}}}}},
        {"score and extend field", [&](auto suc, auto fail) { rank.SetRank("36", 130, "gold", suc, fail); },
         Json{{"rankContents", {{"36", 130}}}, {"extendField", "gold"}}},
        {"with the user info and the stored city", [&](auto suc, auto fail) { rank.SetRankWithUserInfo("36", 140, suc, fail); },
         Json{{"rankContents", {{"36", 140}}}, {"userName", "Test NickName"}, {"avatar", ""}, {"city", "Lyon"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Save(c.save), "ok") << c.name;
        EXPECT_EQ(LastBody(), c.body) << c.name;
    }
    // The server ranks the last saved score for this player.
    EXPECT_EQ(server.Get("rank")["scores"][TQ::SDK()->GetOpenId()]["36"], 140);

    server.SetFault(Json{{"mode", "code"}, {"code", 500}, {"path", RankManager::kSavePath}});
    EXPECT_EQ(Save([&](auto suc, auto fail) { rank.SetRank("36", 1, suc, fail); }), "saveRankArchive fail code:500");
    // An unreadable reply has no code to report, so the text ends in 0, while the refused save
    // above carries the server's 500.
    server.SetFault(Json{{"mode", "unreadable"}, {"path", RankManager::kSavePath}});
    EXPECT_EQ(Save([&](auto suc, auto fail) { rank.SetRank("36", 1, suc, fail); }), "saveRankArchive fail code:0");
}

}  // namespace
