/*
 * Turns a level's saved progress into JSON text and back. ToJson passes its floats through Number
 * to keep them short, and FromJson checks the kind of each member before taking it, so wrong input
 * ends in engine::FormatError instead of a half-read LevelInfo.
 */
#include "app/LevelInfo.h"

#include <charconv>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/NumberText.h"

namespace Sticker {
namespace {

using Json = nlohmann::ordered_json;

// The float's shortest text taken as a double, so 1.5f writes "1.5" and 0.1f "0.1", not the
// double's "0.10000000149011612".
Json Number(float value) {
    // JSON has no infinity or NaN; the library would write null, which ReadFloat refuses when the
    // text is read back.
    if (!std::isfinite(value)) return 0.0;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double wide = value;
    std::from_chars(text, written.ptr, wide);
    return wide;
}

float ReadFloat(const Json& json, const char* name) {
    if (!json.is_number()) throw engine::FormatError(std::string("LevelInfo: \"") + name + "\" is not a number");
    return json.get<float>();
}

}  // namespace

std::string LevelInfo::ToJson() const {
    Json json;
    json["placedStickers"] = placedStickers;
    json["camPosition"] = {{"x", Number(camPosition.x)}, {"y", Number(camPosition.y)}, {"z", Number(camPosition.z)}};
    json["orthoSize"] = Number(orthoSize);
    return json.dump();
}

LevelInfo LevelInfo::FromJson(std::string_view text) {
    Json json;
    // The library's parse error is turned into FormatError, so callers have one type to catch.
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {
        throw engine::FormatError(std::string("LevelInfo: ") + e.what());
    }
    if (!json.is_object()) throw engine::FormatError("LevelInfo: not an object");
    LevelInfo info;
    if (auto it = json.find("placedStickers"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) throw engine::FormatError("LevelInfo: \"placedStickers\" is not a list");
        for (const Json& index : *it) {
            if (!index.is_number()) throw engine::FormatError("LevelInfo: a placed sticker is not a number");
            // A fraction is cut off: 2.0 and 2.7 both read as 2.
            info.placedStickers.push_back(index.get<int>());
        }
    }
    if (auto it = json.find("camPosition"); it != json.end() && !it->is_null()) {
        if (!it->is_object()) throw engine::FormatError("LevelInfo: \"camPosition\" is not an object");
        float* parts[] = {&info.camPosition.x, &info.camPosition.y, &info.camPosition.z};
        const char* names[] = {"x", "y", "z"};
        // A missing coordinate keeps its default, while one that is present but not a number
        // throws.
        for (int i = 0; i < 3; ++i)
            if (auto part = it->find(names[i]); part != it->end()) *parts[i] = ReadFloat(*part, names[i]);
    }
    // A null here reaches ReadFloat and throws, whereas a null list or camera position above
    // counts as missing.
    if (auto it = json.find("orthoSize"); it != json.end()) info.orthoSize = ReadFloat(*it, "orthoSize");
    return info;
}

}  // namespace Sticker
