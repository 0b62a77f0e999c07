#pragma once
// Makes the colliders of its object a body of the given type. Without one a collider is static.
// Only non-dynamic bodies exist here: pieces are moved by their transforms, never simulated.
#include "engine/Component.h"

namespace engine {

enum class RigidbodyType2D { Kinematic, Static };

class Rigidbody2D : public Behaviour {
public:
    static constexpr const char* kTypeName = "Rigidbody2D";

    RigidbodyType2D bodyType = RigidbodyType2D::Kinematic;

    // The object's colliders look for their rigidbody again.
    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(FieldReader& fields) override;
};

}  // namespace engine
