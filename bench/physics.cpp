// Trigger contacts of a busy board: 300 slots in a grid with a placed kinematic piece on each,
// and one dragged piece sweeping across; one contact update (as after input). The board keeps
// one slot trigger on, the dragged sticker's; the second case has all 300 on.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

// A concave outline of 12 points, as sticker outlines are.
std::vector<Vector2> Outline(float r) {
    std::vector<Vector2> p;
    for (int i = 0; i < 12; ++i) {
        float a = 3.14159265f * i / 6, k = i % 2 ? 0.6f : 1.0f;
        p.push_back({r * k * std::cos(a), r * k * std::sin(a)});
    }
    return p;
}

void BM_TriggerUpdate(benchmark::State& state) {
    const int count = 300;
    const int triggersOn = static_cast<int>(state.range(0));
    SimClock clock;
    EngineOptions options;
    options.clock = &clock;
    Engine engine(options);
    for (int i = 0; i < count; ++i) {
        Vector3 at{static_cast<float>(i % 20) * 2, static_cast<float>(i / 20) * 2, 0};
        auto& slot = GameObject::Create("Slot");
        slot.transform().SetPosition(at);
        auto& trigger = slot.AddComponent<PolygonCollider2D>();
        trigger.SetPaths({Outline(0.8f)});
        trigger.isTrigger = true;
        trigger.SetEnabled(i < triggersOn);
        auto& placed = GameObject::Create("Placed");
        placed.transform().SetPosition(at);
        placed.AddComponent<PolygonCollider2D>().SetPaths({Outline(0.8f)});
        placed.AddComponent<Rigidbody2D>();
    }
    auto& dragged = GameObject::Create("Dragged");
    dragged.AddComponent<PolygonCollider2D>().SetPaths({Outline(1.2f)});
    dragged.AddComponent<Rigidbody2D>();
    PhysicsSystem& physics = PhysicsSystem::Current();
    physics.UpdateContacts();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        dragged.transform().SetPosition({static_cast<float>(frame % 400) * 0.1f, static_cast<float>(frame % 29), 0});
        physics.UpdateContacts();
    }
}
BENCHMARK(BM_TriggerUpdate)->Arg(1)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
