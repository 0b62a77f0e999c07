#pragma once
// What the render pass draws, kept per run.
#include "engine/render/LiveList.h"

namespace engine {

class Camera;
class SpriteRenderer;
class ParticleSystem;
class SpriteMask;
class MeshRenderer;

struct RenderRegistry {
    LiveList<Camera> cameras;
    LiveList<SpriteRenderer> sprites;
    LiveList<ParticleSystem> particles;
    LiveList<SpriteMask> spriteMasks;
    LiveList<MeshRenderer> meshes;

    static RenderRegistry& Current();
};

}  // namespace engine
