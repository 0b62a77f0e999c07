#include "engine/physics/Rigidbody2D.h"

#include "engine/Resources.h"

namespace engine {

void Rigidbody2D::ReadFields(FieldReader& fields) {
    std::string type = fields.Get<std::string>("bodyType", bodyType == RigidbodyType2D::Static ? "Static" : "Kinematic");
    bodyType = type == "Static" ? RigidbodyType2D::Static : RigidbodyType2D::Kinematic;
}

}  // namespace engine
