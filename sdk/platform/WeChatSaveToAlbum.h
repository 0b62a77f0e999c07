#pragma once
// A mini-game platform's album hook. That platform is not wired in: the callbacks are kept and
// nothing is saved, and no callback runs.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace TiravoSDK {

class WeChatSaveToAlbum {
public:
    // The run's hook, made on first use.
    static WeChatSaveToAlbum& GetInstance();

    void SaveImageToAlbum(std::shared_ptr<engine::Texture> texture, std::function<void()> success,
                          std::function<void(const std::string&)> failure);

private:
    std::function<void()> _saveSuc;
    std::function<void(const std::string&)> _saveFailed;
};

}  // namespace TiravoSDK
