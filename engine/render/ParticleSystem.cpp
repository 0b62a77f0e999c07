/*
 * Simulates and draws particles on the CPU. OnFrame feeds frame time to Simulate, which moves and
 * retires living particles, then works out how many the rate and the bursts owe and passes the
 * counts to Emit. Play resets the clock, debt and burst position that Simulate advances, and Draw
 * turns the surviving particles into one quad apiece. Randomness comes from one generator seeded
 * once, so the same seed and the same steps give the same particles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameQuad.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 3.14159265f / 180;
}  // namespace

void ParticleSystem::OnCreated() {
    RenderRegistry::Current().particles.Add(this);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnFrame() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

template <typename Fn> void ParticleSystem::ForTree(bool withChildren, Fn fn) {
    if (!withChildren) return fn(*this);
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

// Resumes a paused system where it stood, leaves a playing one alone, and restarts the clock of a
// stopped one. Particles still alive from an earlier run are kept.
void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (!p.seeded_) p.rng_.seed(p.randomSeed), p.seeded_ = true;
        if (p.paused_) {
            p.paused_ = false;
            return;
        }
        if (p.playing_) return;
        p.playing_ = true;
        p.time_ = 0;
        p.emitDebt_ = 0;
        p.nextBurst_ = 0;
        p.cycles_ = 0;
        // Simulate stops at the first burst that is not yet due, so the list must be in time
        // order. The stable sort keeps bursts of equal time in their given order.
        std::stable_sort(p.bursts.begin(), p.bursts.end(), [](auto& a, auto& b) { return a.time < b.time; });
    });
}

// Without clear, living particles stay and Simulate goes on ageing them until they expire; only
// emission ends.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForTree(withChildren, [clear](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
        if (clear) p.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (p.playing_ || !p.particles_.empty()) p.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

float ParticleSystem::Pick(FloatRange r) {
    // Equal bounds return without drawing from the generator, so making a setting fixed also
    // shifts the random values picked after it.
    if (r.min == r.max) return r.min;
    return std::uniform_real_distribution<float>(std::min(r.min, r.max), std::max(r.min, r.max))(rng_);
}

void ParticleSystem::Emit(int count) {
    // Emit can be called before Play has seeded the generator.
    if (!seeded_) rng_.seed(randomSeed), seeded_ = true;
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Particles over the limit are dropped, not postponed: Simulate has already taken them off the
    // debt.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    std::uniform_real_distribution<float> unit(0, 1);
    Vector3 pos{}, dir{0, 1, 0};
    switch (shape) {
    case Shape::Point: {
        float a = unit(rng_) * 360 * kDegToRad;
        dir = {std::cos(a), std::sin(a), 0};
        break;
    }
    case Shape::Circle: {
        // The square root spreads points evenly by area. Without it they would crowd the centre,
        // since half of them would fall within half the radius, which is a quarter of the disc.
        float a = unit(rng_) * 360 * kDegToRad, r = radius * std::sqrt(unit(rng_));
        dir = {std::cos(a), std::sin(a), 0};
        pos = dir * r;
        break;
    }
    case Shape::Cone: {
        // Measured from +y to either side, so an angle of 25 gives directions from -25 to 25
        // degrees.
        float a = (unit(rng_) * 2 - 1) * angle * kDegToRad;
        dir = {-std::sin(a), std::cos(a), 0};
        pos = {(unit(rng_) * 2 - 1) * radius, 0, 0};
        break;
    }
    case Shape::Sprite: {
        pos = SpriteShapePoint();
        float a = unit(rng_) * 360 * kDegToRad;
        dir = {std::cos(a), std::sin(a), 0};
        break;
    }
    }
    Particle p;
    // DrawUnmasked divides by the lifetime, so it must stay above zero.
    p.lifetime = std::max(Pick(startLifetime), 1e-4f);
    p.velocity = dir * Pick(startSpeed);
    p.size = Pick(startSize);
    p.rotation = Pick(startRotation);
    p.angularVelocity = Pick(angularVelocity);
    p.color = startColor;
    p.position = pos;
    // World-space particles take the transform once, at birth. Local ones keep raw coordinates and
    // have the transform applied at drawing, so they follow the object.
    if (worldSpace) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.rotation() * p.velocity;
    }
    particles_.push_back(p);
}

Vector3 ParticleSystem::SpriteShapePoint() {
    const Sprite* sprite = shapeSprite.get();
    const Texture* texture = sprite ? sprite->texture.get() : nullptr;
    if (!texture) return {};
    // Scanning the picture is costly, so the pixel list is reused until the sprite or the
    // texture's version differs.
    if (shapeOf_ != sprite || shapeVersion_ != texture->Version()) {
        shapeOf_ = sprite;
        shapeVersion_ = texture->Version();
        shapePixels_.clear();
        // Texture rows count from the top but the stored points count from the bottom: in a sprite
        // 10 pixels high, row 0 is kept as y = 9.
        const int x0 = static_cast<int>(sprite->rect.x), y0 = static_cast<int>(sprite->rect.y);
        const int w = static_cast<int>(sprite->rect.width), h = static_cast<int>(sprite->rect.height);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (texture->GetPixel(x0 + x, y0 + y).a >= 128)
                    shapePixels_.push_back({static_cast<float>(x), static_cast<float>(h - 1 - y)});
    }
    if (shapePixels_.empty()) return {};
    const std::size_t k = std::uniform_int_distribution<std::size_t>(0, shapePixels_.size() - 1)(rng_);
    std::uniform_real_distribution<float> unit(0, 1);
    // Anywhere within the pixel, so the shape fills without a grid.
    const Vector2 px = shapePixels_[k] + Vector2{unit(rng_), unit(rng_)};
    // Turns pixels into local units around the pivot. For a 100 x 100 sprite at 100 pixels per
    // unit with its pivot at 0.5, pixel x = 100 becomes 0.5.
    const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1;
    return {(px.x - sprite->pivot.x * sprite->rect.width) / ppu, (px.y - sprite->pivot.y * sprite->rect.height) / ppu, 0};
}

// Living particles move before new ones are emitted, so a newborn is first drawn at age 0 in its
// starting place. A stopped system still gets the first half, which lets its particles finish.
void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= kGravity * gravityModifier * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;

    float before = time_;
    time_ += dt;
    float end = loop ? time_ : std::min(time_, startDelay + duration);
    // Counts just the part of the step that lies inside the emitting time. With startDelay 1 and a
    // step from 0.9 to 1.1, 0.1 seconds count.
    float emitting = std::max(0.0f, end - std::max(before, startDelay));
    emitDebt_ += rateOverTime * emitting;
    // Whole particles are emitted and the fraction is carried over. At rate 10 and steps of 0.016
    // the debt grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= n;
    Emit(n);
    // Bursts at their time within each cycle the step passed through.
    if (duration > 0) {
        // One long step may cross several cycles. With duration 5 and a step from 4.9 to 5.1, the
        // first pass fires what is left of cycle 0, then cycle 1 starts with local time 0.1 and
        // fires its bursts up to there. Bursts at or past the duration do not fire. The check for
        // a positive duration keeps this loop from running forever.
        while (true) {
            float cycleStart = startDelay + duration * static_cast<float>(cycles_);
            float local = time_ - cycleStart;
            for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= local && bursts[nextBurst_].time < duration; ++nextBurst_)
                Emit(bursts[nextBurst_].count);
            if (!loop || local < duration) break;
            ++cycles_;
            nextBurst_ = 0;
        }
    }
    // A system that does not loop counts as playing until its last particle is gone.
    if (!loop && time_ >= startDelay + duration && particles_.empty()) playing_ = false;
}

int ParticleSystem::sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName); }

void ParticleSystem::Draw(RenderDevice& device, const Camera& camera) const {
    if (particles_.empty()) return;
    DrawMasked(device, camera, maskInteraction, [&] { DrawUnmasked(device, camera); });
}

void ParticleSystem::DrawUnmasked(RenderDevice& device, const Camera& camera) const {
    const Transform& t = transform();
    // World-space particles ignore the object's scale. Local ones grow by its x scale alone, so an
    // uneven scale does not distort them.
    float scale = worldSpace ? 1 : std::abs(t.lossyScale().x);
    float aspect = sprite && sprite->rect.width > 0 ? sprite->rect.height / sprite->rect.width : 1;
    for (const auto& p : particles_) {
        float k = p.age / p.lifetime;
        // The factor goes from 1 at birth to endSize at death: with endSize 3, a particle halfway
        // through its life is drawn at twice its start size.
        float s = p.size * (1 + (endSize - 1) * k) * scale;
        if (s <= 0) continue;
        Color c = Color::Lerp(Color::White(), endColor, k);
        c = {c.r * p.color.r, c.g * p.color.g, c.b * p.color.b, c.a * p.color.a};
        Vector3 centre = worldSpace ? p.position : t.TransformPoint(p.position);
        float rot = p.rotation + (worldSpace ? 0 : t.rotation().EulerZ());
        float rad = rot * kDegToRad, cs = std::cos(rad), sn = std::sin(rad);
        float hw = s / 2, hh = s * aspect / 2;
        auto at = [&](float x, float y) {
            return RenderSystem::WorldToFrame(camera, centre + Vector3{x * cs - y * sn, x * sn + y * cs, 0});
        };
        FrameQuad q = FrameQuad::FromCorners(at(-hw, -hh), at(hw, -hh), at(-hw, hh));
        QuadDraw d = q.Draw();
        if (sprite) {
            d.texture = sprite->texture.get();
            d.source = sprite->rect;
        }
        d.color = c;
        d.material = material.get();
        device.Draw(d);
    }
}

void ParticleSystem::ReadFields(FieldReader& f) {
    // Accepts a single number or a [min, max] pair. A malformed value is logged and the earlier
    // range stays.
    auto range = [&](const char* key, FloatRange& r) {
        if (!f.Has(key)) return;
        const auto& j = f.Json()[key];
        try {
            r = j.is_array() ? FloatRange{j.at(0).get<float>(), j.at(1).get<float>()} : FloatRange{j.get<float>()};
        } catch (const std::exception&) {
            Log::Error("Template " + std::string(f.Origin()) + ": field \"" + key + "\" is not a number or a pair");
        }
    };
    f.Read("duration", duration);
    f.Read("loop", loop);
    f.Read("playOnAwake", playOnAwake);
    f.Read("startDelay", startDelay);
    range("startLifetime", startLifetime);
    range("startSpeed", startSpeed);
    range("startSize", startSize);
    range("startRotation", startRotation);
    range("angularVelocity", angularVelocity);
    f.Read("startColor", startColor);
    f.Read("gravityModifier", gravityModifier);
    f.Read("maxParticles", maxParticles);
    f.Read("worldSpace", worldSpace);
    f.Read("useUnscaledTime", useUnscaledTime);
    f.Read("rateOverTime", rateOverTime);
    f.Read("radius", radius);
    f.Read("angle", angle);
    f.Read("endColor", endColor);
    f.Read("endSize", endSize);
    f.Read("sortingLayerName", sortingLayerName);
    f.Read("sortingOrder", sortingOrder);
    ReadMaskInteraction(f, maskInteraction);
    std::string shapeName;
    f.Read("shape", shapeName);
    // An absent or unknown name leaves the shape unchanged.
    if (shapeName == "Point") shape = Shape::Point;
    else if (shapeName == "Circle") shape = Shape::Circle;
    else if (shapeName == "Cone") shape = Shape::Cone;
    else if (shapeName == "Sprite") shape = Shape::Sprite;
    if (f.Has("shapeSprite")) shapeSprite = Sprite::Load(f.Get<std::string>("shapeSprite", ""));
    if (f.Has("sprite")) sprite = Sprite::Load(f.Get<std::string>("sprite", ""));
    if (f.Has("bursts"))
        try {
            // Bursts are appended to those already present, and entries before a malformed one are
            // kept.
            for (auto& b : f.Json()["bursts"]) bursts.push_back({b.at(0).get<float>(), b.at(1).get<int>()});
        } catch (const std::exception&) {
            Log::Error("Template " + std::string(f.Origin()) + ": field \"bursts\" is not a list of [time, count]");
        }
}

}  // namespace engine
