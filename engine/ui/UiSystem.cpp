/*
 * Turns the live canvases into drawing and hit tests. Canvases become batches, and a batch's
 * object tree is flattened into a list of nodes that carry the alpha, clip and raycast state
 * gathered from above. Drawing walks that list forwards and raycasting walks it backwards, so both
 * agree on what lies on top. In a frame the pre-render hook lays out first, then stores the
 * batches in the shared run state, from which Source makes the render items; RaycastGraphics and
 * DrawAll collect batches of their own.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <functional>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshEffect.h"

namespace engine {

namespace {

// One canvas drawn as a unit: a root canvas, or a nested one that overrides the sorting.
struct Batch {
    Canvas* canvas;
    Canvas* root;
    Camera* camera;  // null: overlay
    int layer, order;
    int sequence;
};

// Begin and end kinds come in pairs around the subtree they cover, like brackets, so a plain walk
// over the list can push and pop device state.
struct Node {
    Graphic* graphic;
    bool clipped;
    Rect clip;  // screen pixels
    float alpha;
    bool blocksRaycasts;
    bool drawn;
    // A Mask's shape starts (its graphic) or ends (null) here, or a mesh effect's flat picture
    // starts or ends: no graphic drawn of its own.
    enum class Kind { Graphic, MaskBegin, MaskEnd, CaptureBegin, CaptureEnd } kind = Kind::Graphic;
    UiMeshEffect* effect = nullptr;
};

struct UiState {
    bool installed = false;
    UiRegistry registry;
    std::vector<Batch> batches;  // of the frame being drawn
};

UiState& State() { return Engine::Current().RunLocal<UiState>(); }

std::vector<Batch> CollectBatches() {
    std::vector<Batch> out;
    int seq = 0;
    for (Canvas* c : State().registry.canvases.Live()) {
        bool root = c->isRootCanvas();
        // A nested canvas that does not override sorting is drawn as part of the batch above it.
        if (!root && !c->overrideSorting) continue;
        Canvas* r = c->rootCanvas();
        out.push_back({c, r, c->renderCamera(), c->sortingLayerValue(), c->sortingOrder, seq++});
    }
    return out;
}

// The upright box around the four projected corners; a rotated rect therefore gets a box larger
// than itself.
Rect ScreenBounds(const RectTransform& rt, const Canvas& root) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    Vector2 lo = root.WorldToScreen(c[0]), hi = lo;
    for (auto& p : c) {
        Vector2 s = root.WorldToScreen(p);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rects that do not overlap give zero size, not a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The graphics of a batch in drawing order, with what the groups and masks above say.
void CollectNodes(const Batch& b, std::vector<Node>& out) {
    struct State {
        float alpha = 1;
        bool blocks = true;
        bool clipped = false;
        Rect clip;
    };
    // The state goes by value, so what one object adds reaches its children but not its siblings.
    std::function<void(GameObject&, State)> visit = [&](GameObject& go, State s) {
        if (!go.activeInHierarchy()) return;
        if (&go != &b.canvas->gameObject())
            if (auto* c = go.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) return;  // its own batch
        for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // A group that ignores its parents starts over: under an alpha of 0.5, its own 0.8
            // stays 0.8, where it would otherwise become 0.4.
            if (g->ignoreParentGroups) s.alpha = g->alpha, s.blocks = g->blocksRaycasts;
            else s.alpha *= g->alpha, s.blocks = s.blocks && g->blocksRaycasts;
        }
        bool showOwn = true;
        RectMask2D* mask = nullptr;
        Mask* shaped = nullptr;  // masks by its graphic's shape as well as by its rect
        for (RectMask2D* m : go.GetComponents<RectMask2D>())
            if (m->enabled()) {
                mask = m;
                if (auto* full = dynamic_cast<Mask*>(m)) showOwn = full->showMaskGraphic, shaped = full;
            }
        UiMeshEffect* effect = nullptr;
        for (UiMeshEffect* e : go.GetComponents<UiMeshEffect>())
            if (e->enabled() && e->Reshapes()) effect = e;
        // Opened before the object's own graphics, so that they land in the picture too.
        if (effect) out.push_back({nullptr, false, {}, s.alpha, false, false, Node::Kind::CaptureBegin, effect});
        Graphic* shape = nullptr;
        for (Graphic* g : go.GetComponents<Graphic>())
            if (g->enabled()) {
                // Added before this object's own mask narrows the clip, so a mask's rect clips its
                // children and not its own graphic. A hidden mask graphic stays in the list as not
                // drawn, which keeps it open to raycasts.
                out.push_back({g, s.clipped, s.clip, s.alpha, s.blocks, showOwn});
                if (!shape) shape = g;
            }
        if (mask) {
            Rect r = ScreenBounds(RectTransform::Ensure(go), *b.root);
            s.clip = s.clipped ? Intersect(s.clip, r) : r;
            s.clipped = true;
        }
        if (shaped && shape) out.push_back({shape, false, {}, s.alpha, s.blocks, true, Node::Kind::MaskBegin});
        for (auto& child : go.children()) visit(*child, s);
        if (shaped && shape) out.push_back({nullptr, false, {}, 0, false, false, Node::Kind::MaskEnd});
        if (effect) out.push_back({nullptr, false, {}, s.alpha, false, false, Node::Kind::CaptureEnd, effect});
    };
    // Groups above a nested batch still count.
    State start;
    if (GameObject* parent = b.canvas->gameObject().parentObject()) {
        start.alpha = CanvasGroup::AlphaAt(*parent);
        start.blocks = CanvasGroup::BlocksRaycastsAt(*parent);
    }
    visit(b.canvas->gameObject(), start);
}

void DrawBatch(const Batch& b, RenderDevice& device) {
    std::vector<Node> nodes;
    CollectNodes(b, nodes);
    float h = static_cast<float>(Screen::height());
    for (const Node& n : nodes) {
        if (n.kind == Node::Kind::MaskBegin) {
            // The shape counts however the mask graphic itself is shown.
            Graphic* g = n.graphic;
            Canvas* root = b.root;
            device.PushMask([g, root, &device] {
                // The shape is drawn at alpha 1, whatever the groups above say.
                UiDrawContext ctx{device, *root, 1};
                Engine::Guard("UI mask", [&] { g->Draw(ctx); });
            });
            continue;
        }
        if (n.kind == Node::Kind::MaskEnd) {
            device.PopMask();
            continue;
        }
        if (n.kind == Node::Kind::CaptureBegin) {
            device.BeginTarget(n.effect->Capture(device.Width(), device.Height()));
            continue;
        }
        if (n.kind == Node::Kind::CaptureEnd) {
            // The target must be closed before the effect draws, so that the mesh does not go into
            // its own picture.
            device.EndTarget();
            UiDrawContext ctx{device, *b.root, n.alpha};
            Texture& flat = n.effect->Capture(device.Width(), device.Height());
            Engine::Guard("UI mesh effect", [&] { n.effect->DrawReshaped(ctx, flat); });
            continue;
        }
        if (!n.drawn || n.alpha <= 0) continue;
        // Clips count y up from the bottom and the device counts down from the top: with h 1080, a
        // clip from y 100 to 300 starts at 780.
        if (n.clipped) device.PushClip({n.clip.x, h - n.clip.yMax(), n.clip.width, n.clip.height});
        UiDrawContext ctx{device, *b.root, n.alpha};
        Engine::Guard("UI draw", [&] { n.graphic->Draw(ctx); });
        if (n.clipped) device.PopClip();
    }
}

void Source(const Camera* camera, std::vector<RenderItem>& out) {
    auto& batches = State().batches;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const Batch& b = batches[i];
        // A null camera asks for the overlay batches.
        if (b.camera != camera) continue;
        float distance = b.root->renderMode == RenderMode::ScreenSpaceCamera ? b.root->planeDistance : 0;
        if (camera && b.root->renderMode == RenderMode::WorldSpace) {
            const Transform& ct = camera->transform();
            // Depth along the camera's own forward axis: an unrotated camera at z -10 has a canvas
            // at z 5 at distance 15.
            distance = (ct.rotation().Inverse() * (b.canvas->transform().position() - ct.position())).z;
        }
        // Takes the index and not a reference, as the batch list is replaced before each render;
        // the bounds check covers a list that has since shrunk.
        out.push_back({b.layer, b.order, distance, [i](RenderDevice& d) {
                           auto& all = State().batches;
                           if (i < all.size()) DrawBatch(all[i], d);
                       }});
    }
}

}  // namespace

UiRegistry& UiSystem::Registry() { return State().registry; }

bool UiSystem::Installed() { return State().installed; }

bool UiSystem::Install(std::optional<RenderDeviceSettings> display) {
    UiState& s = State();
    bool ok = true;
    // Opened before the hooks go in, because the render hooks are added only if there is a current
    // RenderSystem by then.
    if (display) ok = RenderSystem::Open(*display) != nullptr;
    if (s.installed) return ok;
    s.installed = true;
    Engine& e = Engine::Current();
    e.AddHook(Engine::Phase::Input, [] {
        Input::Update();
        auto& events = Input::FrameEvents();
        if (!events.empty()) EventSystem::current().Process(events);
    });
    if (RenderSystem* rs = RenderSystem::Current()) {
        rs->AddPreRender([] {
            // Layout must be done before anything draws, as mask clips are computed from the rects
            // when a batch is drawn.
            UpdateLayout();
            State().batches = CollectBatches();
        });
        rs->AddSource(Source);
    }
    return ok;
}

void UiSystem::UpdateLayout() {
    for (Canvas* c : State().registry.canvases.Live()) {
        // Nested canvases are covered by the layout of their root's tree.
        if (!c->isRootCanvas()) continue;
        c->FitToScreen();
        LayoutUtility::LayoutTree(c->rectTransform());
    }
}

void UiSystem::UpdateLayout(Canvas& inside) {
    Canvas* root = inside.rootCanvas();
    root->FitToScreen();
    LayoutUtility::LayoutTree(root->rectTransform());
}

void UiSystem::RaycastGraphics(Vector2 screen, std::vector<RaycastResult>& out) {
    for (const Batch& b : CollectBatches()) {
        auto* raycaster = b.canvas->GetComponent<GraphicRaycaster>();
        if (!raycaster || !raycaster->enabled()) continue;
        std::vector<Node> nodes;
        CollectNodes(b, nodes);
        // Topmost first. Neither the drawn flag nor the alpha is checked, so a hidden mask graphic
        // or a fully faded one can still be hit.
        for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
            const Node& n = nodes[i];
            if (n.kind != Node::Kind::Graphic) continue;
            if (!n.graphic->raycastTarget || !n.blocksRaycasts) continue;
            if (n.clipped && !n.clip.Contains(screen)) continue;
            if (!n.graphic->HitTest(screen, *b.root)) continue;
            RaycastResult r;
            r.gameObject = &n.graphic->gameObject();
            r.camera = b.camera;
            r.sortingLayer = b.layer;
            r.sortingOrder = b.order;
            // Later batches and later nodes get a greater depth: batch 2, node 7 gives 200007. The
            // ranks stay in order while a batch has at most 100000 nodes.
            r.depth = b.sequence * 100000 + i;
            r.distance = b.root->renderMode == RenderMode::ScreenSpaceCamera ? b.root->planeDistance : 0;
            r.screenPosition = screen;
            r.worldPosition = b.root->ScreenToWorld(screen, n.graphic->transform());
            out.push_back(r);
        }
    }
}

void UiSystem::DrawAll(RenderDevice& device) {
    UpdateLayout();
    auto batches = CollectBatches();
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        // Camera batches come first and overlays last; within those the layer decides, then the
        // order, and ties keep the collected order because the sort is stable.
        if ((a.camera == nullptr) != (b.camera == nullptr)) return a.camera != nullptr;
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.order < b.order;
    });
    for (const Batch& b : batches) DrawBatch(b, device);
}

}  // namespace engine
