#pragma once
// Plain records read from and written as JSON by member name. A record lists its members once:
//
//   struct Reply {
//       std::int32_t code = 0;
//       std::string msg;
//       template <class V> void Fields(V&& v) { v("code", code); v("msg", msg); }
//   };
//
// Reading: members missing from the text (or null) keep the record's defaults, unknown members are
// ignored, and a scalar of the other kind is taken where it reads unambiguously (the number 100
// for a text member, the text "3" for a number). Anything else is a RecordError naming the member.
// Writing: members in declared order, an absent optional as null.
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace TiravoSDK {

class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace json_record {

using Json = nlohmann::ordered_json;

template <class T>
concept Record = requires(T& t) { t.Fields([](const char*, auto&) {}); };

void ReadValue(const Json& json, std::int32_t& out, std::string_view name);
void ReadValue(const Json& json, std::int64_t& out, std::string_view name);
void ReadValue(const Json& json, float& out, std::string_view name);
void ReadValue(const Json& json, bool& out, std::string_view name);
void ReadValue(const Json& json, std::string& out, std::string_view name);

template <Record T> void ReadValue(const Json& json, T& out, std::string_view name);

template <class T> void ReadValue(const Json& json, std::optional<T>& out, std::string_view name) {
    if (json.is_null()) {
        out.reset();
        return;
    }
    T value{};
    ReadValue(json, value, name);
    out = std::move(value);
}

template <class T> void ReadValue(const Json& json, std::vector<T>& out, std::string_view name) {
    if (!json.is_array()) throw RecordError(std::string(name) + " is not a list");
    out.clear();
    for (const Json& item : json) {
        T value{};
        ReadValue(item, value, name);
        out.push_back(std::move(value));
    }
}

template <class T> void ReadValue(const Json& json, std::map<std::string, T>& out, std::string_view name) {
    if (!json.is_object()) throw RecordError(std::string(name) + " is not an object");
    out.clear();
    for (const auto& [key, item] : json.items()) ReadValue(item, out[key], name);
}

template <Record T> void ReadValue(const Json& json, T& out, std::string_view name) {
    if (!json.is_object()) throw RecordError(std::string(name) + " is not an object");
    out.Fields([&](const char* member, auto& field) {
        auto it = json.find(member);
        if (it == json.end() || it->is_null()) return;
        ReadValue(*it, field, member);
    });
}

inline Json WriteValue(std::int32_t value) { return value; }
inline Json WriteValue(std::int64_t value) { return value; }
inline Json WriteValue(float value) { return value; }
inline Json WriteValue(bool value) { return value; }
inline Json WriteValue(const std::string& value) { return value; }
template <Record T> Json WriteValue(const T& record);
template <class T> Json WriteValue(const std::optional<T>& value) { return value ? WriteValue(*value) : Json(nullptr); }
template <class T> Json WriteValue(const std::vector<T>& list) {
    Json out = Json::array();
    for (const T& item : list) out.push_back(WriteValue(item));
    return out;
}
template <class T> Json WriteValue(const std::map<std::string, T>& map) {
    Json out = Json::object();
    for (const auto& [key, item] : map) out[key] = WriteValue(item);
    return out;
}
template <Record T> Json WriteValue(const T& record) {
    Json out = Json::object();
    // Fields only reads here; it is written once for both directions.
    const_cast<T&>(record).Fields([&](const char* member, const auto& field) { out[member] = WriteValue(field); });
    return out;
}

}  // namespace json_record

// The record in `text`; none when the text is the JSON null. Throws RecordError for text that is not
// JSON or does not fit the record.
template <json_record::Record T> std::optional<T> ParseRecord(std::string_view text) {
    json_record::Json json;
    try {
        json = json_record::Json::parse(text);
    } catch (const json_record::Json::exception& e) {
        throw RecordError(e.what());
    }
    if (json.is_null()) return std::nullopt;
    T record{};
    json_record::ReadValue(json, record, "the reply");
    return record;
}

template <json_record::Record T> json_record::Json RecordJson(const T& record) { return json_record::WriteValue(record); }

// JSON text for the log and for the host: broken UTF-8 becomes a replacement character.
inline std::string JsonText(const json_record::Json& json) {
    return json.dump(-1, ' ', false, json_record::Json::error_handler_t::replace);
}

template <json_record::Record T> std::string RecordText(const T& record) { return JsonText(RecordJson(record)); }

}  // namespace TiravoSDK
