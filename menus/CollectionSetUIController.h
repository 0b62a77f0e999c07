#pragma once
// The popup a collection card opens: the collection's title and its four collectibles (missing
// ones grey), and play, replay and preview of the collection's own level. The actions are greyed
// and disabled while the collection is incomplete or its content downloads. A scene controller of
// "Menu"; the buttons are bound in the scene data.
#include <array>

#include "app/LevelMetadata.h"
#include "app/LevelMode.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "foundation/vemo/SceneSingleton.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Sticker {

class CollectionSetUIController : public Vemo::SceneSingleton<CollectionSetUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.CollectionSetUIController";
    static void RegisterTypes();
    static constexpr float kOverlayInSeconds = 0.15f, kOverlayOutSeconds = 0.25f;
    static constexpr float kWindowInSeconds = 0.25f, kWindowOutSeconds = 0.15f;

    float overlayAlpha = 0.8f;  // as the scene sets the overlay
    int levelNumber = 0;
    engine::Ref<engine::Image> stickerOne, stickerTwo, stickerThree, stickerFour;
    engine::Ref<engine::Image> iconButtonPlay, iconButtonReplay, iconButtonPreview;
    engine::Ref<engine::Image> imageOverlay;
    engine::Ref<engine::Button> buttonClose, buttonPlay, buttonReplay, buttonPreview;
    engine::Ref<engine::RectTransform> rectPopUp;
    engine::Ref<engine::Text> textTitle;
    engine::MaterialPtr greyScale;

    bool IsShowing() const { return _isShowing; }
    static const LevelMode& Mode() { return LevelMode::Collection; }

    void Show(const LevelMetadata& metadata);
    void Hide();
    void PlayLevel();
    void ReplayLevel();
    void PreviewLevel();

    void OnCreated() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    std::array<engine::Image*, 4> Stickers() const;
    void ResetElements();
    void FadeOverlayOut();

    bool _isShowing = false;
};

}  // namespace Sticker
