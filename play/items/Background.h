#pragma once
// One picture layer of a book: the grey picture, with the coloured one revealed through the
// background material ("_MainTex" grey, "_ColorAlbedo" coloured, "_Reveal" 0..1).
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace Corvel {
class Stage;
}

namespace Sticker::Items {

class Background : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.Items.Background";
    static constexpr const char* kReveal = "_Reveal";
    static constexpr const char* kColorAlbedo = "_ColorAlbedo";

    engine::SpriteRenderer* Renderer() const;
    const engine::SpritePtr& SpriteNone() const { return spriteNone; }
    const engine::SpritePtr& SpriteFullColored() const { return spriteFullColored; }
    const engine::SpritePtr& SpriteFullColoredZh() const { return spriteFullColoredZh; }
    Corvel::Stage* Stage() const { return stage_.Get(); }
    void SetStage(Corvel::Stage* stage);
    const engine::MaterialPtr& UsedMaterial() const { return usedMaterial; }

    // Shows the grey picture; a main page's layer sits 10 units behind its book.
    void Initialize(bool isMain);
    void UpdateMaterial(float revealValue);
    int GetSortingOrder();
    void SetSortingOrder(int index);
    void SetBackgroundSprites(engine::SpritePtr none, engine::SpritePtr fullColored);

    void OnCreated() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::SpriteRenderer* FindRenderer();
    engine::MaterialPtr usedMaterial;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::SpritePtr spriteNone, spriteFullColored, spriteFullColoredZh;
    engine::Ref<Corvel::Stage> stage_;
};

}  // namespace Sticker::Items
