#pragma once
// An outline around a sprite: while `highlighted`, the sprite renderer on the same object gets a
// band of one colour around its visible pixels (its silhouette drawn `width` sprite-local units off
// in eight directions, just behind it). Outlines are drawn by the cameras that carry an
// OutlineHighlightManager; other cameras show the sprite alone.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/LiveList.h"

namespace engine {

class Camera;
class RenderDevice;

class OutlineHighlight : public Behaviour {
public:
    static constexpr const char* kTypeName = "OutlineHighlight";
    // The silhouette shader (content/resources/Shaders/Outline.frag).
    static constexpr const char* kShader = "Outline";

    Color color{1, 0.92f, 0.45f, 1};
    float width = 0.06f;

    bool highlighted() const { return highlighted_; }
    void SetHighlighted(bool on) { highlighted_ = on; }

    // This run's outlines that are enabled on active objects.
    static LiveList<OutlineHighlight>& All();
    void DrawOutline(RenderDevice& device, const Camera& camera) const;

    void OnCreated() override;
    void ReadFields(FieldReader& fields) override;

private:
    bool highlighted_ = false;
};

// The outline effect of a camera: it draws the highlighted outlines that camera sees.
class OutlineHighlightManager : public Behaviour {
public:
    static constexpr const char* kTypeName = "OutlineHighlightManager";

    // Every outline goes off (a level starting or ending leaves none on from before).
    void ResetHighlights();

    void OnActivated() override;
    void OnRemoved() override;

private:
    int source_ = 0;
};

}  // namespace engine
