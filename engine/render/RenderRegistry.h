#pragma once
// What the render pass draws, kept per run.
#include "engine/render/LiveList.h"

namespace engine {

class Camera;
class SpriteRenderer;
class ParticleSystem;
class SpriteMask;

struct RenderRegistry {
    LiveList<Camera> cameras;
    LiveList<SpriteRenderer> sprites;
    LiveList<ParticleSystem> particles;
    LiveList<SpriteMask> spriteMasks;

    static RenderRegistry& Current();
};

}  // namespace engine
