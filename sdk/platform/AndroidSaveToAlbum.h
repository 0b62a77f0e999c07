#pragma once
// Writes a picture into the device's camera folder as "image_<local time>.png" and asks the media
// scanner to index it. Without the storage permission it asks for it and ends without a callback
// (the caller may try again after the player has answered).
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace TiravoSDK {

class AndroidSaveToAlbum {
public:
    static constexpr const char* kPermission = "android.permission.WRITE_EXTERNAL_STORAGE";

    static AndroidSaveToAlbum& GetInstance();

    void SaveImageToAlbum(std::shared_ptr<engine::Texture> texture, std::function<void()> success,
                          std::function<void(const std::string&)> failure);
    bool HasSaveImageToAlbumPermission();
    void OnSaveImagesPlartform(const std::string& filePath);
    // A copy of the picture that can be read and encoded.
    static std::shared_ptr<engine::Texture> DeCompress(const engine::Texture& source);

private:
    std::function<void()> _saveSuc;
    std::function<void(const std::string&)> _saveFailed;
};

}  // namespace TiravoSDK
