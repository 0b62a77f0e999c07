// langgen: writes the language files and language pictures from one table
// (content/language-src/texts.json), so both languages always hold the same keys.
//
//   langgen [--check] SOURCE RESOURCES
//
// Writes RESOURCES/SDKLanguage/<lang>.json and RESOURCES/Language/<lang>.json (a JSON object of
// texts each, in the table's order), the long texts RESOURCES/SDKLanguage/<name>_<lang>.txt, and
// the pictures RESOURCES/SDKTextures/Language/<lang>/<key>.png and
// RESOURCES/Textures/Language/<lang>/<key>.png: the text on a rounded badge of the row's colour. With --check nothing is written; it fails when a committed file differs from what the
// table makes (pictures are compared by their pixels). A key that appears twice is refused.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/GeneratedFiles.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

const char* const kLanguages[2] = {"ChineseSimplified", "English"};

struct Options {
    bool check = false;
    fs::path source;
    fs::path resources;
};

tools::GeneratedFiles g_files("langgen", "content/language-src/regenerate.sh");
void Fail(const std::string& what) { g_files.Fail(what); }
void WriteText(const Options&, const fs::path& path, const std::string& text) { g_files.Write(path, text); }
using tools::ReadFile;

bool SamePixels(const engine::Texture& a, const engine::Texture& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    auto pa = a.Pixels();
    auto pb = b.Pixels();
    // Loading gives fully transparent pixels a neighbour's colour, so those compare by alpha only.
    return std::equal(pa.begin(), pa.end(), pb.begin(), [](engine::Color32 x, engine::Color32 y) {
        return x == y || (x.a == 0 && y.a == 0);
    });
}

// The badge: a rounded rectangle of the colour with the text in white, centred.
engine::TexturePtr Badge(engine::Font& font, const std::string& text, engine::Color32 colour) {
    engine::FontFace face{48, true, false};
    engine::TexturePtr label = font.Render(text, face);
    const int pad = 28;
    const int w = (label ? label->Width() : 0) + 2 * pad;
    const int h = (label ? label->Height() : 0) + pad;
    engine::TexturePtr badge = engine::Texture::Create(w, h);
    const int r = h / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int cx = x < r ? r : (x >= w - r ? w - r - 1 : x);
            int dx = x - cx, dy = y - r;
            if (dx * dx + dy * dy <= r * r) badge->SetPixel(x, y, colour);
        }
    if (label) {
        const int ox = pad, oy = pad / 2;
        for (int y = 0; y < label->Height(); ++y)
            for (int x = 0; x < label->Width(); ++x) {
                engine::Color32 ink = label->GetPixel(x, y);
                if (ink.a == 0) continue;
                engine::Color32 base = badge->GetPixel(ox + x, oy + y);
                auto mix = [&](std::uint8_t b) { return static_cast<std::uint8_t>((b * (255 - ink.a) + 255 * ink.a + 127) / 255); };
                badge->SetPixel(ox + x, oy + y, {mix(base.r), mix(base.g), mix(base.b), std::max(base.a, ink.a)});
            }
    }
    return badge;
}

void WritePicture(const Options& o, const fs::path& path, const engine::Texture& picture) {
    if (o.check) {
        engine::TexturePtr committed = fs::exists(path) ? engine::Texture::LoadFile(path.string()) : nullptr;
        if (!committed || !SamePixels(*committed, picture)) g_files.Stale(path);
        return;
    }
    fs::create_directories(path.parent_path());
    if (!picture.SavePng(path.string())) Fail("cannot write " + path.string());
}

int Run(const Options& o) {
    Json table = Json::parse(ReadFile(o.source), nullptr, false);
    if (!table.is_object()) {
        Fail(o.source.string() + " is not a JSON object");
        return 1;
    }
    // Both files share one table in the game, so a key may appear only once in all of them.
    std::set<std::string> keys;
    Json out[2][2];  // [sdk?][language]
    for (auto& l : out)
        for (auto& f : l) f = Json::object();
    for (const Json& row : table.value("texts", Json::array())) {
        if (!row.is_array() || row.size() != 4) {
            Fail("a text row needs [file, key, Chinese, English]: " + row.dump());
            continue;
        }
        const std::string file = row[0].get<std::string>(), key = row[1].get<std::string>();
        if (file != "sdk" && file != "game") Fail("unknown file " + file + " for " + key);
        if (!keys.insert(key).second) Fail("the key " + key + " appears twice");
        for (int lang = 0; lang < 2; ++lang) out[file == "sdk"][lang][key] = row[2 + lang].get<std::string>();
    }
    for (int lang = 0; lang < 2; ++lang) {
        WriteText(o, o.resources / "SDKLanguage" / (std::string(kLanguages[lang]) + ".json"), out[1][lang].dump(2, ' ', false) + "\n");
        WriteText(o, o.resources / "Language" / (std::string(kLanguages[lang]) + ".json"), out[0][lang].dump(2, ' ', false) + "\n");
    }

    // Long texts, one resource per language: RESOURCES/SDKLanguage/<name>_<lang>.txt ("sdk") or
    // RESOURCES/Language/<name>_<lang>.txt ("game").
    for (const Json& row : table.value("documents", Json::array())) {
        if (!row.is_array() || row.size() != 4) {
            Fail("a document row needs [file, name, Chinese, English]: " + row.dump());
            continue;
        }
        const std::string file = row[0].get<std::string>(), name = row[1].get<std::string>();
        for (int lang = 0; lang < 2; ++lang)
            WriteText(o, o.resources / (file == "sdk" ? "SDKLanguage" : "Language") / (name + "_" + kLanguages[lang] + ".txt"),
                      row[2 + lang].get<std::string>());
    }

    engine::FontPtr font = engine::Font::Open();
    if (!font) {
        Fail("cannot open the font");
        return 1;
    }
    std::set<std::string> pictures;
    for (const Json& row : table.value("pictures", Json::array())) {
        if (!row.is_array() || row.size() != 5) {
            Fail("a picture row needs [file, key, Chinese, English, [r, g, b]]: " + row.dump());
            continue;
        }
        const std::string file = row[0].get<std::string>(), key = row[1].get<std::string>();
        if (!pictures.insert(file + "/" + key).second) Fail("the picture " + key + " appears twice");
        const engine::Color32 colour{row[4][0].get<std::uint8_t>(), row[4][1].get<std::uint8_t>(), row[4][2].get<std::uint8_t>(), 255};
        for (int lang = 0; lang < 2; ++lang) {
            fs::path dir = o.resources / (file == "sdk" ? "SDKTextures" : "Textures") / "Language" / kLanguages[lang];
            WritePicture(o, dir / (key + ".png"), *Badge(*font, row[2 + lang].get<std::string>(), colour));
        }
    }
    return g_files.ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--check") {
        o.check = true;
        g_files.check = true;
        args.erase(args.begin());
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: langgen [--check] SOURCE RESOURCES\n");
        return 2;
    }
    o.source = args[0];
    o.resources = args[1];
    try {
        return Run(o);
    } catch (const std::exception& e) {
        Fail(e.what());
        return 1;
    }
}
