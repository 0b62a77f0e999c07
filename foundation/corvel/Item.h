#pragma once
// Base of the objects a stage places (the sticker book page and anything else a level holds).
#include <string>

#include "engine/Component.h"

namespace Corvel {

class Item : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Corvel.Item";

    const std::string& Id() const { return id; }
    void SetId(std::string value) { id = std::move(value); }

    // Copies made in the editor are named "Book (2)"; the stage writes the plain name.
    virtual void OnValidate();

    void ReadFields(engine::FieldReader& fields) override;

protected:
    std::string id;
};

}  // namespace Corvel
