// The editor variant of the platform layer, switched on by SDKConfig::AddEditorComponent and
// started against the development server.
#include "sdk/platform/TQEditor.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/render/Texture.h"
#include "sdk/SDKEvent.h"
#include "sdk/TQ.h"
#include "sdk/TQFileBase.h"
#include "support/DevServer.h"

namespace {

using TiravoSDK::SDKConfig;
using TiravoSDK::TQ;
using TiravoSDK::TQEditor;

class EditorVariantTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        TiravoFramework::FrameworkConfig::BaseUrl = server.BaseUrl();
        SDKConfig::AddEditorComponent = true;
        TiravoSDK::SDKEvent::InitComplete().Add([this] { ++initComplete; }, this);
        TQ::Init();
        editor = dynamic_cast<TQEditor*>(TQ::SDK());
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override { SDKConfig::AddEditorComponent = saved_; }

    test::DevServer server;
    TQEditor* editor = nullptr;
    int initComplete = 0;

private:
    bool saved_ = SDKConfig::AddEditorComponent;
};

TEST_F(EditorVariantTest, TheStartUpGoesOnAfterOnlineDataWithTheTestUser) {
    ASSERT_TRUE(Pump([&] { return initComplete > 0; }));
    EXPECT_EQ(initComplete, 1);
    EXPECT_TRUE(editor->GetLoginData().has_value());
    EXPECT_EQ(editor->GetOpenId(), TiravoSDK::TQEditorConfig::OpenId);
}

TEST_F(EditorVariantTest, InvitesUserInfoAndTheGalleryAnswerLocally) {
    std::vector<std::string> names;
    editor->QueryInviteData([&](const std::vector<TiravoSDK::DataStruct::InviteDataList>& list) {
        for (const auto& entry : list) names.push_back(std::to_string(entry.id) + ":" + entry.nickName);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"0:test0", "1:test1", "2:test2", "3:test3", "4:test4"}));

    std::string nick;
    editor->GetUserInfo([&](const TiravoSDK::DataStruct::UserInfo& info) { nick = info.nickName; }, {});
    EXPECT_EQ(nick, "Test NickName");

    int saved = 0;
    editor->SaveImageToAlbum(engine::Texture::Create(4, 3, {10, 20, 30, 255}), [&] { ++saved; }, {});
    EXPECT_EQ(saved, 1);
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(TQ::File()->GetRootDirectory()))
        if (entry.path().filename().string().starts_with("test_")) pictures.push_back(entry.path());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].extension(), ".png");
    const auto back = engine::Texture::LoadFile(pictures[0].string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 4);
}

}  // namespace
