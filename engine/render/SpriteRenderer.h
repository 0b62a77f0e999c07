#pragma once
// Draws a sprite at its object's transform, in the order its sorting layer and order give.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Camera;
class RenderDevice;

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Behaviour {
public:
    static constexpr const char* kTypeName = "SpriteRenderer";

    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};  // world units, for sliced drawing
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // The material every renderer using it shares (none: plain tint).
    const MaterialPtr& sharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialPtr m) { material_ = std::move(m); instanced_ = false; }
    // This renderer's own copy, made on first use (as a material instance is).
    const MaterialPtr& material();
    void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }

    // World-space bounds of what is drawn (x, y of the lower-left corner).
    Rect bounds() const;
    int sortingLayerValue() const;
    // The sprite's corners in its object's space: lower-left and size.
    Rect LocalRect() const;

    void Draw(RenderDevice& device, const Camera& camera) const;

    // In the view of a camera that draws its layer, checked once a frame after drawing (whether
    // or not anything is drawn). A renderer that is inactive, disabled or without a sprite is out
    // of view; the events are raised when that changes.
    bool isVisible() const { return visible_; }
    UiEvent<> onBecameVisible, onBecameInvisible;

    void OnCreated() override;
    void ReadFields(FieldReader& fields) override;

private:
    void DrawUnmasked(RenderDevice& device, const Camera& camera) const;
    MaterialPtr material_;
    bool instanced_ = false;
    bool visible_ = false;
    friend struct SpriteVisibility;
};

}  // namespace engine
