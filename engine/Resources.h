#pragma once
// Resources by path under content/resources/: templates (object trees with the values designers
// set, read from "<path>.json"), text assets, and raw bytes. Templates name component types from
// the registry and their field values, never code. Tests may register templates built in code.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

class Resources {
public:
    // The template at path, or null (logged) when there is none or it cannot be read.
    static const GameObject* LoadTemplate(std::string_view path);
    static void RegisterTemplate(std::string path, std::unique_ptr<GameObject> root);
    static bool HasTemplate(std::string_view path);
    // A text asset: one registered for this run, else "<path>.json", "<path>.txt" or "<path>.csv",
    // or the exact file.
    static std::optional<std::string> LoadText(std::string_view path);
    // A text the program itself supplies (one the build made), in place of any file.
    static void RegisterText(std::string path, std::string text);
    static std::optional<std::vector<unsigned char>> LoadBytes(std::string_view path);
    // The whole file at a file path (not a resource path), or nothing when it cannot be read.
    static std::optional<std::string> ReadFile(const std::string& filePath);
    // Frees cached templates (scene changes may unload assets).
    static void UnloadUnused();
    static void Clear();

    // content/resources of the running engine.
    static std::string Root();
    // A path below the root for a relative resource path, or "" when the path could leave it.
    static std::string FilePath(std::string_view relative);
    // A name that came from data and will become part of a path: no separators, no "..".
    static bool IsSafeName(std::string_view name);
    // A relative path of safe names joined by "/".
    static bool IsSafePath(std::string_view path);

    // Builds a detached tree from template JSON; refs inside it are resolved by path.
    static std::unique_ptr<GameObject> ReadTemplate(const nlohmann::ordered_json& json, std::string_view origin);
};

// What a component's ReadFields sees: its field values, and a way to point Refs at objects of
// the same template by path ("Panel/Button"; "" is the template root).
class FieldReader {
public:
    FieldReader(const nlohmann::ordered_json& fields, std::vector<std::function<void(GameObject&)>>& fixups,
                std::string_view origin)
        : json_(fields), fixups_(fixups), origin_(origin) {}

    bool Has(std::string_view key) const { return json_.contains(key); }
    const nlohmann::ordered_json& Json() const { return json_; }
    std::string_view Origin() const { return origin_; }

    template <typename T> void Read(std::string_view key, T& field) const {
        auto it = json_.find(key);
        if (it == json_.end()) return;
        try {
            field = Convert<T>(*it);
        } catch (const std::exception& e) {
            BadField(key, e.what());
        }
    }
    template <typename T> T Get(std::string_view key, T fallback) const {
        Read(key, fallback);
        return fallback;
    }
    template <typename T> void ReadRef(std::string_view key, Ref<T>& field) const {
        auto it = json_.find(key);
        if (it != json_.end()) ReadRefValue(*it, field);
    }
    // A path value found inside a field (a list entry, a member of a record). The Ref must stay
    // where it is until the template is built.
    template <typename T> void ReadRefValue(const nlohmann::ordered_json& value, Ref<T>& field) const {
        if (!value.is_string()) return;
        std::string path = value.template get<std::string>();
        Ref<T>* slot = &field;
        std::string origin(origin_);
        fixups_.push_back([slot, path, origin](GameObject& root) {
            Transform* t = path.empty() ? &root.transform() : root.transform().Find(path);
            if (!t) {
                Log::Error("Template " + origin + ": no object at path " + path);
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) *slot = Ref<GameObject>(&t->gameObject());
            else *slot = Ref<T>(t->gameObject().template GetComponent<T>());
        });
    }
    // An array of paths; the list is sized here and must not be resized before the template is
    // complete (the refs are filled in then).
    template <typename T> void ReadRefs(std::string_view key, std::vector<Ref<T>>& field) const {
        auto it = json_.find(key);
        if (it == json_.end() || !it->is_array()) return;
        field.assign(it->size(), Ref<T>());
        for (std::size_t i = 0; i < it->size(); ++i) ReadRefValue((*it)[i], field[i]);
    }

    template <typename T> static T Convert(const nlohmann::ordered_json& j) {
        if constexpr (std::is_same_v<T, Vector2>) return {j.at(0).get<float>(), j.at(1).get<float>()};
        else if constexpr (std::is_same_v<T, Vector3>)
            return {j.at(0).get<float>(), j.at(1).get<float>(), j.size() > 2 ? j.at(2).get<float>() : 0.0f};
        else if constexpr (std::is_same_v<T, Color>)
            return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() > 3 ? j.at(3).get<float>() : 1.0f};
        else if constexpr (std::is_same_v<T, Rect>)
            return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
        else return j.get<T>();
    }

private:
    void BadField(std::string_view key, const char* why) const;
    const nlohmann::ordered_json& json_;
    std::vector<std::function<void(GameObject&)>>& fixups_;
    std::string_view origin_;
};

}  // namespace engine
