/*
 * Translates between level records and their JSON description, in both directions. Reading goes
 * from ParseDescription to ParseRecord for one record at a time, which takes its values through
 * ReadText and Floats; writing goes from Describe, through Text and Number, to a JSON tree that
 * DescriptionText lays out as text. The helpers come in pairs that must change together: ReadText
 * accepts the two shapes Text produces, and Floats accepts the three special names Number
 * produces. Bad input ends in std::runtime_error.
 */
#include "tools/stagetool/StageText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

namespace stagetool {
using Json = nlohmann::ordered_json;
using Corvel::LevelDataStruct;

namespace {

// Two digits a byte, high half first, so the byte 0xE9 becomes "e9". The loop variable has to be
// unsigned: as a negative char, such a byte would index before the table.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Unhex(const std::string& hex) {
    if (hex.size() % 2) throw std::runtime_error("hex text of odd length");
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // from_chars stops without an error at the first character that is no digit, so "4g" would
        // pass as 4; comparing the end pointer makes sure both characters were used.
        if (ec != std::errc() || end != hex.data() + i + 2) throw std::runtime_error("bad hex text \"" + hex + "\"");
        out += static_cast<char>(value);
    }
    return out;
}

Json Text(const std::string& text) {
    // The dump is made only for its side effect: nlohmann's default handler throws type_error on
    // invalid UTF-8, which makes it the test for whether the text can stand in JSON as it is.
    try {
        (void)Json(text).dump();
        return text;
    } catch (const Json::type_error&) {
        return Json{{"hex", Hex(text)}};
    }
}

std::string ReadText(const Json& j) {
    if (j.is_string()) return j.get<std::string>();
    // The size check refuses an object that carries other keys beside "hex".
    if (j.is_object() && j.size() == 1 && j.contains("hex")) return Unhex(j.at("hex").get<std::string>());
    throw std::runtime_error("expected a text or {\"hex\": ...}");
}

// The shortest text that reads back as the same float, as a JSON number; JSON has no
// infinities or NaN, so those are texts.
Json Number(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) throw std::runtime_error("unprintable number");
    // Going through the short decimal text keeps the output short: 0.1f prints as "0.1" and is
    // read as the double 0.1, while widening the float directly would dump 0.10000000149011612.
    // to_chars writes no terminator, so the string is bounded by its end pointer.
    return std::strtod(std::string(buf, end).c_str(), nullptr);
}

// The exact count is checked here, so callers can index the result without checks of their own.
std::vector<float> Floats(const Json& j, std::size_t count) {
    if (!j.is_array() || j.size() != count)
        throw std::runtime_error("expected a list of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (const Json& v : j) {
        // The range is tested on the double before narrowing, because converting a value such as
        // 1e39 to float is undefined.
        if (v == "NaN") out.push_back(std::numeric_limits<float>::quiet_NaN());
        else if (v == "Infinity") out.push_back(std::numeric_limits<float>::infinity());
        else if (v == "-Infinity") out.push_back(-std::numeric_limits<float>::infinity());
        else if (!v.is_number()) throw std::runtime_error("expected a number, got " + v.dump());
        else if (double d = v.get<double>(); std::fabs(d) > std::numeric_limits<float>::max())
            throw std::runtime_error("number " + v.dump() + " does not fit a float");
        else out.push_back(static_cast<float>(d));
    }
    return out;
}

LevelDataStruct ParseRecord(const Json& j) {
    static const std::set<std::string> known{"template", "id", "position", "rotation", "scale", "components"};
    if (!j.is_object()) throw std::runtime_error("a record must be an object");
    // Unknown keys are refused so that a misspelled optional field fails instead of silently
    // leaving its default.
    for (const auto& [key, value] : j.items())
        if (!known.contains(key)) throw std::runtime_error("unknown field \"" + key + "\"");
    if (!j.contains("template")) throw std::runtime_error("missing \"template\"");
    LevelDataStruct r;
    // Set before the fields are read, so a record without "scale" gets 1, 1, 1.
    r.scale = {1, 1, 1};
    r.templateName = ReadText(j.at("template"));
    if (j.contains("id")) r.id = ReadText(j.at("id"));
    if (j.contains("position")) {
        auto v = Floats(j.at("position"), 3);
        r.position = {v[0], v[1], v[2]};
    }
    if (j.contains("rotation")) {
        auto v = Floats(j.at("rotation"), 4);
        r.rotation = {v[0], v[1], v[2], v[3]};
    }
    if (j.contains("scale")) {
        auto v = Floats(j.at("scale"), 3);
        r.scale = {v[0], v[1], v[2]};
    }
    if (j.contains("components")) {
        const Json& list = j.at("components");
        if (!list.is_array()) throw std::runtime_error("\"components\" must be a list");
        for (const Json& c : list) {
            if (!c.is_object() || !c.contains("type")) throw std::runtime_error("a component needs a \"type\"");
            r.itemData.emplace_back(ReadText(c.at("type")), c.contains("data") ? ReadText(c.at("data")) : "");
        }
    }
    return r;
}

}  // namespace

std::vector<LevelDataStruct> ParseDescription(const Json& description) {
    if (!description.is_object() || !description.contains("records") || !description.at("records").is_array())
        throw std::runtime_error("a description is an object with a \"records\" list");
    std::vector<LevelDataStruct> records;
    for (const Json& j : description.at("records")) {
        try {
            records.push_back(ParseRecord(j));
        } catch (const std::exception& e) {
            // A record is added only after it has parsed, so the size plus one is the failing
            // record counted from 1: with two records stored, the message says "record 3".
            throw std::runtime_error("record " + std::to_string(records.size() + 1) + ": " + e.what());
        }
    }
    return records;
}

Json Describe(const std::vector<LevelDataStruct>& records) {
    Json list = Json::array();
    for (const LevelDataStruct& r : records) {
        Json components = Json::array();
        for (const auto& [type, data] : r.itemData) components.push_back({{"type", Text(type)}, {"data", Text(data)}});
        list.push_back({{"template", Text(r.templateName)},
                        {"id", Text(r.id)},
                        {"position", {Number(r.position.x), Number(r.position.y), Number(r.position.z)}},
                        {"rotation",
                         {Number(r.rotation.x), Number(r.rotation.y), Number(r.rotation.z), Number(r.rotation.w)}},
                        {"scale", {Number(r.scale.x), Number(r.scale.y), Number(r.scale.z)}},
                        {"components", components}});
    }
    return Json{{"records", list}};
}

// Laid out by hand to keep a vector on one line. Fields follow the order they have in the
// ordered_json, and only a non-empty "components" list is spread out, one component a line.
std::string DescriptionText(const Json& description) {
    std::string out = "{\n  \"records\": [";
    const Json& records = description.at("records");
    for (std::size_t i = 0; i < records.size(); ++i) {
        out += i ? ",\n    {" : "\n    {";
        bool first = true;
        for (const auto& [key, value] : records[i].items()) {
            out += first ? "\n      " : ",\n      ";
            first = false;
            out += Json(key).dump() + ": ";
            if (key != "components" || value.empty()) {
                out += value.dump();
                continue;
            }
            out += "[";
            for (std::size_t c = 0; c < value.size(); ++c) out += (c ? ",\n        " : "\n        ") + value[c].dump();
            out += "\n      ]";
        }
        out += "\n    }";
    }
    // With no records the bracket closes on the line that opened it, giving "records": [].
    out += records.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace stagetool
