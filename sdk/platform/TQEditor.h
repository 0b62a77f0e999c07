#pragma once
// The editor variant of the platform layer, for running the game with no host platform: the test
// user's identity, sharing and invites that succeed at once, five test invite entries, and the
// gallery as a PNG file in the platform's file folder. SDKConfig::AddEditorComponent picks it.
#include "sdk/TQSDKBase.h"

namespace TiravoSDK {

class TQEditor : public TQSDKBase {
public:
    static constexpr const char* kTypeName = "TiravoSDK.TQEditor";
    static constexpr int kTestInvites = 5;

    std::string GetOpenId() override;
    bool IsPrivacy() override;
    bool IsArchive() override;
    // The start-up chain goes on after online data.
    void GetOnLineDataSuc(Action success, TextCallback failure) override;
    void VibrateShort() override;
    void VibrateLong() override;
    void Share(const std::string& location, BoolCallback callback) override;
    void Invite(BoolCallback callback) override;
    void QueryInviteData(InviteCallback callback) override;
    void GetUserInfo(UserInfoCallback success, TextCallback failure) override;
    // Writes "test_<yyyy-MM-dd-HH-mm-ss>.png" into the platform's file folder.
    void SaveImageToAlbum(std::shared_ptr<engine::Texture> texture, Action success, TextCallback failure) override;
};

}  // namespace TiravoSDK
