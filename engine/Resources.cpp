/*
 * Finds templates, texts and bytes by path and builds object trees from template JSON. A lookup
 * tries what the program registered first, then, for templates, the cache, and last a file whose
 * path has passed the name checks. Building runs in two steps: the tree is made node by node while
 * the components queue their references, then the queue is run against the finished root. The maps
 * belong to the running Engine, and so do the templates handed out as plain pointers.
 */
#include "engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {
// Missing keys leave the object's own defaults. A value of the wrong JSON type among those read
// here throws and ends the whole template, while a bad field read through FieldReader::Read is
// logged and only that field is skipped.
void ReadNode(const Json& j, GameObject& go, std::vector<std::function<void(GameObject&)>>& fixups,
              std::string_view origin) {
    auto vec3 = [](const Json& v) { return FieldReader::Convert<Vector3>(v); };
    if (auto it = j.find("tag"); it != j.end()) go.SetTag(it->get<std::string>());
    if (auto it = j.find("layer"); it != j.end()) go.SetLayer(it->get<int>());
    if (auto it = j.find("position"); it != j.end()) go.transform().SetLocalPosition(vec3(*it));
    if (auto it = j.find("scale"); it != j.end()) go.transform().SetLocalScale(vec3(*it));
    if (auto it = j.find("rotation"); it != j.end()) {
        // Degrees about z, or Euler angles [x, y, z] for objects that turn out of the picture's plane.
        if (it->is_array()) {
            Vector3 e = vec3(*it);
            go.transform().SetLocalRotation(Quaternion::Euler(e.x, e.y, e.z));
        } else {
            go.transform().SetLocalEulerZ(it->get<float>());
        }
    }
    if (auto it = j.find("components"); it != j.end()) {
        for (const Json& c : *it) {
            std::string type = c.value("type", "");
            Component* comp = go.AddComponentByName(type);
            if (!comp) {
                Log::Error("Template " + std::string(origin) + ": unknown component type \"" + type + "\"");
                continue;
            }
            FieldReader reader(c, fixups, origin);
            comp->ReadFields(reader);
        }
    }
    if (auto it = j.find("children"); it != j.end())
        for (const Json& child : *it) {
            GameObject& c = go.AddDetachedChild(child.value("name", "GameObject"));
            ReadNode(child, c, fixups, origin);
        }
    if (auto it = j.find("active"); it != j.end()) go.SetActive(it->get<bool>());
}
}  // namespace

void FieldReader::BadField(std::string_view key, const char* why) const {
    Log::Error("Template " + std::string(origin_) + ": field \"" + std::string(key) + "\" is unreadable: " + why);
}

std::unique_ptr<GameObject> Resources::ReadTemplate(const Json& json, std::string_view origin) {
    auto root = GameObject::CreateDetached(json.value("name", std::string("GameObject")));
    std::vector<std::function<void(GameObject&)>> fixups;
    ReadNode(json, *root, fixups, origin);
    // Only now does every object exist: a component in the first child may refer to the last one.
    // Each entry writes to a field through its address, so components must not have moved since.
    for (auto& f : fixups) f(*root);
    return root;
}

// Binary mode keeps the bytes as they are, line ends included. An empty file gives an empty
// string, not nothing.
std::optional<std::string> Resources::ReadFile(const std::string& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Resources::Root() { return Engine::Current().options().contentDir + "/resources"; }

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    return name.find("..") == std::string_view::npos;
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty()) return false;
    while (!path.empty()) {
        // Each piece up to a slash is checked by itself: ui/menu gives ui and menu, while /ui
        // starts with an empty piece and is refused.
        auto slash = path.find('/');
        if (!IsSafeName(path.substr(0, slash))) return false;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return true;
}

std::string Resources::FilePath(std::string_view relative) {
    if (!IsSafePath(relative)) return "";
    return Root() + "/" + std::string(relative);
}

// The pointer stays owned by the engine and is good until the template is unloaded, cleared or
// replaced by a new registration.
const GameObject* Resources::LoadTemplate(std::string_view path) {
    Engine& e = Engine::Current();
    if (auto it = e.registeredTemplates().find(path); it != e.registeredTemplates().end()) return it->second.get();
    if (auto it = e.loadedTemplates().find(path); it != e.loadedTemplates().end()) return it->second.get();
    std::string file = FilePath(path);
    if (file.empty()) {
        Log::Error("Resources.Load: refused path \"" + std::string(path) + "\"");
        return nullptr;
    }
    auto text = ReadFile(file + ".json");
    if (!text) return nullptr;
    try {
        auto json = Json::parse(*text);
        auto root = ReadTemplate(json, path);
        const GameObject* raw = root.get();
        // Stored only after a complete read, so a template that failed is not cached and the next
        // call tries the file again.
        e.loadedTemplates().emplace(std::string(path), std::move(root));
        return raw;
    } catch (const std::exception& ex) {
        Log::Error("Resources.Load: template " + std::string(path) + " is unreadable: " + ex.what());
        return nullptr;
    }
}

void Resources::RegisterTemplate(std::string path, std::unique_ptr<GameObject> root) {
    Engine::Current().registeredTemplates().insert_or_assign(std::move(path), std::move(root));
}

bool Resources::HasTemplate(std::string_view path) {
    Engine& e = Engine::Current();
    if (e.registeredTemplates().contains(path) || e.loadedTemplates().contains(path)) return true;
    std::string file = FilePath(path);
    return !file.empty() && fs::exists(file + ".json");
}

void Resources::RegisterText(std::string path, std::string text) {
    Engine::Current().registeredTexts().insert_or_assign(std::move(path), std::move(text));
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    Engine& e = Engine::Current();
    if (auto it = e.registeredTexts().find(path); it != e.registeredTexts().end()) return it->second;
    std::string file = FilePath(path);
    if (file.empty()) {
        Log::Error("Resources.Load: refused path \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    // The first match wins: with one.json and one.txt present, "one" gives the JSON text. The
    // last, empty ending takes the name as given, which may be a folder, and the regular-file test
    // drops that.
    for (const char* ext : {".json", ".txt", ".csv", ".bytes", ""})
        if (auto t = ReadFile(file + ext); t && fs::is_regular_file(file + ext)) return t;
    return std::nullopt;
}

std::optional<std::vector<unsigned char>> Resources::LoadBytes(std::string_view path) {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    return std::vector<unsigned char>(text->begin(), text->end());
}

// Every cached template is freed, in use or not, so no pointer from LoadTemplate() to one may be
// kept across this call. Registered ones stay, as they need not have a file to be read from again.
void Resources::UnloadUnused() { Engine::Current().loadedTemplates().clear(); }
void Resources::Clear() {
    Engine::Current().loadedTemplates().clear();
    Engine::Current().registeredTemplates().clear();
}

}  // namespace engine
