// stagetool: stage data from readable descriptions and back, through the game's own encoder and
// decoder.
//
//   stagetool write DESCRIPTION.json OUT.bytes    one description to stage data
//   stagetool dump STAGE.bytes                    stage data as a description, on standard output
//   stagetool build [--check] [--flat] SRC OUT    every SRC/**.json to OUT/**.bytes; with --flat the
//                                                 folders become name prefixes (a/b.json -> a_b.bytes);
//                                                 with --check nothing is written and any file that
//                                                 differs is reported
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/corvel/StageReader.h"
#include "foundation/corvel/StageWriter.h"
#include "tools/stagetool/StageText.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// No value means the file could not be opened; an empty file gives an empty vector, so callers can
// tell the two apart.
std::optional<Bytes> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Creates missing parent folders first; a bare file name has none to create. If the open fails,
// the write does nothing and the stream's failed state comes back as false.
bool WriteFile(const fs::path& path, const Bytes& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

Bytes Encode(const fs::path& description) {
    auto text = ReadFile(description);
    if (!text) throw std::runtime_error("cannot read " + description.string());
    try {
        auto json = nlohmann::ordered_json::parse(text->begin(), text->end());
        return Corvel::StageWriter::WriteAll(stagetool::ParseDescription(json));
    } catch (const std::exception& e) {
        // Puts the file in front of the parser's message, as in "a.json: record 2: missing
        // "template"". The read failure above is thrown outside the try because it already names
        // the path.
        throw std::runtime_error(description.string() + ": " + e.what());
    }
}

int Write(const fs::path& description, const fs::path& out) {
    // Encode finishes before WriteFile opens the output, so a faulty description leaves an
    // existing file as it was.
    if (!WriteFile(out, Encode(description))) throw std::runtime_error("cannot write " + out.string());
    return 0;
}

int Dump(const fs::path& stage) {
    auto bytes = ReadFile(stage);
    if (!bytes) throw std::runtime_error("cannot read " + stage.string());
    std::vector<Corvel::LevelDataStruct> records;
    try {
        // The whole stage is decoded before anything is printed, so a decoding error leaves
        // standard output empty.
        records = Corvel::StageReader::ReadAll(*bytes);
    } catch (const Corvel::StageReadError& e) {
        throw std::runtime_error(stage.string() + ": " + e.what());
    }
    std::cout << stagetool::DescriptionText(stagetool::Describe(records));
    return 0;
}

int Build(const fs::path& src, const fs::path& out, bool check, bool flat) {
    std::vector<fs::path> descriptions;
    for (const auto& entry : fs::recursive_directory_iterator(src))
        if (entry.is_regular_file() && entry.path().extension() == ".json") descriptions.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the order of writes and messages
    // the same from run to run.
    std::sort(descriptions.begin(), descriptions.end());
    int stale = 0;
    for (const fs::path& d : descriptions) {
        // The path below SRC is kept and only the extension changes: SRC/a/b.json gives a/b.bytes.
        fs::path relative = fs::relative(d, src).replace_extension(".bytes");
        if (flat) {
            std::string name;
            // Joins the path's parts with underscores, so a/b.bytes becomes a_b.bytes; a file
            // directly under SRC gets no prefix.
            for (const auto& part : relative) name += (name.empty() ? "" : "_") + part.string();
            relative = name;
        }
        const fs::path target = out / relative;
        // Encoding happens under --check too, and a description that fails to parse ends the run
        // by exception, leaving later ones unvisited.
        const Bytes bytes = Encode(d);
        if (check) {
            // A missing target reads as no value, which compares unequal to the bytes, so it is
            // reported just like a differing one.
            if (ReadFile(target) != bytes) {
                std::cerr << "stagetool: " << target.string() << " is not what " << d.string() << " describes\n";
                ++stale;
            }
        } else if (!WriteFile(target, bytes)) {
            throw std::runtime_error("cannot write " + target.string());
        }
    }
    // An empty source tree is an error, so that a wrong SRC does not pass as a successful build or
    // check.
    if (descriptions.empty()) throw std::runtime_error("no descriptions under " + src.string());
    return stale ? 1 : 0;
}

// Returns 2, which sets a wrong command line apart from the 1 used for failures and for
// differences found by --check.
int Usage() {
    std::cerr << "usage: stagetool write DESCRIPTION.json OUT.bytes\n"
                 "       stagetool dump STAGE.bytes\n"
                 "       stagetool build [--check] [--flat] SRC_DIR OUT_DIR\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "write") return Write(args[1], args[2]);
        if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
        if (!args.empty() && args[0] == "build") {
            bool check = false, flat = false;
            std::vector<std::string> paths;
            // Options may stand before, between or after the two paths. An unknown option counts
            // as a path, so beside two real paths it makes three and leads to the usage text.
            for (std::size_t i = 1; i < args.size(); ++i) {
                if (args[i] == "--check") check = true;
                else if (args[i] == "--flat") flat = true;
                else paths.push_back(args[i]);
            }
            if (paths.size() == 2) return Build(paths[0], paths[1], check, flat);
        }
        return Usage();
    } catch (const std::exception& e) {
        std::cerr << "stagetool: " << e.what() << "\n";
        return 1;
    }
}
