#include "sdk/platform/TQEditor.h"

#include <ctime>

#include "engine/render/Texture.h"
#include "foundation/framework/Utility.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQ.h"
#include "sdk/TQFileBase.h"
#include "sdk/platform/TQEditorConfig.h"

namespace TiravoSDK {

namespace {
void Log(const std::string& line) { TiravoFramework::Utility::Debug::LogSDK(line); }

std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "";
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d-%H-%M-%S", &local);
    return text;
}
}  // namespace

std::string TQEditor::GetOpenId() { return TQEditorConfig::OpenId; }

bool TQEditor::IsPrivacy() {
    if (StoragerManager::Instance().GetInt(StoragerManager::tq_isPrivacy, 0, true) == 1) return false;
    return TQEditorConfig::IsPrivacy;
}

bool TQEditor::IsArchive() { return TQEditorConfig::IsArchive; }

void TQEditor::GetOnLineDataSuc(Action success, TextCallback) {
    if (success) success();
}

void TQEditor::VibrateShort() {
    TQSDKBase::VibrateShort();
    Log("TQEditor.VibrateShort");
}

void TQEditor::VibrateLong() {
    TQSDKBase::VibrateLong();
    Log("TQEditor.VibrateLong");
}

void TQEditor::Share(const std::string& location, BoolCallback callback) {
    TQSDKBase::Share(location, nullptr);
    if (callback) callback(true);
}

void TQEditor::Invite(BoolCallback callback) {
    TQSDKBase::Invite(nullptr);
    if (callback) callback(true);
}

void TQEditor::QueryInviteData(InviteCallback callback) {
    TQSDKBase::QueryInviteData(nullptr);
    if (!callback) return;
    std::vector<DataStruct::InviteDataList> list;
    for (int id = 0; id < kTestInvites; ++id) {
        DataStruct::InviteDataList entry;
        entry.id = id;
        entry.nickName = "test" + std::to_string(id);
        entry.avatar = TQEditorConfig::AvatarUrl;
        list.push_back(std::move(entry));
    }
    callback(list);
}

void TQEditor::GetUserInfo(UserInfoCallback success, TextCallback failure) {
    TQSDKBase::GetUserInfo(nullptr, std::move(failure));
    if (success) success(DataStruct::UserInfo{"Test NickName", TQEditorConfig::AvatarUrl});
}

void TQEditor::SaveImageToAlbum(std::shared_ptr<engine::Texture> texture, Action success, TextCallback failure) {
    TQSDKBase::SaveImageToAlbum(texture, nullptr, nullptr);
    TQFileBase* file = TQ::File();
    const std::string path = (file ? file->GetRootDirectory() : std::string(".")) + "/test_" + LocalStamp() + ".png";
    if (!texture || !texture->SavePng(path)) {
        Log("TQEditor.SaveImageToAlbum: the picture could not be written to " + path);
        if (failure) failure("SaveImageToAlbum failed");
        return;
    }
    if (success) success();
}

}  // namespace TiravoSDK
