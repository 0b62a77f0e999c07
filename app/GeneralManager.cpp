/*
 * Brings the game up in one pass through OnCreated: the archive store, the start-up flags, the
 * menus' metadata, then the settings of SetGameConfig and last the SDK itself. The SDK answers
 * through OnInitComplete, which raises the flag polled by WaitOverSDK and fills
 * Glimmerfold_UserProfile. Outside that path, a memory warning from the SDK goes to
 * ReleseResources until the object is removed.
 */
#include "app/GeneralManager.h"

#include "app/Glimmerfold_UserProfile.h"
#include "app/MainCardCache.h"
#include "app/MetaDataConfig.h"
#include "app/storage/StorageMgr.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/Utility.h"
#include "sdk/SDKConfig.h"
#include "sdk/SDKEvent.h"
#include "sdk/SDKSettings.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"
#include "sdk/platform/AndroidConfig.h"

namespace Sticker {

using TiravoFramework::FrameworkConfig;
using TiravoFramework::Utility;
using TiravoSDK::SDKConfig;
using TiravoSDK::SDKEvent;
using TiravoSDK::TQ;

void GeneralManager::RegisterTypes() { engine::TypeRegistry::Register<GeneralManager>(kTypeName); }

void GeneralManager::OnCreated() {
    StorageMgr::Instance().Init();
    // The handler holds a bare this, so OnRemoved has to take it off again by the same owner key.
    SDKEvent::WeChatOnMemoryWarning().Add([this] { ReleseResources(); }, this);
    IsIAA = true;
    Debug = false;
    IsShowHealth = true;
    IsShowPublish = true;
    engine::MarkPersistent(gameObject());
    // Set ahead of TQ::Init, so Instance() already finds this object if init-complete is raised
    // inside that call.
    s_instance = this;
    MetaDataConfig::GetInstance().Init();
    SetGameConfig();
    // Before TQ::Init: on Android init-complete is raised inside it.
    engine::Ref<GeneralManager> self = this;
    // OnRemoved leaves this handler subscribed; the Ref it captured tests false once the object is
    // destroyed, and the call then does nothing.
    SDKEvent::InitComplete().Add([self] { if (self) self->OnInitComplete(); }, this);
    TQ::Init();
    if (TiravoSDK::TQSDKBase* sdk = TQ::SDK()) {
        // The order of this answer and InitData does not matter: SetInviteCount writes the count
        // to the store, and InitData reads it back from there.
        sdk->QueryInviteData([self](const std::vector<TiravoSDK::DataStruct::InviteDataList>& list) {
            if (!self) return;
            Glimmerfold_UserProfile::GetInstance().SetInviteCount(static_cast<int>(list.size()));
            Utility::Debug::Log("Invite count:" + std::to_string(list.size()));
        });
    }
}

void GeneralManager::OnRemoved() { SDKEvent::WeChatOnMemoryWarning().RemoveAll(this); }

void GeneralManager::SetGameConfig() {
    engine::Input::SetMultiTouchEnabled(false);
    SDKConfig::GameName = "Glimmerfold_";
    SDKConfig::IsFreeReward = false;
    // Off in the shipped build; the settings file or --editor-variant may ask for the editor variant.
    SDKConfig::AddEditorComponent = TiravoSDK::SDKSettings::UseEditorVariant;
    SDKConfig::IsLog = false;
    // The game's analytics app key comes from the SDK settings file.
    if (!TiravoSDK::SDKSettings::AndroidGameUmid.empty()) TiravoSDK::AndroidConfig::UMID = TiravoSDK::SDKSettings::AndroidGameUmid;
    _androidOnlineCSV = 2;
    FrameworkConfig::RenderMode = 0;
    FrameworkConfig::ReferenceResolution = {1242, 2208};
    FrameworkConfig::DialogSortingOrder = 20002;
    FrameworkConfig::AlertSortingOrder = 2222;
}

void GeneralManager::OnInitComplete() {
    _isOverSDK = true;
    // No paid items are offered in this build.
    IsIAA = true;
    Glimmerfold_UserProfile::GetInstance().InitData();
}

bool GeneralManager::CheckIsChinese() {
    switch (engine::Device::systemLanguage()) {
        case engine::SystemLanguage::Chinese:
        case engine::SystemLanguage::ChineseSimplified:
        case engine::SystemLanguage::ChineseTraditional: return true;
        default: return false;
    }
}

void GeneralManager::ReleseResources() {
    // The cache is emptied first, so that assets only it was holding count as unused in the next
    // call.
    if (MainCardCache* cache = MainCardCache::Current()) cache->ClearAllCache();
    engine::Resources::UnloadUnused();
}

engine::Routine GeneralManager::WaitOverSDK() {
    bool over = false;
    // The instance is looked up afresh in each round: it may not exist yet, and while there is
    // none the wait goes on.
    do {
        GeneralManager* general = Instance();
        over = general && general->IsOverSDK();
        co_await engine::NextFrame();
    } while (!over);
}

}  // namespace Sticker
