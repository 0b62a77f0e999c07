#pragma once
// Lets the event system hit the graphics of its canvas; a canvas without one takes no pointer
// events.
#include "engine/Component.h"

namespace engine {

class GraphicRaycaster : public Behaviour {
public:
    static constexpr const char* kTypeName = "GraphicRaycaster";
};

}  // namespace engine
