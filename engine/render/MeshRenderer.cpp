/*
 * Projects a mesh's corners onto the frame and passes the triangles to the render device. Draw()
 * takes the corners from DeformedPositions(), then applies the object's transform and the camera.
 * Layer and order come from a SortingGroup when there is one, and both must ask the same group to
 * agree.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/PageFlipDeformer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"

namespace engine {

std::shared_ptr<const Mesh> Mesh::Plane(float size, int cells) {
    cells = std::max(cells, 1);
    auto m = std::make_shared<Mesh>();
    // Corners per row, one more than the squares: 10 cells give 11 x 11 = 121 corners and 200
    // triangles.
    const int row = cells + 1;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float u = static_cast<float>(i) / cells, fromTop = static_cast<float>(j) / cells;
            m->positions.push_back({(u - 0.5f) * size, 0, (0.5f - fromTop) * size});
            m->uvs.push_back({u, fromTop});
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // a and b are the square's upper corners, c and d those below them. With 10 cells, i =
            // 2 and j = 1 give 13, 14, 24 and 25. Both triangles wind the same way.
            auto a = static_cast<std::uint32_t>(j * row + i), b = a + 1, c = a + row, d = c + 1;
            m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
        }
    return m;
}

void MeshRenderer::OnCreated() { RenderRegistry::Current().meshes.Add(this); }

const MaterialPtr& MeshRenderer::material() {
    if (!instanced_) {
        // Cloned so that changes here do not reach other renderers sharing the material. The
        // textures themselves stay shared, as the copy holds the same pointers.
        // SetSharedMaterial() clears the flag, so the next call clones again.
        material_ = material_ ? material_->Clone() : std::make_shared<Material>();
        instanced_ = true;
    }
    return material_;
}

SortingGroup* MeshRenderer::sortingGroup() const { return gameObject().GetComponentInParent<SortingGroup>(); }

int MeshRenderer::sortingLayerValue() const {
    const SortingGroup* g = sortingGroup();
    return g ? g->sortingLayerValue() : SortingLayer::GetLayerValueFromName(sortingLayerName);
}

int MeshRenderer::sortingOrderValue() const {
    const SortingGroup* g = sortingGroup();
    return g ? g->sortingOrder : sortingOrder;
}

std::vector<Vector3> MeshRenderer::DeformedPositions() const {
    if (!mesh) return {};
    const auto* flip = gameObject().GetComponent<PageFlipDeformer>();
    return flip && flip->isActiveAndEnabled() ? flip->Deform(mesh->positions) : mesh->positions;
}

void MeshRenderer::Draw(RenderDevice& device, const Camera& camera) const {
    TexturePtr texture = material_ ? material_->mainTexture() : nullptr;
    // Corners and uvs are paired by index below, so their counts must match, and Deform() must not
    // return more corners than it was given.
    if (!mesh || !texture || mesh->uvs.size() != mesh->positions.size()) return;
    std::vector<Vector3> local = DeformedPositions();
    std::vector<MeshVertex> vertices(local.size());
    for (std::size_t i = 0; i < local.size(); ++i)
        vertices[i] = {RenderSystem::WorldToFrame(camera, transform().TransformPoint(local[i])), mesh->uvs[i], color};
    device.DrawMesh(texture.get(), vertices, mesh->indices, material_.get());
}

void MeshRenderer::ReadFields(FieldReader& f) {
    // A refused material comes back null, and Draw() then skips this renderer. Read() sets no
    // textures, so "_MainTex" has to be set in code before anything shows.
    if (f.Has("material")) SetSharedMaterial(Material::Read(f.Json()["material"], f.Origin()));
    if (f.Has("mesh")) {
        std::string name = f.Get<std::string>("mesh", "");
        // An unknown name is logged and leaves the current mesh in place.
        if (name == "Plane") mesh = Mesh::Plane();
        else Log::Error("Template " + std::string(f.Origin()) + ": no mesh \"" + name + "\"");
    }
    f.Read("color", color);
    f.Read("sortingLayerName", sortingLayerName);
    f.Read("sortingOrder", sortingOrder);
}

}  // namespace engine
