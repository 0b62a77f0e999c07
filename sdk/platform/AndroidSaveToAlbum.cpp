/*
 * Saves a texture as a PNG in the camera folder and has the media scanner index it.
 * SaveImageToAlbum checks the permission, makes the folder, copies the pixels, writes the file and
 * asks for the scan, in that order. A std::exception in the steps after the permission check leads
 * to the failure callback. One object serves the whole run and keeps one pair of callbacks, so
 * each call replaces the pair before it.
 */
#include "sdk/platform/AndroidSaveToAlbum.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/render/Texture.h"
#include "foundation/framework/Utility.h"
#include "sdk/TimeText.h"
#include "sdk/platform/HostBridge.h"

namespace TiravoSDK {

using TiravoFramework::Utility;

AndroidSaveToAlbum& AndroidSaveToAlbum::GetInstance() { return engine::Engine::Current().RunLocal<AndroidSaveToAlbum>(); }

// Returns false right after asking, without waiting for the player's answer, so a later call is
// needed to find the permission granted.
bool AndroidSaveToAlbum::HasSaveImageToAlbumPermission() {
    HostChannel& host = HostBridge::Instance().Channel();
    if (host.HasPermission(kPermission)) return true;
    host.RequestPermission(kPermission);
    Utility::Debug::LogSDK("SaveImages.fail not ExternalStorageWrite Permission");
    return false;
}

void AndroidSaveToAlbum::SaveImageToAlbum(std::shared_ptr<engine::Texture> texture, std::function<void()> success,
                                          std::function<void(const std::string&)> failure) {
    _saveSuc = std::move(success);
    _saveFailed = std::move(failure);
    if (!HasSaveImageToAlbumPermission()) return;
    try {
        if (!texture) throw std::runtime_error("texture is null");
        const std::string folder = HostBridge::Instance().Channel().CameraFolder();
        std::filesystem::create_directories(folder);
        const std::string file = folder + "/image_" + TimeText::FileStamp(TimeText::LocalNow()) + ".png";
        const std::shared_ptr<engine::Texture> copy = DeCompress(*texture);
        if (!copy) throw std::runtime_error("the picture could not be copied");
        if (!copy->SavePng(file)) throw std::runtime_error("cannot write " + file);
        // Comes after the write, since the scanner can index only a file that exists.
        OnSaveImagesPlartform(file);
    } catch (const std::exception& e) {
        Utility::Debug::LogSDK(std::string("SaveImages.fail ") + e.what());
        if (_saveFailed) _saveFailed(e.what());
        return;
    }
    // Stands outside the try, so an exception from the success callback is not taken for a failed
    // save and cannot run the failure callback too.
    if (_saveSuc) _saveSuc();
}

void AndroidSaveToAlbum::OnSaveImagesPlartform(const std::string& filePath) {
    HostBridge::Instance().Channel().CallStatic("android.media.MediaScannerConnection", "scanFile", {filePath});
}

std::shared_ptr<engine::Texture> AndroidSaveToAlbum::DeCompress(const engine::Texture& source) {
    return engine::Texture::FromPixels(source.Width(), source.Height(), source.Pixels());
}

}  // namespace TiravoSDK
