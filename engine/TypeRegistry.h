#pragma once
// Component types by full type name (for templates read from data) and by C++ type (for
// copying objects). Templates can only name registered types: data never runs code.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace engine {

class Component;

class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Cloner = std::function<std::unique_ptr<Component>(const Component&)>;

    template <typename T> static void Register(std::string fullName) {
        RegisterClone<T>();
        Factory make;
        if constexpr (std::is_default_constructible_v<T>) make = [] { return std::make_unique<T>(); };
        AddName(std::move(fullName), std::type_index(typeid(T)), std::move(make));
    }
    template <typename T> static void RegisterClone() {
        static bool done = false;  // once per type
        if (done) return;
        done = true;
        Cloner clone;
        if constexpr (std::is_copy_constructible_v<T>)
            clone = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        AddCloner(std::type_index(typeid(T)), std::move(clone));
    }

    static std::unique_ptr<Component> Create(std::string_view fullName);
    static std::unique_ptr<Component> Clone(const Component& original);
    static std::string NameOf(const Component& c);
    static bool Has(std::string_view fullName);

private:
    static void AddName(std::string name, std::type_index type, Factory make);
    static void AddCloner(std::type_index type, Cloner clone);
};

// The full type name of a component class ("Vemo.AudioManager"), from its kTypeName.
template <typename T> std::string_view FullTypeName() { return T::kTypeName; }
// The name without its namespace ("AudioManager").
template <typename T> std::string_view SimpleTypeName() {
    std::string_view n = T::kTypeName;
    auto dot = n.rfind('.');
    return dot == std::string_view::npos ? n : n.substr(dot + 1);
}

}  // namespace engine
