/*
 * Stands in for a host platform by answering from TQEditorConfig, fixed test data and alerts. Most
 * methods call the base first and then produce the outcome themselves. Where the base is handed
 * nullptr for a callback, this class makes that call, so the caller hears only once. Advertisement
 * outcomes wait for a button on an alert, whereas sharing, invites and user info succeed before
 * the method returns.
 */
#include "sdk/platform/TQEditor.h"

#include <ctime>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "foundation/framework/AlertManager.h"
#include "foundation/framework/Utility.h"
#include "foundation/framework/UtilityRectUI.h"
#include "sdk/SDKEvent.h"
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
    // Starts as "" so that a failed time conversion yields an empty stamp. The pattern needs 19
    // characters and a terminator for a four-digit year, well within 32.
    char text[32] = "";
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d-%H-%M-%S", &local);
    return text;
}
}  // namespace

std::string TQEditor::GetOpenId() { return TQEditorConfig::OpenId; }

bool TQEditor::IsPrivacy() {
    // A stored 1 overrides the configuration and answers false; with another value, or the default
    // 0 when nothing is stored, the configured switch decides.
    if (StoragerManager::Instance().GetInt(StoragerManager::tq_isPrivacy, 0, true) == 1) return false;
    return TQEditorConfig::IsPrivacy;
}

bool TQEditor::IsArchive() { return TQEditorConfig::IsArchive; }

void TQEditor::ShowBanner(engine::Rect rect) {
    TQSDKBase::ShowBanner(rect);
    if (!_bannerGo) {
        engine::Canvas* canvas = TiravoFramework::AlertManager::Instance().AlertCanvas();
        const engine::GameObject* prefab = engine::Resources::LoadTemplate(kBannerPath);
        // Leaves _bannerGo unset, so the next show tries again.
        if (!canvas || !prefab) return;  // the loader has said why
        engine::GameObject& banner = engine::Instantiate(*prefab, &canvas->transform(), false);
        TiravoFramework::Utility::RectUI::SetHeight(banner, TQEditorConfig::BannerStyle().height);
        _bannerGo = &banner;
    }
    // Repeated on each show, because objects added to the canvas since the last one would
    // otherwise be drawn over the strip.
    _bannerGo->transform().SetAsLastSibling();
    _bannerGo->SetActive(true);
}

void TQEditor::HideBanner() {
    TQSDKBase::HideBanner();
    // Only hidden, so the next ShowBanner reuses the same object; hiding before a first show does
    // nothing here.
    if (_bannerGo) _bannerGo->SetActive(false);
}

void TQEditor::AlertInters(const std::string& message) {
    // The alert may be answered after this component is gone, so the button holds a Ref that can
    // be tested and not a bare this.
    engine::Ref<TQSDKBase> self(this);
    TiravoFramework::AlertManager::Instance().AlertOK(message, [self] {
        if (!self) return;
        // Looked up when OK is pressed, not when the alert opens, so the callback set at that
        // moment is the one that runs. It comes before the close event.
        if (self->InterstitialCallback) self->InterstitialCallback(true);
        SDKEvent::IntersClose().Invoke();
    });
}

void TQEditor::ShowInters(BoolCallback completion, const std::string& scene) {
    TQSDKBase::ShowInters(std::move(completion), scene);
    AlertInters("show inters ad");
}

void TQEditor::ShowIntersByPause(std::int32_t level, BoolCallback completion, const std::string& scene) {
    TQSDKBase::ShowIntersByPause(level, std::move(completion), scene);
    AlertInters("Show Inters By Pause");
}

void TQEditor::ShowIntersByFinish(std::int32_t level, BoolCallback completion, const std::string& scene) {
    TQSDKBase::ShowIntersByFinish(level, std::move(completion), scene);
    AlertInters("Show Inters By Finish");
}

void TQEditor::ShowReward(const std::string&, Action success, Action failure) {
    // Opens the request directly without going through the base's ShowReward, and the scene is
    // ignored. It must be open before the alert is shown, since FinishReward acts on the waiting
    // request.
    OpenReward(std::move(success), std::move(failure));
    // The request takes one outcome; an answer when none is waiting raises nothing.
    engine::Ref<TQSDKBase> self(this);
    // Both buttons share this handler. FinishReward reports whether a request was waiting, and
    // RewardClose is raised only then, after the request has been settled.
    auto answer = [self](bool granted) {
        if (self && self->FinishReward(granted)) SDKEvent::RewardClose().Invoke(granted);
    };
    TiravoFramework::AlertManager::Instance().AlertOkAndCancel(
        "show reward ad", [answer] { answer(true); }, [answer] { answer(false); });
}

// Neither calls the base nor uses the failure callback: going on is the only outcome here.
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
    // Produces ids 0 to 4 with the names "test0" to "test4", all with the same avatar.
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
    // Only failure is handed to the base; success is kept back and called below with the test
    // user.
    TQSDKBase::GetUserInfo(nullptr, std::move(failure));
    if (success) success(DataStruct::UserInfo{"Test NickName", TQEditorConfig::AvatarUrl});
}

void TQEditor::SaveImageToAlbum(std::shared_ptr<engine::Texture> texture, Action success, TextCallback failure) {
    TQSDKBase::SaveImageToAlbum(texture, nullptr, nullptr);
    TQFileBase* file = TQ::File();
    // Without a file layer the picture goes to the working directory, as "./test_<stamp>.png". The
    // stamp is exact to the second, so two saves within one second share a path.
    const std::string path = (file ? file->GetRootDirectory() : std::string(".")) + "/test_" + LocalStamp() + ".png";
    // A null texture takes the same way out as a failed write: a log line, then failure if one was
    // given, and no success.
    if (!texture || !texture->SavePng(path)) {
        Log("TQEditor.SaveImageToAlbum: the picture could not be written to " + path);
        if (failure) failure("SaveImageToAlbum failed");
        return;
    }
    if (success) success();
}

}  // namespace TiravoSDK
