#pragma once
// A simple particle system: particles are emitted at a rate and in bursts from a point, circle,
// cone or the opaque pixels of a sprite, move with a start speed under gravity, and fade and grow over their lifetime. It
// advances by frame time on its own, or by any step through Simulate (tests, warm-up).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"

namespace engine {

class Camera;
class RenderDevice;

// A value picked evenly between two bounds for each new particle.
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

class ParticleSystem : public Behaviour {
public:
    static constexpr const char* kTypeName = "ParticleSystem";
    enum class Shape { Point, Circle, Cone, Sprite };

    struct Particle {
        Vector3 position;  // in the system's space (local or world)
        Vector3 velocity;
        float age = 0, lifetime = 1;
        float size = 1, rotation = 0, angularVelocity = 0;
        Color color = Color::White();
    };
    struct Burst {
        float time = 0;
        int count = 0;
    };

    // Main settings.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    FloatRange startRotation{0};  // degrees
    FloatRange angularVelocity{0};  // degrees per second
    Color startColor = Color::White();
    float gravityModifier = 0;      // times 9.81 units per second squared, downwards
    int maxParticles = 1000;
    bool worldSpace = false;        // particles stay where they were emitted when the object moves
    bool useUnscaledTime = false;
    unsigned randomSeed = 1;
    // Emission.
    float rateOverTime = 10;
    std::vector<Burst> bursts;
    // Shape: particles leave along +y, spread by `angle` degrees for a cone. The sprite shape
    // starts them anywhere on `shapeSprite`'s opaque pixels (alpha at least half), as it is drawn
    // at the system's transform, in every direction; with no such pixel, from the centre.
    Shape shape = Shape::Cone;
    float radius = 0;
    float angle = 25;
    SpritePtr shapeSprite;
    // Over the lifetime: the colour goes from white to endColor (multiplied by the start colour),
    // the size from 1 to endSize times the start size.
    Color endColor = Color::White();
    float endSize = 1;
    // Renderer.
    SpritePtr sprite;  // none: a plain square
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    MaterialPtr material;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Advances by dt seconds (emitting, moving and ageing particles).
    void Simulate(float dt);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool isEmitting() const { return playing_ && !paused_ && (loop || time_ < startDelay + duration); }
    bool IsAlive() const { return isEmitting() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    int sortingLayerValue() const;

    void Draw(RenderDevice& device, const Camera& camera) const;

    void OnCreated() override;
    void OnFrame() override;
    void ReadFields(FieldReader& fields) override;

private:
    void DrawUnmasked(RenderDevice& device, const Camera& camera) const;
    float Pick(FloatRange r);
    void EmitOne();
    Vector3 SpriteShapePoint();
    template <typename Fn> void ForTree(bool withChildren, Fn fn);

    std::vector<Particle> particles_;
    std::mt19937 rng_{1};
    bool seeded_ = false;
    bool playing_ = false, paused_ = false;
    float time_ = 0;        // since Play, in the current loop
    float emitDebt_ = 0;    // fractional particles owed by the rate
    std::size_t nextBurst_ = 0;  // within the current cycle
    int cycles_ = 0;             // loops completed
    // The sprite shape's opaque pixels (from the sprite's bottom-left corner), found again when
    // the sprite or its picture changes.
    std::vector<Vector2> shapePixels_;
    const Sprite* shapeOf_ = nullptr;
    std::uint64_t shapeVersion_ = 0;
};

}  // namespace engine
