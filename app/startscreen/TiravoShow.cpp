/*
 * Fills and shows the start screen's notices, and adds two small behaviours: one shows an object
 * after the SDK wait, the other picks a picture by system language. The publication text is set
 * first from the built-in constant, then from the online configuration, either at once or when the
 * SDK reports its start.
 */
#include "app/startscreen/TiravoShow.h"

#include "app/GeneralManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/DataStruct.h"
#include "sdk/SDKEvent.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"

namespace Sticker {

void RegisterStartScreenTypes() {
    engine::TypeRegistry::Register<TiravoShow>(TiravoShow::kTypeName);
    engine::TypeRegistry::Register<ServerDataForGameWait>(ServerDataForGameWait::kTypeName);
    engine::TypeRegistry::Register<SpriteChange>(SpriteChange::kTypeName);
}

// ---- the notices

void TiravoShow::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("tips", tips);
    fields.ReadRef("isbn", isbn);
}

engine::Text* TiravoShow::IsbnLabel() const { return isbn ? isbn->GetComponent<engine::Text>() : nullptr; }

void TiravoShow::OnCreated() {
    const GeneralManager* general = GeneralManager::Instance();
    if (isbn) {
        // A missing GeneralManager counts as the switch being off.
        isbn->SetActive(general && general->IsShowPublish);
        if (engine::Text* label = IsbnLabel()) label->text = kPublication;
    }
    // The handler may run long after this call, so it captures a Ref that it can test instead of a
    // bare pointer to this component.
    engine::Ref<TiravoShow> self(this);
    auto online = [self] {
        TiravoSDK::TQSDKBase* sdk = TiravoSDK::TQ::SDK();
        const TiravoSDK::DataStruct::GameConfig* config = sdk ? sdk->GetGameConfig() : nullptr;
        // Without a configuration the built-in text stays.
        if (!self || !config) return;
        if (engine::Text* label = self->IsbnLabel()) label->text = config->isbn;
    };
    // On Android the SDK is ready before the loading screen exists: its init-complete has passed.
    if (general && general->IsOverSDK()) online();
    else TiravoSDK::SDKEvent::InitComplete().Add(online);
}

void TiravoShow::OnStarted() {
    const GeneralManager* general = GeneralManager::Instance();
    if (tips) tips->SetActive(general && general->IsShowHealth);
}

// ---- small behaviours

namespace {
// The Ref is taken by value, so the coroutine keeps its own copy across both waits; a reference
// could outlive what it names.
engine::Routine ShowWhenSDKReady(engine::Ref<engine::GameObject> ui) {
    co_await engine::NextFrame();
    co_await GeneralManager::WaitOverSDK();
    if (ui) ui->SetActive(true);
}
}  // namespace

void ServerDataForGameWait::ReadFields(engine::FieldReader& fields) { fields.ReadRef("ui", ui); }

void ServerDataForGameWait::OnCreated() { StartRoutine(ShowWhenSDKReady(ui)); }

void SpriteChange::ReadFields(engine::FieldReader& fields) {
    fields.Read("_img", _img);
    fields.Read("_chImg", _chImg);
}

void SpriteChange::OnCreated() {
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    const std::string& path = GeneralManager::CheckIsChinese() ? _chImg : _img;
    // If the load fails the image keeps the sprite it has. Otherwise it gets its own Sprite
    // object, apart from the loaded one.
    if (auto sprite = engine::Sprite::Load(path)) image->sprite = std::make_shared<engine::Sprite>(*sprite);
}

}  // namespace Sticker
