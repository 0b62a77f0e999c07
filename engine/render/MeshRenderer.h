#pragma once
// Draws a mesh in the world with its material's "_MainTex", bent by a PageFlipDeformer on the same
// object when there is one. It sorts by the nearest SortingGroup on its object or above it, else
// by its own layer and order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;
class RenderDevice;
class SortingGroup;

// Triangles in the object's own space; uv 0..1 across the texture, v running down the picture.
struct Mesh {
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;

    // A plane of size x size units in x and z about the origin (normal +y), cells x cells
    // squares; u runs along +x, v down from +z.
    static std::shared_ptr<const Mesh> Plane(float size = 10, int cells = 10);
};

class MeshRenderer : public Behaviour {
public:
    static constexpr const char* kTypeName = "MeshRenderer";

    std::shared_ptr<const Mesh> mesh;
    Color color = Color::White();
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    const MaterialPtr& sharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialPtr m) { material_ = std::move(m); instanced_ = false; }
    // This renderer's own copy, made on first use.
    const MaterialPtr& material();

    // The group that sorts this renderer, or null.
    SortingGroup* sortingGroup() const;
    int sortingLayerValue() const;
    int sortingOrderValue() const;
    // The mesh's corners in the object's space after the deformer's bend.
    std::vector<Vector3> DeformedPositions() const;

    void Draw(RenderDevice& device, const Camera& camera) const;

    void OnCreated() override;
    void ReadFields(FieldReader& fields) override;

private:
    MaterialPtr material_;
    bool instanced_ = false;
};

}  // namespace engine
