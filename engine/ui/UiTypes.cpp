/*
 * Holds the hand-kept list that makes component types known by name. Each entry hands its class's
 * kTypeName to the TypeRegistry, and the physics types are added by their own function at the end.
 * A component class that is left out here and registered nowhere else stays unknown to templates,
 * so a new one needs a line in the list as well as its header.
 */
#include "engine/Animator.h"
#include "engine/render/OutlineHighlight.h"
#include "engine/TypeRegistry.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PageFlipDeformer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void RegisterUiTypes() {
    // The null pointer only carries the type for T to be deduced from and is never dereferenced.
    // The name comes from T::kTypeName, so a class that declares none of its own but derives from
    // one that does would be registered under its base's name.
    auto add = []<typename T>(T*) { TypeRegistry::Register<T>(T::kTypeName); };
    add(static_cast<Camera*>(nullptr));
    add(static_cast<SpriteRenderer*>(nullptr));
    add(static_cast<SpriteMask*>(nullptr));
    add(static_cast<MeshRenderer*>(nullptr));
    add(static_cast<SortingGroup*>(nullptr));
    add(static_cast<PageFlipDeformer*>(nullptr));
    add(static_cast<ParticleSystem*>(nullptr));
    add(static_cast<RectTransform*>(nullptr));
    add(static_cast<Canvas*>(nullptr));
    add(static_cast<CanvasScaler*>(nullptr));
    add(static_cast<CanvasGroup*>(nullptr));
    add(static_cast<GraphicRaycaster*>(nullptr));
    add(static_cast<Image*>(nullptr));
    add(static_cast<RawImage*>(nullptr));
    add(static_cast<Text*>(nullptr));
    add(static_cast<RectMask2D*>(nullptr));
    add(static_cast<Mask*>(nullptr));
    add(static_cast<Button*>(nullptr));
    add(static_cast<Toggle*>(nullptr));
    add(static_cast<ToggleGroup*>(nullptr));
    add(static_cast<Slider*>(nullptr));
    add(static_cast<ScrollRect*>(nullptr));
    add(static_cast<HorizontalLayoutGroup*>(nullptr));
    add(static_cast<VerticalLayoutGroup*>(nullptr));
    add(static_cast<GridLayoutGroup*>(nullptr));
    add(static_cast<LayoutElement*>(nullptr));
    add(static_cast<ContentSizeFitter*>(nullptr));
    add(static_cast<AspectRatioFitter*>(nullptr));
    add(static_cast<InputField*>(nullptr));
    add(static_cast<Animator*>(nullptr));
    add(static_cast<OutlineHighlight*>(nullptr));
    add(static_cast<OutlineHighlightManager*>(nullptr));
    // Brings in the physics types, which are not in the list above.
    RegisterPhysicsTypes();
}

}  // namespace engine
