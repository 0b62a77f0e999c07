#pragma once
// The dialog a completed level's card opens: the level's title and coloured thumbnail, and four
// choices: replay from scratch (one energy, free for a daily challenge), preview the finished
// picture, download it after a rewarded advertisement, or close. A scene controller of "Menu";
// the buttons are bound in the scene data. Replay and the previews leave the scene through the
// main menu (MenuLevelEntry) without closing the dialog first.
#include <memory>
#include <string>

#include "app/LevelMetadata.h"
#include "app/LevelMode.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "foundation/vemo/SceneSingleton.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Sticker {

class ReplayUIController : public Vemo::SceneSingleton<ReplayUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.ReplayUIController";
    static void RegisterTypes();
    static constexpr const char* kDownloadPlacement = "download_image_rv";
    static constexpr const char* kThumbnailFolder = "cardUIs/";
    static constexpr float kOpenSeconds = 0.15f;
    static constexpr float kOpenOvershoot = 0.2f;
    static constexpr float kThumbnailScale = 0.65f;

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> window;
    engine::Ref<engine::GameObject> buttonDownload;
    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::Image> iconThumbnail;
    engine::Ref<engine::Button> buttonReplay, buttonPreview, buttonDownloadClick, buttonClose;

    void Show(const LevelMode& levelMode, int level);
    void Hide();
    void ButtonReplay_OnClick();
    void ButtonPreview_OnClick();
    void ButtonDownload_OnClick();
    void ButtonClose_OnClick();

    // A downloaded coloured thumbnail: it goes to the card cache, and is shown only while the
    // dialog is still open on that mode, level and picture name.
    void OnThumbnailDownloaded(const LevelMode& mode, int level, const std::string& name, const engine::SpritePtr& sprite);

    // The canvas is active.
    bool IsOpen() const;
    const LevelMode* ShownMode() const { return _levelMode; }
    int ShownLevel() const { return _level; }

    void OnCreated() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void ShowThumbnail(const engine::SpritePtr& sprite);

    const LevelMode* _levelMode = nullptr;
    int _level = 0;
    std::shared_ptr<const LevelMetadata> _levelMetadata;
};

}  // namespace Sticker
