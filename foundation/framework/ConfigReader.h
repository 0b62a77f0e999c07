#pragma once
// Reads the configuration tables (comma-separated text) into records, and JSON text from the
// resources. A table has a title line, two lines that are never read (room for column notes),
// then one record per line. There is no quoting: every comma separates two cells.
//
// C++ cannot look a property up by name, so each record type declares its columns:
//   static std::vector<CsvColumn<T>> CsvColumns()  -> for ParseConfig (title -> member)
//   static std::vector<CsvField<T>> CsvFields()    -> for ParseByAttribute
// Columns a type does not declare are ignored.
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Log.h"

namespace TiravoFramework {

// One column that ParseConfig sets: the title and the member it fills.
template <typename T>
struct CsvColumn {
    std::string title;
    std::variant<std::int32_t T::*, float T::*, std::string T::*, bool T::*> member;
};

// One column that ParseByAttribute sets. The setter gets the cell as it is written and returns
// false when it cannot convert it, which stops the parse.
template <typename T>
struct CsvField {
    std::string title;
    std::function<bool(T&, const std::string&)> set;

    // The strict conversion of the plain members (a whole decimal number, "True"/"False" in any
    // case, text unchanged).
    template <typename V> static CsvField Of(std::string title, V T::*member);
    // The cell's text through a conversion of the record type's own (its "custom proc").
    template <typename V> static CsvField Custom(std::string title, V T::*member, std::function<V(T&, const std::string&)> proc);
};

class ConfigReader {
public:
    using Record = std::map<std::string, std::string>;

    // The run's reader, made on first use.
    static ConfigReader& Instance();

    ConfigReader();

    // Records as title -> cell dictionaries. A record whose first cell is empty is dropped; each cell
    // beyond the titles warns once. Absent (logged) when two titles are equal.
    std::optional<std::vector<Record>> ParseToList(std::string_view content) const;

    // Records through T::CsvColumns(): lines of another width are skipped, cells and titles trimmed,
    // unreadable numbers give 0. Never fails on the shape of the table.
    template <typename T> std::vector<T> ParseConfig(std::string_view configData) const;

    // Records through T::CsvFields(). Absent, with a log line, at the first bad title line, missing
    // column, short line or cell that cannot be converted.
    template <typename T> std::optional<std::vector<T>> ParseByAttribute(std::string_view content) const;

    // The text resource at path without leading byte-order marks; "" (logged) when it is missing.
    std::string ReadJsonByResources(std::string_view path) const;

    // The typed value of one trimmed cell, as ParseConfig reads it.
    static std::int32_t ParseInt(std::string_view cell);
    static float ParseFloat(std::string_view cell);
    static bool ParseBool(std::string_view cell);

    // Lines split at "\n", "\r\n" or "\r" (ParseToList and ParseByAttribute read line by line).
    static std::vector<std::string_view> ReadLines(std::string_view text);
    static std::vector<std::string_view> Split(std::string_view line);
    static std::string_view Trim(std::string_view text);
    // The strict conversions of ParseByAttribute.
    static std::optional<std::int32_t> StrictInt(std::string_view cell);
    static std::optional<float> StrictFloat(std::string_view cell);
    static std::optional<bool> StrictBool(std::string_view cell);

private:
    // Title -> column; absent (logged) for an empty or repeated title.
    static std::optional<std::map<std::string, std::size_t, std::less<>>> ParseTitle2(std::string_view line);
};

template <typename T>
template <typename V>
CsvField<T> CsvField<T>::Of(std::string title, V T::*member) {
    return {std::move(title), [member](T& record, const std::string& cell) {
                if constexpr (std::is_same_v<V, std::string>) {
                    record.*member = cell;
                    return true;
                } else {
                    std::optional<V> value;
                    if constexpr (std::is_same_v<V, std::int32_t>) value = ConfigReader::StrictInt(cell);
                    else if constexpr (std::is_same_v<V, float>) value = ConfigReader::StrictFloat(cell);
                    else if constexpr (std::is_same_v<V, bool>) value = ConfigReader::StrictBool(cell);
                    else static_assert(sizeof(V) == 0, "no conversion for this member type");
                    if (!value) return false;
                    record.*member = *value;
                    return true;
                }
            }};
}

template <typename T>
template <typename V>
CsvField<T> CsvField<T>::Custom(std::string title, V T::*member, std::function<V(T&, const std::string&)> proc) {
    return {std::move(title), [member, proc = std::move(proc)](T& record, const std::string& cell) {
                record.*member = proc(record, cell);
                return true;
            }};
}

template <typename T>
std::vector<T> ConfigReader::ParseConfig(std::string_view configData) const {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= configData.size();) {
        std::size_t end = configData.find('\n', start);
        if (end == std::string_view::npos) end = configData.size();
        if (end > start) lines.push_back(configData.substr(start, end - start));
        start = end + 1;
    }
    std::vector<T> result;
    if (lines.size() < 4) return result;
    const std::vector<std::string_view> titles = Split(lines[0]);
    const std::vector<CsvColumn<T>> columns = T::CsvColumns();
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const std::vector<std::string_view> cells = Split(lines[i]);
        if (cells.size() != titles.size()) continue;
        T record{};
        for (std::size_t j = 0; j < cells.size(); ++j) {
            const std::string_view title = Trim(titles[j]);
            const std::string_view cell = Trim(cells[j]);
            for (const CsvColumn<T>& column : columns) {
                if (column.title != title) continue;
                std::visit(
                    [&](auto member) {
                        using V = std::remove_reference_t<decltype(record.*member)>;
                        if constexpr (std::is_same_v<V, std::int32_t>) record.*member = ParseInt(cell);
                        else if constexpr (std::is_same_v<V, float>) record.*member = ParseFloat(cell);
                        else if constexpr (std::is_same_v<V, bool>) record.*member = ParseBool(cell);
                        else record.*member = std::string(cell);
                    },
                    column.member);
                break;
            }
        }
        result.push_back(std::move(record));
    }
    return result;
}

template <typename T>
std::optional<std::vector<T>> ConfigReader::ParseByAttribute(std::string_view content) const {
    std::vector<std::string_view> lines = ReadLines(content);
    auto titles = ParseTitle2(lines.empty() ? std::string_view{} : lines[0]);
    if (!titles) return std::nullopt;
    const std::vector<CsvField<T>> fields = T::CsvFields();
    std::vector<T> result;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const std::vector<std::string_view> cells = Split(lines[i]);
        T record{};
        for (const CsvField<T>& field : fields) {
            auto column = titles->find(field.title);
            if (column == titles->end()) {
                engine::Log::Error("ConfigReader: no column " + field.title);
                return std::nullopt;
            }
            if (column->second >= cells.size()) {
                engine::Log::Error("ConfigReader: line " + std::to_string(i + 1) + " has too few cells");
                return std::nullopt;
            }
            const std::string cell(cells[column->second]);
            if (!field.set(record, cell)) {
                engine::Log::Error("ConfigReader: line " + std::to_string(i + 1) + ": cannot read \"" + cell + "\" as " +
                                   field.title);
                return std::nullopt;
            }
        }
        result.push_back(std::move(record));
    }
    return result;
}

}  // namespace TiravoFramework
