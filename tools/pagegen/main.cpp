// pagegen: draws the sample levels' sticker pages and writes their book templates from the page
// sources (content/pages-src). Every picture is a few flat shapes rasterised here and written as a
// PNG with fixed zlib settings, so a run gives the same bytes every time.
//
//   pagegen [--check] SRC_DIR RESOURCES_DIR
//
// With --check nothing is written; it fails naming every file that differs, is missing, or lies in
// a folder pagegen owns without being made by it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <zlib.h>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Bytes = std::vector<unsigned char>;

namespace {

struct Point {
    double x, y;
};
using Polygon = std::vector<Point>;

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

Color ParseColor(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') throw std::runtime_error("colour must be #rrggbb: " + hex);
    auto part = [&](int i) { return static_cast<std::uint8_t>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16)); };
    return {part(0), part(1), part(2), 255};
}

Color Grey(Color c) {
    // Light grey of the colour's brightness: the page before it is coloured in.
    int luma = (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
    auto v = static_cast<std::uint8_t>(150 + luma * 95 / 255);
    return {v, v, v, c.a};
}

Color Darker(Color c, int percent) {
    auto f = [&](std::uint8_t v) { return static_cast<std::uint8_t>(v * (100 - percent) / 100); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

// ---- shapes: outlines of about unit size around the origin, y up -------------------------------

Polygon Ring(int n, double rx, double ry, double start = std::numbers::pi / 2) {
    Polygon p;
    for (int i = 0; i < n; ++i) {
        double a = start + 2 * std::numbers::pi * i / n;
        p.push_back({rx * std::cos(a), ry * std::sin(a)});
    }
    return p;
}

Polygon Star(int points, double inner) {
    Polygon p;
    for (int i = 0; i < points * 2; ++i) {
        double a = std::numbers::pi / 2 + std::numbers::pi * i / points;
        double r = i % 2 ? 0.5 * inner : 0.5;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

Polygon Heart() {
    Polygon p;
    for (int i = 0; i < 32; ++i) {
        double t = 2 * std::numbers::pi * i / 32;
        double x = 16 * std::pow(std::sin(t), 3);
        double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        p.push_back({x / 34, y / 34 + 0.05});
    }
    return p;
}

Polygon Flower() {
    Polygon p;
    for (int i = 0; i < 40; ++i) {
        double a = 2 * std::numbers::pi * i / 40;
        double r = 0.3 + 0.2 * std::abs(std::cos(2.5 * a));
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

Polygon Moon() {
    Polygon p;
    for (int i = 0; i <= 12; ++i) {
        double a = -std::numbers::pi / 2 + std::numbers::pi * i / 12;
        p.push_back({0.5 * std::cos(a) - 0.1, 0.5 * std::sin(a)});
    }
    for (int i = 11; i >= 1; --i) {
        double a = -std::numbers::pi / 2 + std::numbers::pi * i / 12;
        p.push_back({0.3 * std::cos(a) - 0.1, 0.42 * std::sin(a)});
    }
    return p;
}

Polygon Shape(const std::string& name) {
    if (name == "circle") return Ring(24, 0.5, 0.5);
    if (name == "oval") return Ring(24, 0.5, 0.32);
    if (name == "square") return {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    if (name == "bar") return {{-0.5, -0.2}, {0.5, -0.2}, {0.5, 0.2}, {-0.5, 0.2}};
    if (name == "triangle") return {{-0.5, -0.43}, {0.5, -0.43}, {0, 0.43}};
    if (name == "diamond") return {{0, -0.5}, {0.36, 0}, {0, 0.5}, {-0.36, 0}};
    if (name == "house") return {{-0.4, -0.5}, {0.4, -0.5}, {0.4, 0.1}, {0.5, 0.1}, {0, 0.5}, {-0.5, 0.1}, {-0.4, 0.1}};
    if (name == "star") return Star(5, 0.45);
    if (name == "sun") return Star(12, 0.75);
    if (name == "heart") return Heart();
    if (name == "flower") return Flower();
    if (name == "moon") return Moon();
    if (name == "tree")
        return {{-0.08, -0.5}, {0.08, -0.5}, {0.08, -0.2}, {0.4, -0.2}, {0.15, 0.1},
                {0.3, 0.1},    {0, 0.5},     {-0.3, 0.1}, {-0.15, 0.1}, {-0.4, -0.2}, {-0.08, -0.2}};
    if (name == "fish")
        return {{-0.3, 0}, {-0.1, 0.22}, {0.2, 0.2}, {0.5, 0.02}, {0.2, -0.2}, {-0.1, -0.22}, {-0.3, 0},
                {-0.5, 0.2}, {-0.45, 0}, {-0.5, -0.2}};
    if (name == "key") {
        // A round bow on the left, the shaft to the right, two bits below it.
        Polygon p{{0.5, 0.07}, {-0.07, 0.07}};
        const double lift = std::asin(0.07 / 0.22);
        for (int i = 0; i <= 20; ++i) {
            double a = lift + (2 * std::numbers::pi - 2 * lift) * i / 20;
            p.push_back({-0.28 + 0.22 * std::cos(a), 0.22 * std::sin(a)});
        }
        for (Point q : {Point{0.14, -0.07}, Point{0.14, -0.18}, Point{0.22, -0.18}, Point{0.22, -0.07}, Point{0.32, -0.07},
                        Point{0.32, -0.22}, Point{0.42, -0.22}, Point{0.42, -0.07}, Point{0.5, -0.07}})
            p.push_back(q);
        return p;
    }
    if (name == "boat") return {{-0.5, -0.1}, {0.5, -0.1}, {0.3, -0.4}, {-0.3, -0.4}};
    if (name == "cloud") {
        Polygon p;
        const std::array<Point, 4> bumps{{{-0.28, -0.02}, {-0.05, 0.1}, {0.2, 0.04}, {0.32, -0.06}}};
        const std::array<double, 4> radii{0.2, 0.26, 0.22, 0.16};
        for (int i = 0; i < 48; ++i) {
            double a = 2 * std::numbers::pi * i / 48;
            double best = 0;
            for (std::size_t b = 0; b < bumps.size(); ++b) {
                // Farthest point of the bumps along this direction, seen from the centre.
                double dx = std::cos(a), dy = std::sin(a);
                double proj = bumps[b].x * dx + bumps[b].y * dy;
                double perp2 = bumps[b].x * bumps[b].x + bumps[b].y * bumps[b].y - proj * proj;
                if (perp2 < radii[b] * radii[b]) best = std::max(best, proj + std::sqrt(radii[b] * radii[b] - perp2));
            }
            p.push_back({best * std::cos(a), std::max(best * std::sin(a), -0.2)});
        }
        return p;
    }
    throw std::runtime_error("unknown shape: " + name);
}

// Shape scaled to a size (width, height in units), turned by degrees and moved to a place.
Polygon Placed(const std::string& name, Point size, double degrees, Point at) {
    Polygon p = Shape(name);
    double c = std::cos(degrees * std::numbers::pi / 180), s = std::sin(degrees * std::numbers::pi / 180);
    for (auto& q : p) {
        double x = q.x * size.x, y = q.y * size.y;
        q = {at.x + x * c - y * s, at.y + x * s + y * c};
    }
    return p;
}

struct Box {
    double minX, minY, maxX, maxY;
};

Box Bounds(const Polygon& p) {
    Box b{p[0].x, p[0].y, p[0].x, p[0].y};
    for (auto q : p) b = {std::min(b.minX, q.x), std::min(b.minY, q.y), std::max(b.maxX, q.x), std::max(b.maxY, q.y)};
    return b;
}

bool Inside(const Polygon& p, Point q) {
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > q.y) != (p[j].y > q.y) && q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
    return in;
}

double EdgeDistance(const Polygon& p, Point q) {
    double best = 1e9;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        double dx = p[i].x - p[j].x, dy = p[i].y - p[j].y;
        double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? std::clamp(((q.x - p[j].x) * dx + (q.y - p[j].y) * dy) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(q.x - p[j].x - t * dx, q.y - p[j].y - t * dy));
    }
    return best;
}

// ---- pictures --------------------------------------------------------------------------------

// An RGBA picture; pixel (0, 0) is the top-left one. A world point maps to it through origin (the
// world point of the bottom-left corner) and pixels per unit.
struct Image {
    int width, height;
    Point origin;
    double ppu;
    std::vector<Color> pixels;

    Image(int w, int h, Point o, double p, Color fill = {0, 0, 0, 0}) : width(w), height(h), origin(o), ppu(p), pixels(std::size_t(w) * h, fill) {}

    Point World(double px, double py) const { return {origin.x + px / ppu, origin.y + (height - py) / ppu}; }

    void Blend(int x, int y, Color c, double coverage) {
        Color& d = pixels[std::size_t(y) * width + x];
        double a = c.a / 255.0 * coverage, da = d.a / 255.0;
        double oa = a + da * (1 - a);
        if (oa <= 0) return;
        auto mix = [&](std::uint8_t s, std::uint8_t t) { return static_cast<std::uint8_t>(std::lround((s * a + t * da * (1 - a)) / oa)); };
        d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<std::uint8_t>(std::lround(oa * 255))};
    }

    // Fills the shape (lineWidth 0) or strokes its edge lineWidth units wide, 4 x 4 samples a pixel.
    void Draw(const Polygon& p, Color c, double lineWidth = 0) {
        Box b = Bounds(p);
        double pad = lineWidth;
        int x0 = std::max(0, int(std::floor((b.minX - pad - origin.x) * ppu)));
        int x1 = std::min(width - 1, int(std::ceil((b.maxX + pad - origin.x) * ppu)));
        int y0 = std::max(0, int(std::floor(height - (b.maxY + pad - origin.y) * ppu)));
        int y1 = std::min(height - 1, int(std::ceil(height - (b.minY - pad - origin.y) * ppu)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Only pixels near an edge need the samples.
                Point centre = World(x + 0.5, y + 0.5);
                double d = EdgeDistance(p, centre), near = 0.75 / ppu;
                if (lineWidth > 0 ? std::abs(d - lineWidth / 2) > near : d > near) {
                    if (lineWidth > 0 ? d < lineWidth / 2 : Inside(p, centre)) Blend(x, y, c, 1);
                    continue;
                }
                int hits = 0;
                for (int s = 0; s < 16; ++s) {
                    Point q = World(x + (s % 4 + 0.5) / 4, y + (s / 4 + 0.5) / 4);
                    hits += lineWidth > 0 ? EdgeDistance(p, q) <= lineWidth / 2 : Inside(p, q);
                }
                if (hits) Blend(x, y, c, hits / 16.0);
            }
    }
};

std::uint32_t Crc(const Bytes& data, std::size_t from) {
    return static_cast<std::uint32_t>(crc32(0, data.data() + from, static_cast<uInt>(data.size() - from)));
}

void Put32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

// PNG of the picture: indexed when it has at most 256 colours (flat shapes nearly always do),
// else RGB when it is opaque and RGBA when not; each row filtered by "Up".
Bytes EncodePng(const Image& img) {
    std::map<std::uint32_t, int> index;
    Bytes palette, alpha;
    for (Color c : img.pixels) {
        std::uint32_t key = std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | c.a;
        if (index.count(key)) continue;
        if (index.size() == 256) break;
        index.emplace(key, int(index.size()));
        palette.insert(palette.end(), {c.r, c.g, c.b});
        alpha.push_back(c.a);
    }
    bool indexed = index.size() <= 256 && palette.size() / 3 == index.size();
    for (Color c : img.pixels)
        if (!index.count(std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | c.a)) indexed = false;
    bool opaque = std::all_of(img.pixels.begin(), img.pixels.end(), [](Color c) { return c.a == 255; });
    int channels = indexed ? 1 : opaque ? 3 : 4;
    Bytes raw;
    std::size_t stride = std::size_t(img.width) * channels;
    std::vector<unsigned char> prev(stride, 0), row(stride);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            Color c = img.pixels[std::size_t(y) * img.width + x];
            if (indexed) {
                row[std::size_t(x)] = static_cast<unsigned char>(
                    index[std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | c.a]);
                continue;
            }
            unsigned char px[4] = {c.r, c.g, c.b, c.a};
            std::copy(px, px + channels, row.begin() + std::ptrdiff_t(x) * channels);
        }
        raw.push_back(indexed ? 0 : 2);
        for (std::size_t i = 0; i < stride; ++i) raw.push_back(static_cast<unsigned char>(indexed ? row[i] : row[i] - prev[i]));
        prev = row;
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib failed");
    packed.resize(packedSize);

    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto chunk = [&](const char* type, const Bytes& data) {
        Put32(out, static_cast<std::uint32_t>(data.size()));
        std::size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        Put32(out, Crc(out, start));
    };
    Bytes header;
    Put32(header, static_cast<std::uint32_t>(img.width));
    Put32(header, static_cast<std::uint32_t>(img.height));
    header.insert(header.end(), {8, static_cast<unsigned char>(indexed ? 3 : opaque ? 2 : 6), 0, 0, 0});
    chunk("IHDR", header);
    if (indexed) {
        chunk("PLTE", palette);
        if (!opaque) chunk("tRNS", alpha);
    }
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

// Objects one member a line; arrays of numbers (points, paths) on one line.
void Write(const Json& j, int depth, std::string& out) {
    auto flat = [](const Json& a) {
        return a.is_array() && std::all_of(a.begin(), a.end(), [](const Json& e) {
                   return e.is_number() || (e.is_array() && std::all_of(e.begin(), e.end(), [](const Json& f) { return f.is_number() || f.is_array(); }));
               });
    };
    std::string pad(std::size_t(depth) + 1, ' ');
    if (j.is_object() && !j.empty()) {
        out += "{";
        for (auto it = j.begin(); it != j.end(); ++it) {
            out += (it == j.begin() ? "\n" : ",\n") + pad + Json(it.key()).dump() + ": ";
            Write(it.value(), depth + 1, out);
        }
        out += "\n" + pad.substr(1) + "}";
    } else if (j.is_array() && !j.empty() && !flat(j)) {
        out += "[";
        for (std::size_t i = 0; i < j.size(); ++i) {
            out += (i ? ",\n" : "\n") + pad;
            Write(j[i], depth + 1, out);
        }
        out += "\n" + pad.substr(1) + "]";
    } else {
        out += j.dump();
    }
}

Bytes Text(const Json& j) {
    std::string s;
    Write(j, 0, s);
    s += "\n";
    return Bytes(s.begin(), s.end());
}

// ---- pages -----------------------------------------------------------------------------------

constexpr double kPagePpu = 24;     // background pictures
constexpr double kStickerPpu = 36;  // sticker sprites
constexpr double kCardPpu = 12;     // card pictures
constexpr double kStickerMargin = 0.08;
const Color kPaper{250, 246, 236, 255};
const Color kInk{70, 64, 60, 255};

struct Output {
    std::map<fs::path, Bytes> files;
    std::set<fs::path> ownedFolders;  // every file in them must be one of ours
};

Point ReadPoint(const Json& j) { return {j.at(0).get<double>(), j.at(1).get<double>()}; }

Point ReadSize(const Json& j) { return j.is_array() ? ReadPoint(j) : Point{j.get<double>(), j.get<double>()}; }

Json PathJson(const Polygon& p, Point offset, double scale) {
    Json path = Json::array();
    for (auto q : p) {
        // Rounded so the text stays short and the same on every platform.
        auto r = [](double v) { return std::round(v * 1000) / 1000; };
        path.push_back({r((q.x - offset.x) * scale), r((q.y - offset.y) * scale)});
    }
    return path;
}

struct Scenery {
    Polygon shape;
    Color color;
};

std::vector<Scenery> ReadScenery(const Json& page) {
    std::vector<Scenery> out;
    for (const auto& s : page.value("scenery", Json::array()))
        out.push_back({Placed(s.at("shape"), ReadSize(s.at("size")), s.value("rotation", 0.0), ReadPoint(s.at("at"))),
                       ParseColor(s.at("color"))});
    return out;
}

// The page picture: paper, the scenery, a thin frame; grey or in colour.
Image DrawPage(Point size, const std::vector<Scenery>& scenery, bool colored, double ppu) {
    Image img(int(std::lround(size.x * ppu)), int(std::lround(size.y * ppu)), {-size.x / 2, -size.y / 2}, ppu,
              colored ? kPaper : Grey(kPaper));
    for (const auto& s : scenery) img.Draw(s.shape, colored ? s.color : Grey(s.color));
    Polygon frame{{-size.x / 2, -size.y / 2}, {size.x / 2, -size.y / 2}, {size.x / 2, size.y / 2}, {-size.x / 2, size.y / 2}};
    img.Draw(frame, colored ? Darker(kPaper, 30) : Grey(Darker(kPaper, 30)), 0.12);
    return img;
}

struct StickerArt {
    Polygon local;  // around the sticker's centre
    Color color;
};

enum class Look { Outline, Color, White };

Image DrawSticker(const StickerArt& s, Look look, double ppu) {
    Box b = Bounds(s.local);
    double m = kStickerMargin;
    Image img(int(std::ceil((b.maxX - b.minX + 2 * m) * ppu)), int(std::ceil((b.maxY - b.minY + 2 * m) * ppu)),
              {b.minX - m, b.minY - m}, ppu);
    switch (look) {
        case Look::Outline:
            img.Draw(s.local, {255, 255, 255, 90});
            img.Draw(s.local, kInk, 0.07);
            break;
        case Look::Color:
            img.Draw(s.local, s.color);
            img.Draw(s.local, Darker(s.color, 35), 0.06);
            break;
        case Look::White:
            img.Draw(s.local, {255, 255, 255, 255});
            img.Draw(s.local, {205, 205, 205, 255}, 0.05);
            break;
    }
    return img;
}

// The sprite settings: centred on the shape's origin, its outline as the physics shape (pixels from
// the bottom-left corner).
Json SpriteSettings(const StickerArt& s, const Image& img) {
    Point pivot{-img.origin.x * img.ppu / img.width, -img.origin.y * img.ppu / img.height};
    auto r = [](double v) { return std::round(v * 10000) / 10000; };
    Json j;
    j["pivot"] = {r(pivot.x), r(pivot.y)};
    j["pixelsPerUnit"] = img.ppu;
    j["physicsShape"] = Json::array({PathJson(s.local, img.origin, img.ppu)});
    return j;
}

Json Component(const char* type) { return Json{{"type", type}}; }

// The animation every placed sticker plays: a small pop with a wiggle as it lands.
constexpr const char* kPlacedAnimation = "StickerPlaced";
// Slots are drawn above the page (order 0); the peel mechanic takes nothing at order 0 or below.
constexpr int kSlotOrder = 3;

// A level whose metadata names a remote template ships its pictures but not its book: that goes to
// the downloadable content, under the content root, for the content server to publish.
// The three looks of one sticker as sprites under `base`; their resource paths by suffix.
std::map<std::string, std::string> WriteStickerSprites(const StickerArt& sticker, const fs::path& resources, const std::string& base,
                                                       Output& out) {
    std::map<std::string, std::string> sprites;
    for (auto [look, suffix] : {std::pair{Look::Outline, "_outline"}, {Look::Color, "_color"}, {Look::White, "_white"}}) {
        Image img = DrawSticker(sticker, look, kStickerPpu);
        out.files[resources / (base + suffix + ".png")] = EncodePng(img);
        out.files[resources / (base + suffix + ".sprite.json")] = Text(SpriteSettings(sticker, img));
        sprites[suffix] = base + suffix;
    }
    return sprites;
}

// `under`: the path of the book holding the slot ("" for the main page, "Nested_3/" for a nested one).
Json StickerSetJson(std::size_t i, std::map<std::string, std::string>& sprites, bool build, const std::string& under = "") {
    std::string slot = under + "Slots/Slot_" + std::to_string(i);
    return Json{{"stickerSlot", slot},
                {"collider", slot},
                {"white", sprites["_white"]},
                {"outline", sprites["_outline"]},
                {"color", sprites["_color"]},
                {"animatorController", kPlacedAnimation},
                {"isBuildSticker", build},
                {"stickersToReveal", Json::array()}};
}

Json SlotJson(std::size_t i, Point at, const StickerArt& sticker, const std::string& outlineSprite, int sortingOrder,
              const std::string& section = "") {
    Json trigger = Component("PolygonCollider2D");
    trigger["isTrigger"] = true;
    trigger["paths"] = Json::array({PathJson(sticker.local, {0, 0}, 1)});
    Json slotComponent = Component("Sticker.Items.StickerSlot");
    slotComponent["section"] = section;
    slotComponent["arrowXOffset"] = 0;
    slotComponent["arrowYOffset"] = std::round((Bounds(sticker.local).maxY + 0.2) * 100) / 100;
    Json renderer = Component("SpriteRenderer");
    renderer["sprite"] = outlineSprite;  // an empty slot shows the sticker's outline
    renderer["sortingOrder"] = sortingOrder;
    return {{"name", "Slot_" + std::to_string(i)},
            {"position", {at.x, at.y, 0}},
            {"components", Json::array({renderer, trigger, slotComponent})}};
}

// A sticker's own tray cell, laid out as the tray cell is (300 x 300) with its number badge in the
// top-left corner; the level hides it and the tray copies its picture, badge and number.
Json CustomCellJson(std::size_t i, const std::string& outlineSprite, int number) {
    const std::string path = "CustomCells/Cell_" + std::to_string(i);
    Json rect = Component("RectTransform");
    rect["sizeDelta"] = {300, 300};
    Json canvas = Component("Canvas");
    canvas["renderMode"] = 2;  // world space, as the page lays it out
    Json cell = Component("Sticker.UI.CustomStickerUI");
    cell["rectCustomButton"] = path;
    cell["iconSticker"] = path + "/Icon";
    cell["iconNumber"] = path + "/Badge";
    cell["textNumber"] = path + "/Badge/Number";
    Json iconRect = Component("RectTransform");
    iconRect["anchorMin"] = {0, 0};
    iconRect["anchorMax"] = {1, 1};
    iconRect["sizeDelta"] = {0, 0};
    Json icon = Component("Image");
    icon["sprite"] = outlineSprite;
    icon["raycastTarget"] = false;
    Json fitter = Component("AspectRatioFitter");
    fitter["aspectMode"] = 3;  // fitted inside the cell
    Json badgeRect = Component("RectTransform");
    badgeRect["anchoredPosition"] = {-105, 105};
    badgeRect["sizeDelta"] = {90, 90};
    Json badge = Component("Image");
    badge["color"] = {0.3, 0.55, 0.95, 1};
    badge["raycastTarget"] = false;
    Json numberRect = Component("RectTransform");
    numberRect["anchorMin"] = {0, 0};
    numberRect["anchorMax"] = {1, 1};
    numberRect["sizeDelta"] = {0, 0};
    Json text = Component("Text");
    text["text"] = std::to_string(number);
    text["fontSize"] = 56;
    text["alignment"] = 4;
    text["color"] = {1, 1, 1, 1};
    text["raycastTarget"] = false;
    return {{"name", "Cell_" + std::to_string(i)},
            {"layer", 5},
            {"components", Json::array({rect, canvas, cell})},
            {"children", Json::array({Json{{"name", "Icon"}, {"layer", 5}, {"components", Json::array({iconRect, icon, fitter})}},
                                      Json{{"name", "Badge"},
                                           {"layer", 5},
                                           {"components", Json::array({badgeRect, badge})},
                                           {"children", Json::array({Json{{"name", "Number"},
                                                                          {"layer", 5},
                                                                          {"components", Json::array({numberRect, text})}}})}}})}};
}

// The book template of a page: the main book, its boundary, the background and the slots (and the
// stickers' own tray cells, when any has one).
Json BookTemplate(const std::string& name, Point size, const std::string& art, const Json& sets, const Json& slots, double borderWidth,
                  const Json& customCells = Json::array()) {
    Json book = Component("Sticker.Items.Book");
    book["id"] = "";
    book["bookData"] = {{"borderWidth", borderWidth}, {"isMainBook", true}};
    book["content"] = {{"highSortingOrder", 2}, {"comicStrips", Json::array()}};
    book["stickerSets"] = sets;
    book["backgrounds"] = Json::array({"Background"});
    Json boundary = Component("PolygonCollider2D");
    Polygon rect{{-size.x / 2, -size.y / 2}, {size.x / 2, -size.y / 2}, {size.x / 2, size.y / 2}, {-size.x / 2, size.y / 2}};
    boundary["paths"] = Json::array({PathJson(rect, {0, 0}, 1)});
    Json bgRenderer = Component("SpriteRenderer");
    bgRenderer["sprite"] = art + "background_grey";
    bgRenderer["sortingOrder"] = 0;
    bgRenderer["material"] = "_Reveal";  // grey picture, coloured from the bottom up by "_Reveal"
    Json background = Component("Sticker.Items.Background");
    background["spriteNone"] = art + "background_grey";
    background["spriteFullColored"] = art + "background_color";
    Json tmpl{{"name", name},
              {"components", Json::array({book, boundary})},
              {"children", Json::array({Json{{"name", "Background"}, {"components", Json::array({bgRenderer, background})}},
                                        Json{{"name", "Slots"}, {"children", slots}}})}};
    if (!customCells.empty()) tmpl["children"].push_back(Json{{"name", "CustomCells"}, {"children", customCells}});
    return tmpl;
}

// A page of 300 round stickers in 20 columns and 15 rows for the level benchmark; every sticker
// shares one set of sprites. Sticker 299 is the build sticker.
void BuildBenchPage(const fs::path& resources, Output& out) {
    const std::string name = "Bench_300", art = "Pages/Bench_300/";
    constexpr int kColumns = 20, kRows = 15;
    constexpr double kPitch = 1.2;
    const Point size{kColumns * kPitch + 0.6, kRows * kPitch + 0.6};
    out.ownedFolders.insert(resources / "Pages" / name);
    out.files[resources / (art + "background_grey.png")] = EncodePng(DrawPage(size, {}, false, kCardPpu));
    out.files[resources / (art + "background_color.png")] = EncodePng(DrawPage(size, {}, true, kCardPpu));
    StickerArt sticker{Placed("circle", {0.9, 0.9}, 0, {0, 0}), ParseColor("#e0703a")};
    auto sprites = WriteStickerSprites(sticker, resources, art + "sticker", out);
    Json sets = Json::array(), slots = Json::array();
    for (int i = 0; i < kColumns * kRows; ++i) {
        Point at{(i % kColumns - (kColumns - 1) / 2.0) * kPitch, ((kRows - 1) / 2.0 - i / kColumns) * kPitch};
        sets.push_back(StickerSetJson(static_cast<std::size_t>(i), sprites, i == kColumns * kRows - 1));
        slots.push_back(SlotJson(static_cast<std::size_t>(i), at, sticker, sprites["_outline"], kSlotOrder));
    }
    out.files[resources / ("Items/" + name + ".json")] = Text(BookTemplate(name, size, art, sets, slots, 0.3));
}

// ---- comic strips: bands of the page, each with its own picture, a cover while it is locked, a
// "placed/unlockAt" label with a bar over the cover and a black frame.

struct Strip {
    std::string section;
    int unlockAt;
    Point at, size;
};

// The page's scenery inside the strip's band, grey or in colour, on the strip's own paper.
Image DrawStripPicture(const Strip& s, const std::vector<Scenery>& scenery, bool colored) {
    Image img(int(std::lround(s.size.x * kPagePpu)), int(std::lround(s.size.y * kPagePpu)),
              {s.at.x - s.size.x / 2, s.at.y - s.size.y / 2}, kPagePpu, colored ? kPaper : Grey(kPaper));
    for (const auto& sc : scenery) img.Draw(sc.shape, colored ? sc.color : Grey(sc.color));
    return img;
}

// The cover: plain card with soft diagonal stripes and a padlock at its left.
Image DrawStripCover(const Strip& s) {
    const Point half{s.size.x / 2, s.size.y / 2};
    Image img(int(std::lround(s.size.x * kPagePpu)), int(std::lround(s.size.y * kPagePpu)), {-half.x, -half.y}, kPagePpu,
              {214, 206, 194, 255});
    for (double x = -half.x - half.y * 2; x < half.x; x += 0.8)
        img.Draw({{x, -half.y}, {x + 0.3, -half.y}, {x + 0.3 + 2 * half.y, half.y}, {x + 2 * half.y, half.y}}, {204, 195, 182, 255});
    const Point lock{-half.x + 0.9, 0};
    img.Draw(Placed("circle", {0.62, 0.7}, 0, {lock.x, lock.y + 0.3}), kInk, 0.12);
    img.Draw(Placed("square", {0.8, 0.62}, 0, {lock.x, lock.y - 0.12}), kInk);
    img.Draw(Placed("circle", {0.14, 0.14}, 0, {lock.x, lock.y - 0.1}), {214, 206, 194, 255});
    return img;
}

Json StripJson(const Strip& s, const std::string& art, std::size_t k) {
    const std::string name = "Strip_" + s.section, at = "Strips/" + name, sprites = art + "strip_" + std::to_string(k);
    Json controller = Component("Sticker.ComicStripController");
    controller["worldCanvas"] = at + "/Canvas";
    controller["textProgress"] = at + "/Canvas/Text";
    controller["progressBar"] = at + "/Canvas/Bar";
    controller["stripLockedBackgrounds"] = Json::array({at + "/Cover"});
    controller["stripCompleteBackgrounds"] = Json::array({at + "/Picture"});
    controller["revealController"] = at;
    controller["spriteBorderBlack"] = at + "/Frame";
    Json coverRenderer = Component("SpriteRenderer");
    coverRenderer["sprite"] = sprites + "_cover";
    coverRenderer["sortingOrder"] = 2;
    Json cover = Component("Sticker.Items.Background");
    cover["spriteNone"] = sprites + "_cover";
    Json pictureRenderer = Component("SpriteRenderer");
    pictureRenderer["sprite"] = sprites + "_grey";
    pictureRenderer["sortingOrder"] = 1;
    pictureRenderer["material"] = "_Reveal";
    Json picture = Component("Sticker.Items.Background");
    picture["spriteNone"] = sprites + "_grey";
    picture["spriteFullColored"] = sprites + "_color";
    // The label and bar on a world canvas 100 pixels a unit, drawn among the board's sprites.
    Json canvas = Component("Canvas");
    canvas["renderMode"] = 2;
    canvas["sortingOrder"] = 6;
    Json text = Component("Text");
    text["text"] = "0/" + std::to_string(s.unlockAt);
    text["fontSize"] = 64;
    text["alignment"] = 4;
    text["color"] = {0.27, 0.25, 0.24, 1};
    text["raycastTarget"] = false;
    Json barBack = Component("Image");
    barBack["color"] = {0.98, 0.96, 0.93, 1};
    barBack["raycastTarget"] = false;
    Json slider = Component("Slider");
    slider["interactable"] = false;
    slider["transition"] = 0;
    slider["fillRect"] = at + "/Canvas/Bar/Fill";
    Json fill = Component("Image");
    fill["color"] = {0.96, 0.63, 0.35, 1};
    fill["raycastTarget"] = false;
    auto rect = [](Json anchored, Json size) {
        Json r = Component("RectTransform");
        r["anchoredPosition"] = std::move(anchored);
        r["sizeDelta"] = std::move(size);
        return r;
    };
    Json stretched = Component("RectTransform");
    stretched["anchorMin"] = {0, 0};
    stretched["anchorMax"] = {1, 1};
    stretched["sizeDelta"] = {0, 0};
    Json frame = Component("SpriteRenderer");
    frame["sprite"] = "Pages/Board/frame";
    frame["color"] = {0, 0, 0, 1};
    return {{"name", name},
            {"position", {s.at.x, s.at.y, 0}},
            {"components", Json::array({Component("Sticker.RevealController"), controller})},
            {"children",
             Json::array({Json{{"name", "Cover"}, {"components", Json::array({coverRenderer, cover})}},
                          Json{{"name", "Picture"}, {"components", Json::array({pictureRenderer, picture})}},
                          Json{{"name", "Canvas"},
                               {"scale", {0.01, 0.01, 1}},
                               {"components", Json::array({rect({0, 0}, {400, 160}), canvas})},
                               {"children",
                                Json::array({Json{{"name", "Text"}, {"components", Json::array({rect({0, 30}, {400, 90}), text})}},
                                             Json{{"name", "Bar"},
                                                  {"components", Json::array({rect({0, -45}, {340, 30}), barBack, slider})},
                                                  {"children", Json::array({Json{{"name", "Fill"}, {"components", Json::array({stretched, fill})}}})}}})}},
                          Json{{"name", "Frame"}, {"active", false}, {"components", Json::array({frame})}}})}};
}

// Stickers must lie on their page and apart from each other, or a piece could never reach its
// slot (or would snap to two).
// A peel book's stickers all start on the picture and may overlap: a tap takes the one drawn on
// top, and each sticker is drawn above the ones before it.
void CheckPlacement(const std::string& which, Point size, const std::vector<Polygon>& shapes, bool mayOverlap = false) {
    std::vector<Box> placed;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        Box b = Bounds(shapes[i]);
        std::string sticker = which + ": sticker " + std::to_string(i);
        if (b.minX < -size.x / 2 || b.maxX > size.x / 2 || b.minY < -size.y / 2 || b.maxY > size.y / 2)
            throw std::runtime_error(sticker + " leaves the page");
        for (std::size_t k = 0; k < placed.size() && !mayOverlap; ++k)
            if (b.minX < placed[k].maxX && placed[k].minX < b.maxX && b.minY < placed[k].maxY && placed[k].minY < b.maxY)
                throw std::runtime_error(sticker + " overlaps sticker " + std::to_string(k));
        placed.push_back(b);
    }
}

Polygon PlacedShape(const Json& s) {
    return Placed(s.at("shape"), ReadSize(s.at("size")), s.value("rotation", 0.0), ReadPoint(s.at("at")));
}

// A nested book opened by sticker `trigger`: its own page (picture and slots) as a child of the
// template. Its stickers take the indices from `firstIndex` on; their sets go to `sets` (the main
// page lists every sticker) and to the nested book's own list. Optionally a sprite that grows in
// once the book is coloured (its custom completion).
Json NestedBookJson(std::size_t trigger, const Json& nested, std::size_t firstIndex, const fs::path& resources, const std::string& art,
                    const std::string& which, Json& sets, Output& out) {
    const std::string name = "Nested_" + std::to_string(trigger), under = name + "/";
    const std::string picture = art + "nested_" + std::to_string(trigger) + "_";
    Point size = ReadPoint(nested.at("size"));
    auto scenery = ReadScenery(nested);
    out.files[resources / (picture + "grey.png")] = EncodePng(DrawPage(size, scenery, false, kPagePpu));
    out.files[resources / (picture + "color.png")] = EncodePng(DrawPage(size, scenery, true, kPagePpu));
    for (const char* look : {"grey", "color"}) out.files[resources / (picture + look + ".sprite.json")] = Text(Json{{"pixelsPerUnit", kPagePpu}});

    const auto& stickers = nested.at("stickers");
    std::vector<Polygon> shapes;
    for (const auto& s : stickers) shapes.push_back(PlacedShape(s));
    CheckPlacement(which + ", the book of sticker " + std::to_string(trigger), size, shapes);
    Json ownSets = Json::array(), slots = Json::array();
    for (std::size_t k = 0; k < stickers.size(); ++k) {
        const auto& s = stickers[k];
        const std::size_t i = firstIndex + k;
        StickerArt sticker{Placed(s.at("shape"), ReadSize(s.at("size")), s.value("rotation", 0.0), {0, 0}), ParseColor(s.at("color"))};
        auto sprites = WriteStickerSprites(sticker, resources, art + "sticker_" + std::to_string(i), out);
        Json set = StickerSetJson(i, sprites, false, under);
        sets.push_back(set);
        ownSets.push_back(set);
        slots.push_back(SlotJson(i, ReadPoint(s.at("at")), sticker, sprites["_outline"], kSlotOrder));
    }

    Json book = Component("Sticker.Items.Book");
    book["id"] = "";
    book["bookData"] = {{"borderWidth", 0}, {"isMainBook", false}};
    book["content"] = {{"highSortingOrder", 0}, {"comicStrips", Json::array()}};
    book["stickerSets"] = ownSets;
    book["backgrounds"] = Json::array({under + "Background"});
    Json bgRenderer = Component("SpriteRenderer");
    bgRenderer["sprite"] = picture + "grey";
    bgRenderer["sortingOrder"] = 0;
    bgRenderer["material"] = "_Reveal";
    Json background = Component("Sticker.Items.Background");
    background["spriteNone"] = picture + "grey";
    background["spriteFullColored"] = picture + "color";
    Json children = Json::array({Json{{"name", "Background"}, {"components", Json::array({bgRenderer, background})}},
                                 Json{{"name", "Slots"}, {"children", slots}}});
    if (nested.contains("customComplete")) {
        const auto& c = nested.at("customComplete");
        StickerArt art2{Placed(c.at("shape"), ReadSize(c.at("size")), 0, {0, 0}), ParseColor(c.at("color"))};
        Image img = DrawSticker(art2, Look::Color, kStickerPpu);
        out.files[resources / (picture + "custom.png")] = EncodePng(img);
        out.files[resources / (picture + "custom.sprite.json")] = Text(SpriteSettings(art2, img));
        Json renderer = Component("SpriteRenderer");
        renderer["sprite"] = picture + "custom";
        renderer["sortingOrder"] = 8;
        Json custom = Component("Sticker.CustomNestedCompleteController");
        custom["spriteRenderer"] = under + "CustomComplete/Sprite";
        Point at = ReadPoint(c.at("at"));
        children.push_back(Json{{"name", "CustomComplete"},
                                {"components", Json::array({custom})},
                                {"children", Json::array({Json{{"name", "Sprite"},
                                                               {"position", {at.x, at.y, 0}},
                                                               {"components", Json::array({renderer})}}})}});
    }
    return {{"name", name}, {"components", Json::array({book, Component("Sticker.RevealController")})}, {"children", children}};
}

void BuildPage(const fs::path& source, const fs::path& resources, const fs::path& downloadable, Output& out) {
    std::ifstream in(source);
    Json page = Json::parse(in);
    std::string metadataPath = page.at("metadata");
    std::ifstream metaIn(resources / (metadataPath + ".json"));
    if (!metaIn) throw std::runtime_error("no metadata " + metadataPath);
    Json meta = Json::parse(metaIn);
    std::string title = meta.at("title");
    std::string name = title;
    std::replace(name.begin(), name.end(), ' ', '_');
    Point size = ReadPoint(page.at("size"));
    auto scenery = ReadScenery(page);
    std::string art = "Pages/" + name + "/";

    out.ownedFolders.insert(resources / "Pages" / name);
    out.files[resources / (art + "background_grey.png")] = EncodePng(DrawPage(size, scenery, false, kPagePpu));
    out.files[resources / (art + "background_color.png")] = EncodePng(DrawPage(size, scenery, true, kPagePpu));
    for (const char* look : {"background_grey", "background_color"})
        out.files[resources / (art + look + ".sprite.json")] = Text(Json{{"pixelsPerUnit", kPagePpu}});

    // The card pictures: the page small, empty and finished.
    const auto& stickers = page.at("stickers");
    std::vector<Scenery> finished = scenery;
    for (const auto& s : stickers)
        finished.push_back({Placed(s.at("shape"), ReadSize(s.at("size")), s.value("rotation", 0.0), ReadPoint(s.at("at"))),
                            ParseColor(s.at("color"))});
    Image empty = DrawPage(size, scenery, false, kCardPpu);
    for (std::size_t i = scenery.size(); i < finished.size(); ++i) empty.Draw(finished[i].shape, kInk, 0.12);
    out.files[resources / ("cardUIs/" + meta.at("thumbnailWhiteName").get<std::string>() + ".png")] = EncodePng(empty);
    out.files[resources / ("cardUIs/" + meta.at("thumbnailColoredName").get<std::string>() + ".png")] =
        EncodePng(DrawPage(size, finished, true, kCardPpu));

    // Every slot must lie on the page and apart from the others (peel books aside).
    const bool peel = page.value("peel", false);
    {
        std::vector<Polygon> shapes;
        for (std::size_t i = scenery.size(); i < finished.size(); ++i) shapes.push_back(finished[i].shape);
        CheckPlacement(source.filename().string(), size, shapes, peel);
    }

    std::vector<Strip> strips;
    for (const auto& j : page.value("comicStrips", Json::array()))
        strips.push_back({j.at("section"), j.at("unlockAt"), ReadPoint(j.at("at")), ReadPoint(j.at("size"))});
    for (std::size_t k = 0; k < strips.size(); ++k) {
        const std::string base = art + "strip_" + std::to_string(k);
        out.files[resources / (base + "_grey.png")] = EncodePng(DrawStripPicture(strips[k], scenery, false));
        out.files[resources / (base + "_color.png")] = EncodePng(DrawStripPicture(strips[k], scenery, true));
        out.files[resources / (base + "_cover.png")] = EncodePng(DrawStripCover(strips[k]));
        for (const char* look : {"_grey", "_color", "_cover"})
            out.files[resources / (base + look + ".sprite.json")] = Text(Json{{"pixelsPerUnit", kPagePpu}});
    }
    auto hasStrip = [&](const std::string& section) {
        return std::any_of(strips.begin(), strips.end(), [&](const Strip& s) { return s.section == section; });
    };

    Json sets = Json::array(), slots = Json::array(), customCells = Json::array();
    int counted = 0, builds = 0;
    for (std::size_t i = 0; i < stickers.size(); ++i) {
        const auto& s = stickers[i];
        Point at = ReadPoint(s.at("at"));
        StickerArt sticker{Placed(s.at("shape"), ReadSize(s.at("size")), s.value("rotation", 0.0), {0, 0}), ParseColor(s.at("color"))};
        auto sprites = WriteStickerSprites(sticker, resources, art + "sticker_" + std::to_string(i), out);
        bool build = s.value("build", false);
        (build ? builds : counted)++;
        Json set = StickerSetJson(i, sprites, build);
        if (peel && (build || s.contains("reveals")))
            throw std::runtime_error(source.string() + ": a peel book has no build sticker and reveals nothing");
        for (const auto& r : s.value("reveals", Json::array())) set["stickersToReveal"].push_back("Slots/Slot_" + std::to_string(r.get<int>()));
        if (s.contains("customCell")) {
            set["customStickerUI"] = "CustomCells/Cell_" + std::to_string(i);
            customCells.push_back(CustomCellJson(i, sprites["_outline"], s.at("customCell").at("number").get<int>()));
        }
        if (s.contains("nested")) set["nestedBook"] = "Nested_" + std::to_string(i);
        sets.push_back(set);
        const std::string section = s.value("section", std::string());
        if (!section.empty() && !hasStrip(section))
            throw std::runtime_error(source.string() + ": sticker " + std::to_string(i) + " names no comic strip " + section);
        slots.push_back(SlotJson(i, at, sticker, sprites["_outline"], peel ? kSlotOrder + static_cast<int>(i) : kSlotOrder, section));
    }
    // The nested books' stickers follow the main page's in index order.
    Json nestedBooks = Json::array();
    int customCompletions = 0;
    for (std::size_t i = 0; i < stickers.size(); ++i) {
        if (!stickers[i].contains("nested")) continue;
        const Json& nested = stickers[i].at("nested");
        // The level keeps one listener for it: a second would silently never animate.
        if (nested.contains("customComplete") && ++customCompletions > 1)
            throw std::runtime_error(source.string() + ": a level has at most one custom nested completion");
        nestedBooks.push_back(NestedBookJson(i, nested, sets.size(), resources, art, source.filename().string(), sets, out));
        counted += static_cast<int>(nested.at("stickers").size());
    }
    if (counted != meta.at("stickerCount").get<int>())
        throw std::runtime_error(source.string() + ": " + std::to_string(counted) + " stickers, the metadata says " +
                                 std::to_string(meta.at("stickerCount").get<int>()));
    // A page without one is a picture that starts empty, the only kind the first-placement lesson
    // plays on.
    if (!peel && builds > 1) throw std::runtime_error(source.string() + ": a page has at most one build sticker");

    Json tmpl = BookTemplate(name, size, art, sets, slots, page.value("borderWidth", 0.3), customCells);
    if (!strips.empty()) {
        Json records = Json::array(), objects = Json::array();
        for (std::size_t k = 0; k < strips.size(); ++k) {
            records.push_back({{"section", strips[k].section},
                               {"unlockAt", strips[k].unlockAt},
                               {"comicStripController", "Strips/Strip_" + strips[k].section}});
            objects.push_back(StripJson(strips[k], art, k));
        }
        tmpl["components"][0]["content"]["comicStrips"] = records;
        tmpl["children"].push_back(Json{{"name", "Strips"}, {"children", objects}});
    }
    for (auto& nested : nestedBooks) tmpl["children"].push_back(nested);
    const std::string remote = meta.value("remoteTemplateName", std::string());
    if (remote.empty()) {
        out.files[resources / ("Items/" + name + ".json")] = Text(tmpl);
    } else {
        if (downloadable.empty()) throw std::runtime_error(source.string() + ": a remote template needs DOWNLOADABLE_DIR");
        tmpl["name"] = remote;
        out.files[downloadable / ("Remote/Items/" + remote + ".json")] = Text(tmpl);
        out.ownedFolders.insert(downloadable / "Remote/Items");
    }
    out.ownedFolders.insert(resources / "Items");
}

void BuildAnimations(const fs::path& resources, Output& out) {
    Json idle{{"name", "Idle"}, {"transitions", {{"Play", "Placed"}}}};
    Json placed{{"name", "Placed"},
                {"keys",
                 {{"localScale", Json::array({{0, 1, 1, 1}, {0.12, 1.18, 1.18, 1}, {0.26, 0.94, 0.94, 1}, {0.4, 1, 1, 1}})},
                  {"localRotation", Json::array({{0, 0, 0, 0}, {0.12, 0, 0, 6}, {0.26, 0, 0, -4}, {0.4, 0, 0, 0}})},
                  {"color", Json::array({{0, 1, 1, 1, 0.6}, {0.12, 1, 1, 1, 1}})}}},
                {"transitions", {{"Play", "Placed"}}}};
    out.files[resources / ("Animations/" + std::string(kPlacedAnimation) + ".json")] =
        Text(Json{{"states", Json::array({idle, placed})}});
    out.ownedFolders.insert(resources / "Animations");
}

void BuildCollectibles(const fs::path& source, const fs::path& resources, Output& out) {
    std::ifstream in(source);
    Json list = Json::parse(in);
    for (const auto& c : list.at("collectibles")) {
        StickerArt art{Placed(c.at("shape"), ReadSize(c.at("size")), c.value("rotation", 0.0), {0, 0}), ParseColor(c.at("color"))};
        out.files[resources / ("Collectibles/" + c.at("name").get<std::string>() + ".png")] =
            EncodePng(DrawSticker(art, Look::Color, kStickerPpu));
    }
    out.ownedFolders.insert(resources / "Collectibles");
    out.ownedFolders.insert(resources / "cardUIs");
    // The labels' inline pictures (<sprite=N/>), such as the key after a price.
    for (const auto& c : list.value("icons", Json::array())) {
        StickerArt art{Placed(c.at("shape"), ReadSize(c.at("size")), c.value("rotation", 0.0), {0, 0}), ParseColor(c.at("color"))};
        out.files[resources / ("Icons/" + c.at("name").get<std::string>() + ".png")] = EncodePng(DrawSticker(art, Look::Color, kStickerPpu));
    }
    out.ownedFolders.insert(resources / "Icons");
}

// The board's plain pieces: a white square (borders and the nested book's dimming overlay, tinted
// and stretched) and a thin dark frame with a clear middle, drawn nine-sliced around the page.
void BuildBoardSprites(const fs::path& resources, Output& out) {
    const fs::path board = resources / "Pages/Board";
    out.files[board / "white.png"] = EncodePng(Image(4, 4, {0, 0}, 100, {255, 255, 255, 255}));
    // The slices keep a clear pixel inside the ink, so the stretched middle filters to nothing.
    constexpr int kFrame = 12, kInkWidth = 3, kSlice = kInkWidth + 1;
    Image frame(kFrame, kFrame, {0, 0}, 100);
    for (int y = 0; y < kFrame; ++y)
        for (int x = 0; x < kFrame; ++x)
            if (std::min({x, y, kFrame - 1 - x, kFrame - 1 - y}) < kInkWidth) frame.Blend(x, y, kInk, 1);
    out.files[board / "frame.png"] = EncodePng(frame);
    out.files[board / "frame.sprite.json"] = Text(Json{{"pixelsPerUnit", 100}, {"border", {kSlice, kSlice, kSlice, kSlice}}});
    out.ownedFolders.insert(board);
}

// The helping hand: a pointing finger over a round palm, white with an ink edge; its pivot is the
// fingertip, so the hand points at what it is placed on.
void BuildHandSprite(const fs::path& resources, Output& out) {
    const fs::path board = resources / "Pages/Board";
    constexpr double kPpu = 100;
    Image hand(90, 120, {-0.3, -1.1}, kPpu);
    auto offset = [](Polygon p, Point by) {
        for (auto& q : p) q = {q.x + by.x, q.y + by.y};
        return p;
    };
    const Polygon palm = offset(Ring(40, 0.28, 0.3), {0.08, -0.7});
    const Polygon finger{{-0.08, -0.5}, {0.08, -0.5}, {0.08, -0.04}, {0.05, 0.0}, {-0.05, 0.0}, {-0.08, -0.04}};
    const Polygon thumb = offset(Ring(24, 0.09, 0.16), {-0.2, -0.62});
    for (const Polygon* part : {&palm, &finger, &thumb}) hand.Draw(*part, kInk, 0.06);
    for (const Polygon* part : {&palm, &finger, &thumb}) hand.Draw(*part, {255, 255, 255, 255});
    out.files[board / "hand.png"] = EncodePng(hand);
    out.files[board / "hand.sprite.json"] = Text(Json{{"pixelsPerUnit", kPpu}, {"pivot", {0.3 / 0.9, 1.1 / 1.2}}});
}

// The compass power-up's pointer: a round body, an inner needle pointing down at rest (the
// pointer turns it to its target), an outer ring that pulses, and a dial disc that the "Dial"
// shader empties as the compass time runs out.
void BuildCompassSprites(const fs::path& resources, Output& out) {
    const fs::path dir = resources / "Pages/Compass";
    constexpr double kPpu = 100;
    const Color body{58, 96, 150, 255}, needle{235, 86, 70, 255}, ring{250, 214, 90, 255};
    auto square = [&](double half) { return Image(int(2 * half * kPpu), int(2 * half * kPpu), {-half, -half}, kPpu); };
    Image disc = square(0.72);
    disc.Draw(Ring(64, 0.7, 0.7), body);
    disc.Draw(Ring(64, 0.66, 0.66), {255, 255, 255, 255}, 0.04);
    out.files[dir / "body.png"] = EncodePng(disc);
    Image arrow = square(0.72);
    arrow.Draw(Polygon{{0, -0.58}, {0.13, 0.1}, {0, 0.02}, {-0.13, 0.1}}, needle);
    arrow.Draw(Ring(24, 0.08, 0.08), {255, 255, 255, 255});
    out.files[dir / "arrow.png"] = EncodePng(arrow);
    Image outer = square(0.9);
    outer.Draw(Ring(72, 0.84, 0.84), ring, 0.07);
    for (int i = 0; i < 4; ++i) {
        const double a = std::numbers::pi / 2 * i;
        const Point tip{0.9 * std::cos(a), 0.9 * std::sin(a)};
        const Point side{-0.08 * std::sin(a), 0.08 * std::cos(a)};
        outer.Draw(Polygon{tip, {0.78 * std::cos(a) + side.x, 0.78 * std::sin(a) + side.y},
                           {0.78 * std::cos(a) - side.x, 0.78 * std::sin(a) - side.y}},
                   ring);
    }
    out.files[dir / "ring.png"] = EncodePng(outer);
    Image dial = square(0.72);
    dial.Draw(Ring(64, 0.62, 0.62), {255, 255, 255, 110});
    out.files[dir / "dial.png"] = EncodePng(dial);
    out.ownedFolders.insert(dir);
}

// The marks and flights of a placement: the star that flies to the counter, the cross of a wrong
// drop, the spark of the correct burst, the reveal token with its glow, and the arrow over a sticker
// that opens a nested book. Each is drawn in a unit square around its centre.
void BuildMarkSprites(const fs::path& resources, Output& out) {
    const fs::path board = resources / "Pages/Board";
    auto square = [](int pixels) { return Image(pixels, pixels, {-0.5, -0.5}, pixels); };
    auto write = [&](const std::string& name, const Image& img, double ppu) {
        out.files[board / (name + ".png")] = EncodePng(img);
        out.files[board / (name + ".sprite.json")] = Text(Json{{"pixelsPerUnit", ppu}});
    };
    auto scaled = [](Polygon p, double k) {
        for (auto& q : p) q = {q.x * k, q.y * k};
        return p;
    };

    const Color gold{255, 204, 51, 255};
    Image star = square(64);
    star.Draw(scaled(Star(5, 0.45), 0.94), gold);
    star.Draw(scaled(Star(5, 0.45), 0.94), Darker(gold, 30), 0.05);
    write("star", star, 64);

    const Color red{226, 68, 68, 255};
    Image cross = square(64);
    for (double degrees : {45.0, -45.0}) cross.Draw(Placed("bar", {0.9, 0.55}, degrees, {0, 0}), {255, 255, 255, 255});
    for (double degrees : {45.0, -45.0}) cross.Draw(Placed("bar", {0.8, 0.4}, degrees, {0, 0}), red);
    write("cross", cross, 80);

    Image spark = square(32);
    spark.Draw(scaled(Star(4, 0.35), 0.96), {255, 255, 255, 255});
    write("spark", spark, 32);

    Image token = square(64);
    token.Draw(scaled(Ring(32, 0.5, 0.5), 0.9), {255, 244, 214, 255});
    token.Draw(scaled(Ring(32, 0.5, 0.5), 0.9), gold, 0.08);
    write("token", token, 100);

    // A soft halo: faint discs, each smaller one adding to the light towards the centre.
    Image glow = square(96);
    for (int i = 0; i < 8; ++i) glow.Draw(scaled(Ring(48, 0.5, 0.5), 1 - 0.1 * i), {255, 236, 170, 40});
    write("glow", glow, 96);

    Image arrow = square(64);
    const Polygon down{{-0.15, 0.45}, {0.15, 0.45}, {0.15, 0.05}, {0.38, 0.05}, {0, -0.45}, {-0.38, 0.05}, {-0.15, 0.05}};
    arrow.Draw(down, {255, 255, 255, 255});
    arrow.Draw(scaled(down, 0.8), {250, 140, 50, 255});
    write("arrow", arrow, 100);
}

// A rectangle w x h (units) around the origin with corners of radius r.
Polygon RoundedRect(double w, double h, double r) {
    Polygon p;
    const Point corners[] = {{w / 2 - r, h / 2 - r}, {-w / 2 + r, h / 2 - r}, {-w / 2 + r, -h / 2 + r}, {w / 2 - r, -h / 2 + r}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 6; ++i) {
            double a = std::numbers::pi / 2 * (c + i / 6.0);
            p.push_back({corners[c].x + r * std::cos(a), corners[c].y + r * std::sin(a)});
        }
    return p;
}

// The result screen's pieces. The panels are white, nine-sliced round corners that the scene
// tints; the marks carry their own colours.
void BuildResultSprites(const fs::path& resources, Output& out) {
    const fs::path result = resources / "Pages/Result";
    constexpr Color kWhite{255, 255, 255, 255};
    constexpr int kPanel = 48, kPanelSlice = 20;
    for (const char* name : {"board", "frame"}) {
        Image panel(kPanel, kPanel, {-0.24, -0.24}, 100);
        panel.Draw(RoundedRect(0.48, 0.48, 0.16), kWhite);
        if (std::string(name) == "frame") panel.Draw(RoundedRect(0.4, 0.4, 0.12), Darker(kWhite, 18), 0.03);
        out.files[result / (std::string(name) + ".png")] = EncodePng(panel);
        out.files[result / (std::string(name) + ".sprite.json")] =
            Text(Json{{"pixelsPerUnit", 100}, {"border", {kPanelSlice, kPanelSlice, kPanelSlice, kPanelSlice}}});
    }
    // The completed mark: a green badge with a white tick.
    Image complete(128, 128, {-0.64, -0.64}, 100);
    complete.Draw(Ring(40, 0.6, 0.6), {76, 175, 80, 255});
    complete.Draw(Ring(40, 0.52, 0.52), {255, 255, 255, 255}, 0.05);
    complete.Draw({{-0.3, 0.02}, {-0.2, 0.12}, {-0.06, -0.04}, {0.26, 0.3}, {0.34, 0.2}, {-0.06, -0.2}}, kWhite);
    out.files[result / "complete.png"] = EncodePng(complete);
    // Download: an arrow onto a tray, white for the button's tint.
    Image download(96, 96, {-0.48, -0.48}, 100);
    download.Draw({{-0.08, 0.4}, {0.08, 0.4}, {0.08, 0.02}, {0.22, 0.02}, {0, -0.2}, {-0.22, 0.02}, {-0.08, 0.02}}, kWhite);
    download.Draw({{-0.36, -0.4}, {0.36, -0.4}, {0.36, -0.28}, {-0.36, -0.28}}, kWhite);
    out.files[result / "download.png"] = EncodePng(download);
    // The advertisement icon: a red screen with a white play mark.
    Image video(96, 96, {-0.48, -0.48}, 100);
    video.Draw(RoundedRect(0.9, 0.66, 0.14), {222, 64, 64, 255});
    video.Draw({{-0.12, -0.18}, {0.2, 0}, {-0.12, 0.18}}, kWhite);
    out.files[result / "video.png"] = EncodePng(video);
    // The ray behind a collectible: a white burst the scene tints.
    Image ray(128, 128, {-0.64, -0.64}, 100);
    Polygon burst = Star(16, 0.35);
    for (Point& q : burst) q = {q.x * 2.4, q.y * 2.4};
    ray.Draw(burst, kWhite);
    out.files[result / "ray.png"] = EncodePng(ray);
    // A party popper: a striped cone pointing up and in, with a few paper bits above it.
    Image popper(80, 110, {-0.4, -0.55}, 100);
    popper.Draw({{-0.3, -0.5}, {-0.1, -0.5}, {0.25, 0.2}}, {240, 120, 60, 255});
    popper.Draw({{-0.16, -0.5}, {-0.1, -0.5}, {0.25, 0.2}, {0.18, 0.18}}, {255, 214, 80, 255});
    const std::pair<Point, Color> bits[] = {{{0.2, 0.38}, {90, 170, 240, 255}}, {{0.32, 0.28}, {240, 90, 160, 255}},
                                            {{0.06, 0.44}, {120, 200, 90, 255}}};
    for (const auto& [at, colour] : bits) {
        Polygon dot = Ring(12, 0.05, 0.05);
        for (Point& q : dot) q = {q.x + at.x, q.y + at.y};
        popper.Draw(dot, colour);
    }
    out.files[result / "popper.png"] = EncodePng(popper);
    out.ownedFolders.insert(result);
}

// The premium chest, closed and open: a brown box with a gold band and lock; the open one has its
// lid up and a glow inside.
void BuildChestSprites(const fs::path& resources, Output& out) {
    const fs::path chest = resources / "Pages/Chest";
    constexpr Color kWood{150, 90, 50, 255}, kGold{250, 200, 70, 255}, kDark{90, 50, 25, 255};
    Image closed(160, 140, {-0.8, -0.7}, 100);
    closed.Draw(RoundedRect(1.4, 0.8, 0.08), kWood);
    closed.Draw({{-0.7, 0.1}, {0.7, 0.1}, {0.7, 0.2}, {-0.7, 0.2}}, kDark);
    closed.Draw({{-0.1, -0.4}, {0.1, -0.4}, {0.1, 0.4}, {-0.1, 0.4}}, kGold);
    closed.Draw(RoundedRect(0.24, 0.24, 0.06), kGold);
    out.files[chest / "closed.png"] = EncodePng(closed);
    Image open(160, 140, {-0.8, -0.7}, 100);
    open.Draw({{-0.62, 0.1}, {0.62, 0.1}, {0.5, 0.6}, {-0.5, 0.6}}, kDark);
    open.Draw({{-0.5, 0.1}, {0.5, 0.1}, {0.36, 0.5}, {-0.36, 0.5}}, {255, 236, 150, 255});
    Polygon box = RoundedRect(1.4, 0.5, 0.08);
    for (Point& q : box) q = {q.x, q.y - 0.15};
    open.Draw(box, kWood);
    open.Draw({{-0.1, -0.4}, {0.1, -0.4}, {0.1, 0.1}, {-0.1, 0.1}}, kGold);
    out.files[chest / "open.png"] = EncodePng(open);
    out.ownedFolders.insert(chest);
}

// The rank rows' pictures: the first three places' medals (a ribbon over a gold, silver or bronze
// disc carrying one, two or three stars) and the avatar shown until a player's own arrives.
void BuildRankSprites(const fs::path& resources, Output& out) {
    const fs::path dir = resources / "Rank";
    constexpr double kPpu = 100;
    constexpr Color kWhite{255, 255, 255, 255};
    const Color metals[] = {{242, 190, 50, 255}, {190, 198, 208, 255}, {205, 127, 60, 255}};
    auto shift = [](Polygon p, Point by, double scale = 1) {
        for (auto& q : p) q = {q.x * scale + by.x, q.y * scale + by.y};
        return p;
    };
    for (int place = 1; place <= 3; ++place) {
        const Color metal = metals[place - 1];
        Image medal(120, 140, {-0.6, -0.6}, kPpu);
        medal.Draw({{-0.34, 0.78}, {-0.14, 0.78}, {0.08, 0.2}, {-0.1, 0.16}}, {200, 60, 60, 255});
        medal.Draw({{0.14, 0.78}, {0.34, 0.78}, {0.1, 0.16}, {-0.08, 0.2}}, {60, 100, 200, 255});
        medal.Draw(Ring(48, 0.46, 0.46), Darker(metal, 25));
        medal.Draw(Ring(48, 0.38, 0.38), metal);
        for (int i = 0; i < place; ++i) {
            const double x = (i - (place - 1) / 2.0) * 0.22;
            medal.Draw(shift(Star(5, 0.45), {x, 0}, 0.22), kWhite);
        }
        out.files[dir / ("rank_0" + std::to_string(place) + ".png")] = EncodePng(medal);
    }
    Image avatar(128, 128, {-0.64, -0.64}, kPpu);
    avatar.Draw(Ring(48, 0.62, 0.62), {150, 170, 190, 255});
    avatar.Draw(shift(Ring(40, 0.22, 0.22), {0, 0.14}), kWhite);
    avatar.Draw({{-0.42, -0.44}, {-0.36, -0.2}, {-0.2, -0.1}, {0.2, -0.1}, {0.36, -0.2}, {0.42, -0.44}}, kWhite);
    out.files[dir / "avatar.png"] = EncodePng(avatar);
    out.ownedFolders.insert(dir);
}

// The free prize's pictures: the tier gifts along the popup's bar (closed box, its lid, the open
// box), the big result gift's lid and box in each tier's colours, the checkpoints (a star ahead,
// a tick once reached), the three prizes (hint bulb, compass, clock) and the HUD's gift icon.
void BuildFreePrizeSprites(const fs::path& resources, Output& out) {
    const fs::path dir = resources / "Pages/FreePrize";
    constexpr double kPpu = 100;
    constexpr Color kWhite{255, 255, 255, 255};
    auto square = [&](double half) { return Image(int(2 * half * kPpu), int(2 * half * kPpu), {-half, -half}, kPpu); };
    auto box = [](double x0, double y0, double x1, double y1) { return Polygon{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; };
    auto offset = [](Polygon p, Point by) {
        for (auto& q : p) q = {q.x + by.x, q.y + by.y};
        return p;
    };
    // A box (the lower part) and a lid with a bow (the upper part), each in a unit picture.
    auto drawBox = [&](Image& img, Color colour, Color ribbon) {
        img.Draw(box(-0.42, -0.5, 0.42, 0.2), colour);
        img.Draw(box(-0.42, -0.5, 0.42, 0.2), Darker(colour, 25), 0.04);
        img.Draw(box(-0.08, -0.5, 0.08, 0.2), ribbon);
    };
    auto drawLid = [&](Image& img, Color colour, Color ribbon) {
        img.Draw(box(-0.5, -0.1, 0.5, 0.14), colour);
        img.Draw(box(-0.5, -0.1, 0.5, 0.14), Darker(colour, 25), 0.04);
        img.Draw(box(-0.08, -0.1, 0.08, 0.14), ribbon);
        img.Draw(offset(Ring(24, 0.16, 0.1), {-0.15, 0.24}), ribbon);
        img.Draw(offset(Ring(24, 0.16, 0.1), {0.15, 0.24}), ribbon);
        img.Draw(offset(Ring(16, 0.06, 0.06), {0, 0.2}), Darker(ribbon, 20));
    };
    auto write = [&](const std::string& name, const Image& img) {
        out.files[dir / (name + ".png")] = EncodePng(img);
    };
    const Color tiers[3][2] = {{{110, 190, 110, 255}, {250, 214, 90, 255}},
                               {{90, 150, 230, 255}, {250, 150, 200, 255}},
                               {{200, 90, 200, 255}, {255, 220, 120, 255}}};
    for (int t = 0; t < 3; ++t) {
        Image bottom = square(0.5), top = square(0.5);
        drawBox(bottom, tiers[t][0], tiers[t][1]);
        drawLid(top, tiers[t][0], tiers[t][1]);
        write("result_bottom_" + std::to_string(t + 1), bottom);
        write("result_top_" + std::to_string(t + 1), top);
    }
    const Color gift{235, 95, 110, 255}, bow{255, 214, 80, 255};
    Image closed = square(0.5), lid = square(0.5), icon = square(0.5);
    drawBox(closed, gift, bow);
    drawLid(lid, gift, bow);
    drawBox(icon, gift, bow);
    icon.Draw(box(-0.5, 0.2, 0.5, 0.4), gift);
    icon.Draw(box(-0.5, 0.2, 0.5, 0.4), Darker(gift, 25), 0.04);
    icon.Draw(box(-0.08, 0.2, 0.08, 0.4), bow);
    icon.Draw(offset(Ring(24, 0.13, 0.08), {-0.12, 0.46}), bow);
    icon.Draw(offset(Ring(24, 0.13, 0.08), {0.12, 0.46}), bow);
    write("gift_closed", closed);
    write("gift_lid", lid);
    write("icon", icon);
    // The open box: wider than tall, its lid leaning off to the side and a light rising.
    Image open(120, 100, {-0.6, -0.5}, kPpu);
    open.Draw(Polygon{{-0.2, 0.2}, {0.2, 0.2}, {0.32, 0.5}, {-0.32, 0.5}}, {255, 244, 190, 200});
    open.Draw(box(-0.4, -0.5, 0.4, 0.2), gift);
    open.Draw(box(-0.4, -0.5, 0.4, 0.2), Darker(gift, 25), 0.04);
    open.Draw(box(-0.08, -0.5, 0.08, 0.2), bow);
    open.Draw(Polygon{{0.36, 0.2}, {0.6, -0.1}, {0.6, 0.06}, {0.46, 0.26}}, Darker(gift, 10));
    write("gift_open", open);
    // Checkpoints: a gold star ahead, a green disc with a tick once reached.
    Image star = square(0.32);
    star.Draw(Star(5, 0.45), {255, 204, 51, 255});
    star.Draw(Star(5, 0.45), Darker({255, 204, 51, 255}, 30), 0.04);
    write("checkpoint_star", star);
    Image check = square(0.32);
    check.Draw(Ring(40, 0.3, 0.3), {76, 175, 80, 255});
    check.Draw({{-0.16, 0.0}, {-0.1, 0.06}, {-0.03, -0.02}, {0.14, 0.16}, {0.18, 0.1}, {-0.03, -0.12}}, kWhite);
    write("checkpoint_check", check);
    // The prizes.
    Image hint = square(0.5);
    hint.Draw(offset(Ring(48, 0.3, 0.3), {0, 0.1}), {255, 222, 90, 255});
    hint.Draw(offset(Ring(48, 0.3, 0.3), {0, 0.1}), Darker({255, 222, 90, 255}, 30), 0.04);
    hint.Draw(box(-0.14, -0.42, 0.14, -0.16), {150, 150, 160, 255});
    hint.Draw(box(-0.14, -0.32, 0.14, -0.28), {110, 110, 120, 255});
    write("prize_hint", hint);
    Image compass = square(0.5);
    compass.Draw(Ring(64, 0.46, 0.46), {58, 96, 150, 255});
    compass.Draw(Ring(64, 0.4, 0.4), kWhite);
    compass.Draw(Polygon{{0, 0.34}, {0.08, 0}, {-0.08, 0}}, {235, 86, 70, 255});
    compass.Draw(Polygon{{0, -0.34}, {0.08, 0}, {-0.08, 0}}, {90, 90, 100, 255});
    write("prize_compass", compass);
    Image clock = square(0.5);
    clock.Draw(Ring(64, 0.46, 0.46), {240, 120, 60, 255});
    clock.Draw(Ring(64, 0.38, 0.38), kWhite);
    clock.Draw(box(-0.03, -0.02, 0.03, 0.28), {60, 60, 70, 255});
    clock.Draw(box(-0.02, -0.03, 0.22, 0.03), {60, 60, 70, 255});
    write("prize_clock", clock);
    out.ownedFolders.insert(dir);
}

// The gifts on the board: the secret gift's box with the light rays behind it, and the blimp that
// carries a power-up across the page with the "x" beside its amount. Units around the centre.
void BuildGiftSprites(const fs::path& resources, Output& out) {
    const fs::path dir = resources / "Pages/Gifts";
    auto write = [&](const std::string& name, const Image& img, double ppu) {
        out.files[dir / (name + ".png")] = EncodePng(img);
        out.files[dir / (name + ".sprite.json")] = Text(Json{{"pixelsPerUnit", ppu}});
    };
    auto moved = [](Polygon p, Point by) {
        for (auto& q : p) q = {q.x + by.x, q.y + by.y};
        return p;
    };
    constexpr Color kWhite{255, 255, 255, 255};
    const Color red{222, 70, 86, 255}, gold{255, 204, 51, 255};

    // A red box, its lid a little wider, a gold ribbon both ways and a bow on top.
    Image box(128, 128, {-0.64, -0.64}, 100);
    box.Draw(RoundedRect(0.9, 0.66, 0.06), red);
    box.Draw(moved(RoundedRect(0.9, 0.66, 0.06), {0, -0.27}), Darker(red, 12));
    box.Draw(moved(RoundedRect(1.04, 0.22, 0.05), {0, 0.16}), red);
    box.Draw(moved(RoundedRect(0.16, 0.88, 0.02), {0, -0.11}), gold);
    box.Draw(moved(RoundedRect(1.04, 0.08, 0.02), {0, 0.16}), Darker(gold, 10));
    for (double side : {-1.0, 1.0}) box.Draw({{0, 0.28}, {0.3 * side, 0.52}, {0.34 * side, 0.3}}, gold);
    box.Draw(moved(Ring(20, 0.07, 0.07), {0, 0.29}), Darker(gold, 15));
    write("box", box, 100);

    // Soft gold rays that the box's particles turn behind it.
    Image ray(128, 128, {-0.64, -0.64}, 100);
    Polygon burst = Star(12, 0.25);
    for (Point& q : burst) q = {q.x * 1.25, q.y * 1.25};
    ray.Draw(burst, {255, 230, 150, 150});
    write("ray", ray, 100);

    // The blimp, facing left: a grey-blue envelope with a stripe, tail fins and a gondola.
    const Color hull{120, 170, 220, 255};
    Image blimp(240, 150, {-1.2, -0.75}, 100);
    blimp.Draw({{0.8, 0.05}, {1.15, 0.45}, {1.18, -0.35}}, Darker(hull, 25));
    blimp.Draw(Ring(48, 0.95, 0.42), hull);
    blimp.Draw({{-0.7, 0.2}, {0.75, 0.2}, {0.75, 0.06}, {-0.82, 0.06}}, kWhite);
    blimp.Draw(Ring(48, 0.95, 0.42), Darker(hull, 30), 0.04);
    blimp.Draw(moved(RoundedRect(0.5, 0.18, 0.06), {0, -0.46}), Darker(hull, 40));
    write("blimp", blimp, 100);

    // The "x" between the reward's icon and its amount.
    Image x(48, 48, {-0.24, -0.24}, 100);
    for (double degrees : {45.0, -45.0}) x.Draw(Placed("bar", {0.4, 0.3}, degrees, {0, 0}), kWhite);
    write("x", x, 100);
    out.ownedFolders.insert(dir);
}

std::optional<Bytes> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc > 1 && std::string(argv[1]) == "--check";
    int first = check ? 2 : 1;
    if (argc - first != 2 && argc - first != 3) {
        std::cerr << "usage: pagegen [--check] SRC_DIR RESOURCES_DIR [DOWNLOADABLE_DIR]\n";
        return 2;
    }
    fs::path src = argv[first], resources = argv[first + 1];
    fs::path downloadable = argc - first == 3 ? fs::path(argv[first + 2]).lexically_normal() : fs::path();
    Output out;
    resources = resources.lexically_normal();
    try {
        std::vector<fs::path> pages;
        for (const auto& e : fs::directory_iterator(src))
            if (e.path().extension() == ".json" && e.path().filename() != "collectibles.json") pages.push_back(e.path());
        std::sort(pages.begin(), pages.end());
        for (const auto& p : pages) BuildPage(p, resources, downloadable, out);
        BuildCollectibles(src / "collectibles.json", resources, out);
        BuildAnimations(resources, out);
        BuildBoardSprites(resources, out);
        BuildHandSprite(resources, out);
        BuildCompassSprites(resources, out);
        BuildMarkSprites(resources, out);
        BuildResultSprites(resources, out);
        BuildChestSprites(resources, out);
        BuildFreePrizeSprites(resources, out);
        BuildGiftSprites(resources, out);
        BuildRankSprites(resources, out);
        BuildBenchPage(resources, out);
    } catch (const std::exception& e) {
        std::cerr << "pagegen: " << e.what() << "\n";
        return 1;
    }

    int bad = 0;
    for (const auto& folder : out.ownedFolders) {
        if (!fs::is_directory(folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file() && !out.files.count(e.path().lexically_normal())) {
                if (check) {
                    std::cerr << "pagegen: not made from the sources: " << e.path().string() << "\n";
                    ++bad;
                } else {
                    fs::remove(e.path());
                }
            }
    }
    for (const auto& [path, bytes] : out.files) {
        auto old = ReadFile(path);
        if (old && *old == bytes) continue;
        if (check) {
            std::cerr << "pagegen: " << (old ? "differs from its source: " : "missing: ") << path.string() << "\n";
            ++bad;
            continue;
        }
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    if (check && bad) {
        std::cerr << "pagegen: " << bad << " files are stale; run content/stages-src/regenerate.sh\n";
        return 1;
    }
    return 0;
}
