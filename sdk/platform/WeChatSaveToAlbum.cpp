/*
 * Keeps the latest pair of callbacks in the run's one object: each call replaces the pair before
 * it, and the texture is not kept.
 */
#include "sdk/platform/WeChatSaveToAlbum.h"

#include "engine/Engine.h"

namespace TiravoSDK {

WeChatSaveToAlbum& WeChatSaveToAlbum::GetInstance() { return engine::Engine::Current().RunLocal<WeChatSaveToAlbum>(); }

void WeChatSaveToAlbum::SaveImageToAlbum(std::shared_ptr<engine::Texture>, std::function<void()> success,
                                         std::function<void(const std::string&)> failure) {
    _saveSuc = std::move(success);
    _saveFailed = std::move(failure);
}

}  // namespace TiravoSDK
