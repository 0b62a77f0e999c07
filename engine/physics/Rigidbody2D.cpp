/*
 * Tells the colliders on its object when a rigidbody arrives or goes, and reads the body type.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/physics/Collider2D.h"

namespace engine {

void Rigidbody2D::OnCreated() {
    for (Collider2D* c : gameObject().GetComponents<Collider2D>()) c->RigidbodyChanged();
}
void Rigidbody2D::OnRemoved() { OnCreated(); }

void Rigidbody2D::ReadFields(FieldReader& fields) {
    std::string type = fields.Get<std::string>("bodyType", bodyType == RigidbodyType2D::Static ? "Static" : "Kinematic");
    // Any text other than "Static" gives Kinematic; the fallback above is the present type.
    bodyType = type == "Static" ? RigidbodyType2D::Static : RigidbodyType2D::Kinematic;
}

}  // namespace engine
