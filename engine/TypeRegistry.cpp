/*
 * Makes and copies components through functions stored per type. Registration fills three maps:
 * name to factory, type to cloner, and type to name for messages and lookups.
 */
#include "engine/TypeRegistry.h"

#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Log.h"

namespace engine {
namespace {
struct Registry {
    std::map<std::string, std::pair<std::type_index, TypeRegistry::Factory>, std::less<>> byName;
    std::map<std::type_index, TypeRegistry::Cloner> cloners;
    std::map<std::type_index, std::string> names;
};
Registry& R() {
    // Built on first use, so registrations made during static initialisation work in any order.
    static Registry r;
    return r;
}
}  // namespace

void TypeRegistry::AddName(std::string name, std::type_index type, Factory make) {
    // The name is copied here first because the next line moves it away.
    R().names.insert_or_assign(type, name);
    R().byName.insert_or_assign(std::move(name), std::make_pair(type, std::move(make)));
}
void TypeRegistry::AddCloner(std::type_index type, Cloner clone) { R().cloners.insert_or_assign(type, std::move(clone)); }

std::unique_ptr<Component> TypeRegistry::Create(std::string_view fullName) {
    auto it = R().byName.find(fullName);
    // A type without a default constructor is registered with an empty factory: Has() is true for
    // it, yet Create() returns null.
    if (it == R().byName.end() || !it->second.second) return nullptr;
    return it->second.second();
}

std::unique_ptr<Component> TypeRegistry::Clone(const Component& original) {
    // Looked up by the object's dynamic type, which the cloner's static_cast relies on.
    auto it = R().cloners.find(std::type_index(typeid(original)));
    if (it == R().cloners.end() || !it->second) {
        Log::Error("TypeRegistry: cannot copy a component of type " + NameOf(original));
        return nullptr;
    }
    return it->second(original);
}

std::string TypeRegistry::NameOf(const Component& c) {
    auto it = R().names.find(std::type_index(typeid(c)));
    return it != R().names.end() ? it->second : typeid(c).name();
}

bool TypeRegistry::Has(std::string_view fullName) { return R().byName.contains(fullName); }

}  // namespace engine
