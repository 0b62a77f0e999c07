// The SDK's JSON records, its settings file and its panel paths.
#include "SdkFixture.h"
#include "engine/Log.h"
#include "sdk/DataStruct.h"
#include "sdk/JsonRecord.h"
#include "sdk/SDKSettings.h"
#include "sdk/platform/TQiOSConfig.h"

namespace sdk_test {
namespace {

using namespace TiravoSDK;
using TiravoFramework::FrameworkConfig;

TEST(Records, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // The unknown member holds an object of its own, which has to be skipped whole without
    // disturbing archivesVersion beside it.
    auto reply = ParseRecord<DataStruct::LoginRepon>(R"({"code":200,"data":{"archivesVersion":3,"future":{"x":1}}})");
    ASSERT_TRUE(reply && reply->data);
    EXPECT_EQ(reply->data->archivesVersion, 3);
    EXPECT_FALSE(reply->data->gameConfig);

    // Defaults are filled in at each level: ad_interval is present but lacks its own numbers, and
    // each entry of rates lacks different members. The first entry gets rate 3 and index 1, while
    // the second keeps its given -1 and 4.
    auto config = ParseRecord<DataStruct::GameConfig>(R"({"ad_interval":{"rates":[{"name":"pause"},{"rate":-1,"index":4}]}})");
    ASSERT_TRUE(config && config->ad_interval);
    EXPECT_EQ(config->isprotocol, 0);
    EXPECT_FALSE(config->trackNum);
    const DataStruct::SpotOnlineData& spot = *config->ad_interval;
    EXPECT_EQ(spot.interval, 15);
    EXPECT_EQ(spot.pause, 4);
    EXPECT_EQ(spot.resume, 30);
    ASSERT_EQ(spot.rates.size(), 2u);
    EXPECT_EQ(spot.rates[0].rate, 3);
    EXPECT_EQ(spot.rates[0].index, 1);
    EXPECT_EQ(spot.rates[1].rate, -1);
    EXPECT_EQ(spot.rates[1].index, 4);
}

// A value converts only when nothing is lost: 100 becomes "100", "1" becomes 1, 2.0 becomes 2 and
// "True" becomes true. A null leaves an empty string. The next test has the counterparts that
// fail, such as 1.5 for a whole number.
TEST(Records, ScalarsOfTheOtherKindReadWhenUnambiguous) {
    auto config = ParseRecord<DataStruct::GameConfig>(
        R"({"trackNum":100,"isprotocol":"1","isVerified":1,"AgeAppropriate":2.0,"isbn":null,"ad_track_log":"True"})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->trackNum, "100");
    EXPECT_EQ(config->isprotocol, 1);
    EXPECT_TRUE(config->isVerified);
    EXPECT_EQ(config->AgeAppropriate, 2);
    EXPECT_EQ(config->isbn, "");
    EXPECT_TRUE(config->ad_track_log);
}

TEST(Records, UnreadableTextIsAnErrorThatNamesTheMember) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // One bad member fails the whole record, however deep it lies. 99999999999 is a whole number
    // but exceeds 2147483647, the largest 32-bit int. Text that is not JSON has no member to name,
    // so its message speaks of parsing instead.
    const Case cases[] = {
        {R"({"code":"two hundred"})", "code"},
        {R"({"code":200,"data":{"gameConfig":{"isprotocol":1.5}}})", "isprotocol"},
        {R"({"code":200,"data":{"gameConfig":{"ad_interval":{"rates":{}}}}})", "rates"},
        {R"({"code":200,"data":[1]})", "data"},
        {R"({"code":99999999999})", "code"},
        {"<html>", "parse"},
        {"", "parse"},
    };
    for (const Case& c : cases) {
        try {
            ParseRecord<DataStruct::LoginRepon>(c.text);
            ADD_FAILURE() << c.text << " was read";
        } catch (const RecordError& e) {
            // Only RecordError is caught here; an exception of another type would leave the loop
            // and fail the test.
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.text << ": " << e.what();
        }
    }
    // The text null is valid JSON, so it gives an empty result instead of an exception, unlike the
    // empty text above.
    EXPECT_FALSE(ParseRecord<DataStruct::LoginRepon>("null"));
}

TEST(Records, WritingKeepsDeclaredOrderAndWritesAbsentAsNull) {
    DataStruct::SpotOnlineDetail detail;
    EXPECT_EQ(RecordText(detail), R"({"rate":3,"name":"","index":1})");
    DataStruct::LoginData data;
    data.archivesVersion = 2;
    EXPECT_EQ(RecordText(data), R"({"archivesVersion":2,"gameConfig":null,"adConfig":null})");
    // What is written reads back the same.
    DataStruct::GameConfig config;
    config.trackNum = "100";
    config.ad_interval = DataStruct::SpotOnlineData{};
    // The values follow the declared order: rate, name, index.
    config.ad_interval->rates.push_back({-1, "finish", 7});
    auto back = ParseRecord<DataStruct::GameConfig>(RecordText(config));
    ASSERT_TRUE(back && back->ad_interval && back->ad_interval->rates.size() == 1);
    EXPECT_EQ(back->trackNum, "100");
    EXPECT_EQ(back->ad_interval->rates[0].index, 7);
    // Comparing the two texts also covers the members not checked one by one.
    EXPECT_EQ(RecordText(*back), RecordText(config));
}

// The base fixture puts back the server addresses, the Android and editor ids and the desktop
// defaults after each test. The reference resolution and the panel settings are not among them, so
// a test that changes those restores them itself.
class SettingsTest : public SdkTest {};

TEST_F(SettingsTest, TheShippedFileHoldsTheServersAndKeys) {
    // These values mirror the shipped settings file, so an edit there needs the same edit here.
    ASSERT_TRUE(SDKSettings::Load());
    EXPECT_EQ(FrameworkConfig::BaseUrl, "https://api.glimmerfold.invalid/");
    EXPECT_EQ(FrameworkConfig::DataUrl, "https://data.glimmerfold.invalid/");
    EXPECT_EQ(AndroidConfig::UMID, "5d1e8c0b7f2a9e4d3c6b1a0f");
    EXPECT_EQ(SDKSettings::AndroidGameUmid, "c4a7e2f9b0d3815e6f2a9c7b");
    EXPECT_EQ(TQEditorConfig::UMID, "tiravo2f8c4e6a0b9d1e7f3a5c8b2d");
    EXPECT_EQ(TQEditorConfig::OpenId, "tR5mQ8vK2nW7xL4pZ9bH3jC6dG1s");
    EXPECT_EQ(TQiOSConfig::UMID, "e9b1d5f3a7c2048e1b6d9f0a");
    EXPECT_EQ(DesktopHost::Defaults().channel, "desktop");
    EXPECT_FLOAT_EQ(DesktopHost::Defaults().rewardedClipSeconds, 3);
}

TEST_F(SettingsTest, BadValuesAreLoggedAndSkipped) {
    FrameworkConfig::BaseUrl = "https://before/";
    // Values are taken one at a time: the file address and the numeric umid are refused and make
    // the result false, yet openId from the same text is still applied. The address set beforehand
    // shows that a refused value leaves the old one in place.
    EXPECT_FALSE(SDKSettings::Apply(R"({"baseUrl":"file:///etc/passwd","android":{"umid":12},"editor":{"openId":"t1"}})", "test"));
    EXPECT_EQ(FrameworkConfig::BaseUrl, "https://before/");
    EXPECT_TRUE(app.log().Contains("baseUrl is not an http or https address"));
    EXPECT_TRUE(app.log().Contains("android.umid has the wrong type"));
    EXPECT_EQ(TQEditorConfig::OpenId, "t1");
    EXPECT_FALSE(SDKSettings::Apply("[not json", "test"));
}

TEST_F(SettingsTest, UseServerPointsBothServersAtOneAddress) {
    // The address is given without a final slash and stored with one, as the two checks below
    // expect.
    EXPECT_TRUE(SDKSettings::UseServer("http://127.0.0.1:8080"));
    EXPECT_EQ(FrameworkConfig::BaseUrl, "http://127.0.0.1:8080/");
    EXPECT_EQ(FrameworkConfig::DataUrl, "http://127.0.0.1:8080/");
    // In turn: another scheme, no scheme, no host, and a space in the path. Each is refused and
    // leaves the earlier address standing.
    for (const char* bad : {"ftp://host/", "127.0.0.1:8080", "http://", "http://host/a b"}) {
        EXPECT_FALSE(SDKSettings::UseServer(bad)) << bad;
        EXPECT_EQ(FrameworkConfig::BaseUrl, "http://127.0.0.1:8080/");
    }
}

TEST_F(SettingsTest, PanelPathsFollowTheSettingOrTheScreenShape) {
    const engine::Vector2 savedResolution = FrameworkConfig::ReferenceResolution;
    // Taller than wide gives the names with PPanel, and 1920 by 1080 below gives those with
    // LSPanel.
    FrameworkConfig::ReferenceResolution = {1242, 2208};
    EXPECT_EQ(SDKConfig::PanelPath(SDKPanel::Privacy), "SDKPrefabs/Privacy/PrivacyPPanel");
    EXPECT_EQ(SDKConfig::PanelPath(SDKPanel::Age), "SDKPrefabs/Age/AgePPanel");
    FrameworkConfig::ReferenceResolution = {1920, 1080};
    EXPECT_EQ(SDKConfig::PanelPath(SDKPanel::RealName), "SDKPrefabs/RealName/RealNameLSPanel");
    EXPECT_EQ(SDKConfig::PanelPath(SDKPanel::TermsDetail), "SDKPrefabs/Privacy/TermsDetailLSPanel");
    const std::string savedPanel = SDKConfig::PrivacyConfirmPanel;
    // A path set by hand is returned as it stands, whatever the screen shape.
    SDKConfig::PrivacyConfirmPanel = "Custom/Confirm";
    EXPECT_EQ(SDKConfig::PanelPath(SDKPanel::PrivacyConfirm), "Custom/Confirm");
    SDKConfig::PrivacyConfirmPanel = savedPanel;
    FrameworkConfig::ReferenceResolution = savedResolution;
}

}  // namespace
}  // namespace sdk_test
