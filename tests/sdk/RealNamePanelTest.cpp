// The real-name panel against the development server: what Confirm sends, each kind of reply,
// one check at a time, a reply after the panel closed, and a log that never holds what was typed.
#include "sdk/panels/RealNamePanel.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "foundation/framework/LanguageManager.h"
#include "sdk/TQSDKManager.h"

namespace {

using TiravoSDK::RealNamePanel;

// TearDown searches the log for both strings, so a test is covered by that check only for what it
// types from these two.
const std::string kName = "Wenjing Qiao";
const std::string kId = "110101199003074518";  // 18 characters

class RealNamePanelTest : public sdk_test::PanelTest {
protected:
    // ShowRealName has to come after StartSdk and before Open, which looks up the panel it put on
    // screen. The callback counts closings, so a test can tell one from two. If an assertion fails
    // here, gtest skips the test body but still runs TearDown.
    void SetUp() override {
        StartSdk();
        TiravoSDK::TQSDKManager::Instance().ShowRealName([this] { ++closed; });
        panel = Open<RealNamePanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->_nameInput && panel->_idCardInput && panel->_cofirmBtn);
    }
    void TearDown() override {
        for (const std::string& line : app.log().Texts()) {
            EXPECT_EQ(line.find(kName), std::string::npos) << line;
            EXPECT_EQ(line.find(kId), std::string::npos) << line;
        }
    }
    void Type(const std::string& name, const std::string& id) {
        panel->_nameInput->SetText(name);
        panel->_idCardInput->SetText(id);
    }
    void Confirm() { panel->_cofirmBtn->onClick.Invoke(); }
    // The count covers the whole test so far, so a test that confirms several times compares it
    // with an earlier count.
    std::size_t Sent() { return server.Log(RealNamePanel::kPath).size(); }
    int Verified() { return engine::Prefs::Current().GetInt("Glimmerfold_tq_isVerified", 0); }
    static std::string Text(const char* key) { return TiravoFramework::LanguageManager::Instance().GetText(key); }

    // No test reads the panel again once closed has risen; from then on they look at the server,
    // the stored flag or Open.
    RealNamePanel* panel = nullptr;
    int closed = 0;
};

TEST_F(RealNamePanelTest, InputIsCheckedByItsLengthInCharactersBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::string id;
        bool sent;
        const char* toastKey;  // when nothing is sent
    };
    // Lengths 15 and 18 pass, 0 and 17 do not. Only length counts: an id holding two é is still
    // sent. That row has 13 digits plus two two-byte characters, 15 characters in 17 bytes, so
    // counting bytes would refuse it.
    const Case cases[] = {
        {"", kId, false, "sdk_name_cant_null"},
        {"Li", "", false, "sdk_idcard_cant_null"},
        {"Li", kId.substr(0, 17), false, "sdk_idcard_cant_null"},
        {"Li", "11010119900307X", true, nullptr},  // 15
        {"Li", kId, true, nullptr},
        // 15 characters in 17 bytes: counted as characters, sent as typed
        {"Li", "1101011990030\xC3\xA9\xC3\xA9", true, nullptr},
        {"Li", "110101199003074\xC3\xA9\xC3\xA9", false, "sdk_idcard_cant_null"},  // 17 characters, 19 bytes
    };
    // The reply's message becomes the toast, so "refused" at the end of a row shows that its input
    // reached the server.
    server.SetFault({{"mode", "code"}, {"code", 400}, {"msg", "refused"}});  // the panel stays open
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.id);
        const std::size_t before = Sent();
        Type(c.name, c.id);
        Confirm();
        // A row that was sent waits here for its reply; otherwise the next row's press would fall
        // into the pending request and send nothing.
        ASSERT_TRUE(Pump([&] { return !panel->pending(); }));
        EXPECT_EQ(Sent(), before + (c.sent ? 1 : 0));
        EXPECT_EQ(Toasts().back(), c.toastKey ? Text(c.toastKey) : "refused");
    }
    EXPECT_EQ(closed, 0);
}

TEST_F(RealNamePanelTest, TheBodyNamesNumberNameAndDeviceInThatOrder) {
    Type(kName, kId);
    Confirm();
    ASSERT_TRUE(Pump([&] { return closed > 0; }));
    const auto log = server.Log(RealNamePanel::kPath);
    ASSERT_EQ(log.size(), 1u);
    // Compared as raw text, so member order, quoting and the lack of spaces all count.
    const std::string expected = R"({"idNum":")" + kId + R"(","realName":")" + kName + R"(","uuid":")" + TiravoSDK::TQ::SDK()->GetUUID() + R"("})";
    EXPECT_EQ(log[0]["body"].get<std::string>(), expected);
}

TEST_F(RealNamePanelTest, EachReplyEndsAsItShould) {
    struct Case {
        const char* what;
        nlohmann::ordered_json fault;  // null: the server's own answer
        std::string toast;
        bool passes;
        bool loadingStays;
    };
    // Success has to come last, because it stores the pass and closes the panel the other rows
    // reuse. It also follows the row that leaves the loading display up, so it shows that a pass
    // takes it down.
    const Case cases[] = {
        {"code 200 without data", {{"mode", "code"}, {"code", 200}, {"msg", ""}}, "", false, false},
        {"code 400 with its message", {{"mode", "code"}, {"code", 400}, {"msg", "identity check failed"}}, "identity check failed", false, false},
        {"an unreadable reply", {{"mode", "unreadable"}}, Text("sdk_unknown_error"), false, false},
        {"a dropped connection", {{"mode", "drop"}}, Text("sdk_unknown_error"), false, true},
        {"success with data", nullptr, Text("sdk_auth_suc"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fault.is_null()) server.ClearFault();
        else server.SetFault(c.fault);
        Type(kName, kId);
        Confirm();
        EXPECT_TRUE(LoadingShown());
        ASSERT_TRUE(Pump([&] { return !panel->pending(); }));
        ASSERT_FALSE(Toasts().empty());
        EXPECT_EQ(Toasts().back(), c.toast);
        EXPECT_EQ(Verified(), c.passes ? 1 : 0);
        EXPECT_EQ(LoadingShown(), c.loadingStays);
        // Two extra frames would reveal a close begun by a failure. The success row still reads 0
        // here because its close takes longer; the wait after the loop sees it finish.
        app.Frames(2);
        EXPECT_EQ(closed, 0);  // every failure leaves the panel open for another try
    }
    ASSERT_TRUE(Pump([&] { return closed > 0; }));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Open<RealNamePanel>(), nullptr);
    EXPECT_FALSE(TiravoSDK::TQ::SDK()->IsRealName());  // the stored pass skips the check next time
}

TEST_F(RealNamePanelTest, ASecondPressWhilePendingSendsNothing) {
    // The delay keeps the first request open while the further presses are made.
    server.SetFault({{"mode", "slow"}, {"delay", 1}});
    Type(kName, kId);
    Confirm();
    EXPECT_TRUE(panel->pending());
    EXPECT_FALSE(panel->_cofirmBtn->interactable());
    Confirm();
    // This call does not go through the button, so the handler itself has to turn it down while a
    // request is pending.
    panel->OnConfirmBtnClick();
    ASSERT_TRUE(Pump([&] { return closed > 0; }));
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(closed, 1);
}

TEST_F(RealNamePanelTest, AReplyAfterThePanelClosedIsDropped) {
    server.SetFault({{"mode", "slow"}, {"delay", 0.3}});
    Type(kName, kId);
    Confirm();
    // Stopped time holds the close animation while the reply comes in (real time) and is handled.
    panel->Close(true);
    engine::Time::SetTimeScale(0);
    const auto start = std::chrono::steady_clock::now();
    // The condition looks only at real time: frames keep running for 900 ms, long enough for the
    // reply delayed by 0.3 to arrive and be handled.
    Pump([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(900); });
    // One check on the server shows that the request did arrive, so the missing pass below comes
    // from the panel dropping the reply.
    ASSERT_EQ(server.Get("realname")["checks"], 1);
    ASSERT_EQ(closed, 0);  // still closing
    // The close animation needs running time again before the closing callback can come.
    engine::Time::SetTimeScale(1);
    app.Seconds(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Verified(), 0);
    for (const std::string& toast : Toasts()) EXPECT_NE(toast, Text("sdk_auth_suc"));
}

}  // namespace
