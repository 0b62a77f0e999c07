/*
 * Cuts comma-separated text into lines and cells and converts single cells to numbers and
 * booleans. ParseToList builds its records here from ReadLines and Split, while the typed parsers
 * in the header use the same helpers with the Strict or Parse conversions. The line and cell
 * helpers return views into the caller's text, which must outlive them; records own copies of
 * their cells.
 */
#include "foundation/framework/ConfigReader.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {

ConfigReader& ConfigReader::Instance() { return engine::Engine::Current().RunLocal<ConfigReader>(); }

ConfigReader::ConfigReader() {
    Utility::Debug::LogFM("ConfigReader init");
}

// Blank lines inside the text are kept as empty views, so line indexes stay true to the text; a
// line break at the very end adds no further line.
std::vector<std::string_view> ConfigReader::ReadLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // Steps over "\r\n" as one break: in "a\r\nb" the break is found at 1 and the next line
        // starts at 3.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

// Gives at least one cell, even for an empty line, so callers may use front() unchecked. "a,,b,"
// gives four cells: "a", "", "b" and "".
std::vector<std::string_view> ConfigReader::Split(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// Also takes off the '\r' that ParseConfig leaves at a line's end, since that splits at '\n' only.
std::string_view ConfigReader::Trim(std::string_view text) {
    // The cast is needed because std::isspace is undefined for negative char values, as bytes
    // above 127 can be.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::int32_t> ConfigReader::StrictInt(std::string_view cell) {
    cell = Trim(cell);
    // std::from_chars takes no leading plus, so it is removed here. "+-5" keeps its plus and is
    // therefore refused.
    if (cell.size() > 1 && cell.front() == '+' && cell[1] != '-') cell.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    // Parsing must use up the whole cell: "12abc" stops at 'a' and is refused, as is a number
    // outside 32 bits.
    if (cell.empty() || error != std::errc{} || end != cell.data() + cell.size()) return std::nullopt;
    return value;
}

std::optional<float> ConfigReader::StrictFloat(std::string_view cell) {
    cell = Trim(cell);
    if (cell.size() > 1 && cell.front() == '+' && cell[1] != '-') cell.remove_prefix(1);
    float value = 0;
    auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    // std::from_chars also reads "inf" and "nan"; the finite check refuses them.
    if (cell.empty() || error != std::errc{} || end != cell.data() + cell.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> ConfigReader::StrictBool(std::string_view cell) {
    cell = Trim(cell);
    auto equals = [cell](std::string_view word) {
        if (cell.size() != word.size()) return false;
        // Only the cell is lowered, so the words compared with must be given in lower case.
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(cell[i])) != word[i]) return false;
        return true;
    };
    if (equals("true")) return true;
    if (equals("false")) return false;
    return std::nullopt;
}

// With these three a caller cannot tell an unreadable cell from a real 0 or false; the Strict
// versions keep that difference.
std::int32_t ConfigReader::ParseInt(std::string_view cell) { return StrictInt(cell).value_or(0); }
float ConfigReader::ParseFloat(std::string_view cell) { return StrictFloat(cell).value_or(0.0f); }
bool ConfigReader::ParseBool(std::string_view cell) { return StrictBool(cell).value_or(false); }

std::optional<std::vector<ConfigReader::Record>> ConfigReader::ParseToList(std::string_view content) const {
    const std::vector<std::string_view> lines = ReadLines(content);
    // Keyed by column number, so equal titles can coexist here; they are found only when a record
    // has cells in both columns.
    std::map<std::size_t, std::string> titles;
    if (!lines.empty()) {
        std::size_t index = 0;
        for (std::string_view title : Split(lines[0])) titles.emplace(index++, std::string(title));
    }
    std::vector<Record> result;
    // Records start at the fourth line, index 3, counting blank lines too.
    for (std::size_t i = 3; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const std::vector<std::string_view> cells = Split(lines[i]);
        if (cells.front().empty()) continue;
        Record record;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            auto title = titles.find(c);
            if (title == titles.end()) {
                engine::Log::Warning("The table format error");
                continue;
            }
            // emplace refuses a title the record already has, and that gives up the whole table,
            // not just this record.
            if (!record.emplace(title->second, std::string(cells[c])).second) {
                engine::Log::Error("ConfigReader: the title " + title->second + " appears twice");
                return std::nullopt;
            }
        }
        result.push_back(std::move(record));
    }
    return result;
}

std::optional<std::map<std::string, std::size_t, std::less<>>> ConfigReader::ParseTitle2(std::string_view line) {
    std::map<std::string, std::size_t, std::less<>> titles;
    std::size_t index = 0;
    for (std::string_view title : Split(line)) {
        // An empty title line also ends here, because Split turns it into one empty title.
        if (title.empty() || !titles.emplace(std::string(title), index).second) {
            engine::Log::Error("ConfigReader: empty or repeated title \"" + std::string(title) + "\"");
            return std::nullopt;
        }
        ++index;
    }
    return titles;
}

std::string ConfigReader::ReadJsonByResources(std::string_view path) const {
    std::string text;
    // A missing resource logs this error and then the warning below as well, since the text stays
    // empty.
    if (auto loaded = engine::Resources::LoadText(path)) text = std::move(*loaded);
    else engine::Log::Error("not found json file");
    if (text.empty()) engine::Log::Warning("file not exit or empty");
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // Moves past repeated marks by offset and copies once. start grows only after a full match, so
    // it cannot pass the end of the text, where compare would throw.
    std::size_t start = 0;
    while (text.compare(start, kBom.size(), kBom) == 0) start += kBom.size();
    return text.substr(start);
}

}  // namespace TiravoFramework
