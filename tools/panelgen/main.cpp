// panelgen: writes the SDK's compliance panel templates in both orientations
// (RESOURCES/SDKPrefabs/{Privacy,Age,RealName}/<name>{P,LS}Panel.json) and draws the terms pages
// the data server publishes (DATA/<assets>/agreement_<n>.jpg) from content/panels-src/terms.json.
//
//   panelgen [--check] SOURCE RESOURCES DATA
//
// With --check nothing is written; it fails when a committed file differs from what it makes.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "common/GeneratedFiles.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// The three positional arguments in their order on the command line: source holds terms.json,
// resources receives SDKPrefabs, and data receives the folder that terms.json names in "assets".
struct Options {
    fs::path source, resources, data;
};

// Shared by both writers. main sets its check flag before the first write and returns its ExitCode
// last, so an error is reported through Fail and the run ends by way of main.
tools::GeneratedFiles g_files("panelgen", "content/panels-src/regenerate.sh");
void Fail(const std::string& what) { g_files.Fail(what); }
void WriteBytes(const Options&, const fs::path& path, const std::string& bytes) { g_files.Write(path, bytes); }
using tools::ReadFile;

// ---- template pieces

using V2 = std::array<float, 2>;
// Template colours are RGBA from 0 to 1, while the terms pages further down use Color32 from 0 to
// 255.
const Json kWhite = {1, 1, 1, 1};
const Json kInk = {0.22, 0.16, 0.3, 1};
const Json kPaper = {0.99, 0.95, 0.86, 1};
const Json kTitle = {0.45, 0.3, 0.55, 1};
const Json kGreen = {0.36, 0.66, 0.42, 1};
const Json kGrey = {0.62, 0.58, 0.64, 1};
const Json kLink = {0.2, 0.42, 0.75, 1};

// Where the two anchors meet on an axis, size is the length itself. Where they are apart it is
// added to the stretch between them: 0 fills the parent, and -40 with a centred pivot leaves 20 on
// either side.
Json Rect(V2 anchorMin, V2 anchorMax, V2 size, V2 pos, V2 pivot = {0.5f, 0.5f}) {
    return Json{{"type", "RectTransform"}, {"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"pivot", pivot},
                {"sizeDelta", size}, {"anchoredPosition", pos}};
}
Json Centred(V2 size, V2 pos) { return Rect({0.5f, 0.5f}, {0.5f, 0.5f}, size, pos); }
Json Fill() { return Rect({0, 0}, {1, 1}, {0, 0}, {0, 0}); }

// The JSON type keeps keys in the order they are added, so moving a key here changes every
// template's text and makes --check fail until they are written again. A leaf gets no "children"
// key at all.
Json Node(const std::string& name, Json components, Json children = Json::array()) {
    Json node{{"name", name}, {"layer", 5}, {"components", std::move(components)}};
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

// raycastTarget is off so that a tap on the words reaches the Image behind them, such as a
// button's.
Json Label(const std::string& text, int size, const Json& colour, int alignment) {
    return Json{{"type", "Text"}, {"text", text}, {"fontSize", size}, {"color", colour}, {"alignment", alignment}, {"raycastTarget", false}};
}
// A label whose text follows the language table's key (the English text until it loads).
Json KeyedLabel(const std::string& name, Json rect, const std::string& key, const std::string& english, int size,
                const Json& colour, int alignment = 4) {
    // The English string goes into the Text component and the key into a component beside it, so
    // both must be changed together when the wording gets a new meaning.
    return Node(name, Json::array({std::move(rect), Label(english, size, colour, alignment),
                                   Json{{"type", "TiravoFramework.LanguageText"}, {"_key", key}}}));
}

// The Image is what a tap hits, since the label over it takes none. The label's node is named
// "Text" in every button; only the button's own name differs.
Json Button(const std::string& name, V2 size, V2 pos, const Json& colour, const std::string& key, const std::string& english) {
    return Node(name, Json::array({Centred(size, pos), Json{{"type", "Image"}, {"color", colour}}, Json{{"type", "Button"}}}),
                Json::array({KeyedLabel("Text", Fill(), key, english, 48, kWhite)}));
}

// Stretched along the window's top edge, 130 high with its centre 65 below that edge, so it covers
// exactly the top 130 units. The panels subtract the same 130 when they size what lies under it.
Json TitleBar(const std::string& key, const std::string& english) {
    return Node("TitleBg",
                Json::array({Rect({0, 1}, {1, 1}, {0, 130}, {0, -65}), Json{{"type", "Image"}, {"color", kTitle}, {"raycastTarget", false}}}),
                Json::array({KeyedLabel("TitleText", Fill(), key, english, 56, kWhite)}));
}

// A vertical scroll view over the window's middle; its content is anchored at the top.
Json ScrollView(V2 size, V2 pos, Json contentComponents, Json contentChildren) {
    // The ScrollRect finds its content and viewport by path from the panel's root. The names
    // "Content" and "ScrollView" must match those paths, and the view must be a direct child of
    // the window.
    Json content = Node("Content", std::move(contentComponents), std::move(contentChildren));
    return Node("ScrollView",
                Json::array({Centred(size, pos), Json{{"type", "Image"}, {"color", {1, 1, 1, 0.6}}}, Json{{"type", "RectMask2D"}},
                             Json{{"type", "ScrollRect"}, {"content", "ScrollView/Content"}, {"viewport", "ScrollView"},
                                  {"horizontal", false}, {"movementType", 2}}}),
                Json::array({std::move(content)}));
}

// A scroll view holding one long label that grows with its text.
Json TextScrollView(V2 size, V2 pos) {
    // The width follows the content less 20 on either side, and the top sits 10 below the
    // content's top. The height starts at 0 and is left to the ContentSizeFitter, because the text
    // is empty in the template.
    Json label = Node("ContentText", Json::array({Rect({0, 1}, {1, 1}, {-40, 0}, {0, -10}, {0.5f, 1}), Label("", 40, kInk, 0),
                                                  Json{{"type", "ContentSizeFitter"}, {"verticalFit", 2}}}));
    return ScrollView(size, pos, Json::array({Rect({0, 1}, {1, 1}, {0, size[1]}, {0, 0}, {0.5f, 1})}), Json::array({std::move(label)}));
}

// path is where the field sits below the panel's root, which for a direct child is just its name.
// The InputField refers to its two labels through it, so the child names "Text" and "Placeholder"
// must stay as they are in the paths.
Json TextField(const std::string& name, const std::string& path, V2 size, V2 pos, const std::string& key, const std::string& english) {
    return Node(name,
                Json::array({Centred(size, pos), Json{{"type", "Image"}, {"color", kWhite}},
                             Json{{"type", "InputField"}, {"textComponent", path + "/Text"}, {"placeholder", path + "/Placeholder"}}}),
                Json::array({Node("Text", Json::array({Rect({0, 0}, {1, 1}, {-40, 0}, {0, 0}), Label("", 46, kInk, 3)})),
                             KeyedLabel("Placeholder", Rect({0, 0}, {1, 1}, {-40, 0}, {0, 0}), key, english, 46, {0.6, 0.56, 0.62, 1}, 3)}));
}

// The builders measure from the window's centre: y runs from -h/2 at the bottom to h/2 at the top,
// and x from -w/2 to w/2.
struct Shape {
    bool landscape;
    float w, h;  // the window
};

// The start-up chain opens these while the game base still blocks input with a canvas sorted at
// 30000: each panel sorts above it, or nobody could answer it.
constexpr int kAboveTheInputBlocker = 30100;

// overrideSorting is what makes sortingOrder count on a canvas inside another, and such a canvas
// needs its own GraphicRaycaster for its buttons to get taps. type names the panel's component and
// is the same in both orientations; only name changes with them.
Json Window(const std::string& name, const std::string& type, const Shape& s, Json children) {
    return Node(name,
                Json::array({Centred({s.w, s.h}, {0, 0}), Json{{"type", "Canvas"}, {"overrideSorting", true}, {"sortingOrder", kAboveTheInputBlocker}},
                             Json{{"type", "GraphicRaycaster"}}, Json{{"type", "Image"}, {"color", kPaper}}, Json{{"type", type}},
                             Json{{"type", "TiravoFramework.DialogShowHideScaleAnim"}, {"durationIn", 0.4}, {"durationOut", 0.3}},
                             Json{{"type", "TiravoFramework.DialogFix"}}}),
                std::move(children));
}

// The centre of the bottom row of buttons. At a height of 1150 it is -575 + 110 = -465, so a
// button 120 high spans -525 to -405 and stays 50 clear of the edge.
float Bottom(const Shape& s) { return -s.h / 2 + 110; }

// Buttons stand in two columns centred at a quarter of the width on either side. At a width of
// 1000 each is 420 wide around -250 or 250, which leaves 40 at the window's edges and 80 between
// the columns.
Json PrivacyPanel(const std::string& name, const Shape& s) {
    // What remains for the message after the title bar and two rows of buttons. At a height of
    // 1150 it is 600, centred at 125, so it spans 425 to -175: 20 below the title bar and 70 above
    // the link buttons, whose top is at -245. These gaps hold for other heights too.
    const float text = s.h - 130 - 420;
    return Window(name, "TiravoSDK.PrivacyPanel", s,
                  Json::array({TitleBar("sdk_privacy_title", "Privacy and terms"),
                               KeyedLabel("MessageText", Centred({s.w - 100, text}, {0, s.h / 2 - 150 - text / 2}), "sdk_privacy_message",
                                          "Please read the privacy policy and the terms of service.", 44, kInk, 1),
                               Button("PrivacyBtn", {s.w / 2 - 80, 100}, {-(s.w / 4), Bottom(s) + 170}, kLink, "sdk_privacy_policy", "Privacy policy"),
                               Button("TermsBtn", {s.w / 2 - 80, 100}, {s.w / 4, Bottom(s) + 170}, kLink, "sdk_terms", "Terms of service"),
                               Button("CancelBtn", {s.w / 2 - 80, 120}, {-(s.w / 4), Bottom(s)}, kGrey, "sdk_privacy_decline", "Decline"),
                               Button("OKBtn", {s.w / 2 - 80, 120}, {s.w / 4, Bottom(s)}, kGreen, "sdk_privacy_agree", "Agree")}));
}

// With a single row of buttons the message box is h - 420 high and raised by 40. At a height of
// 700 it spans 180 to -100, 40 below the title bar and 80 above the buttons.
Json PrivacyConfirmPanel(const std::string& name, const Shape& s) {
    return Window(name, "TiravoSDK.PrivacyConfirmPPanel", s,
                  Json::array({TitleBar("sdk_privacy_title", "Privacy and terms"),
                               KeyedLabel("MessageText", Centred({s.w - 100, s.h - 420}, {0, 40}), "sdk_privacy_confirm_message",
                                          "Without your consent the game cannot start.", 46, kInk),
                               Button("CancelBtn", {s.w / 2 - 80, 120}, {-(s.w / 4), Bottom(s)}, kGrey, "sdk_privacy_quit", "Quit"),
                               Button("OKBtn", {s.w / 2 - 80, 120}, {s.w / 4, Bottom(s)}, kGreen, "sdk_privacy_agree", "Agree")}));
}

Json PrivacyDetailPanel(const std::string& name, const Shape& s) {
    // The height between title bar and button. At 1700 it is 1310, centred at 35, so the view
    // spans 690 to -620: 30 below the title bar and 60 above the button. The terms and age panels
    // use the same sums.
    const float view = s.h - 130 - 260;
    return Window(name, "TiravoSDK.PrivacyDetailPPanel", s,
                  Json::array({TitleBar("sdk_privacy_policy", "Privacy policy"), TextScrollView({s.w - 80, view}, {0, s.h / 2 - 160 - view / 2}),
                               Button("OKBtn", {360, 120}, {0, Bottom(s)}, kGreen, "sdk_ok", "OK")}));
}

Json TermsDetailPanel(const std::string& name, const Shape& s) {
    const float view = s.h - 130 - 260;
    Json pages = Json::array();
    // One node for each agreement_<n>.jpg. WriteTermsPages insists on the same count of three, so
    // change both together.
    for (int n = 1; n <= 3; ++n)
        pages.push_back(Node("Page" + std::to_string(n), Json::array({Rect({0.5f, 1}, {0.5f, 1}, {0, 0}, {0, 0}, {0.5f, 1}),
                                                                      Json{{"type", "Image"}, {"color", kWhite}, {"raycastTarget", false}}})));
    // The layout group stacks the pages but controls neither their width nor their height. Pages
    // and content all start at size 0 in the template, so a page takes up room only once it has
    // been given a size.
    Json content = Json::array({Rect({0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1}),
                                Json{{"type", "VerticalLayoutGroup"}, {"childAlignment", 1}, {"childControlWidth", false},
                                     {"childControlHeight", false}, {"childForceExpandWidth", false}, {"childForceExpandHeight", false}}});
    return Window(name, "TiravoSDK.TermsDetailPanel", s,
                  Json::array({TitleBar("sdk_terms", "Terms of service"),
                               ScrollView({s.w - 80, view}, {0, s.h / 2 - 160 - view / 2}, std::move(content), std::move(pages)),
                               Button("OKBtn", {360, 120}, {0, Bottom(s)}, kGreen, "sdk_ok", "OK")}));
}

// The closing button is named CloseBtn here, unlike the OKBtn of the other two scrolling panels,
// though it shows the same text.
Json AgePanel(const std::string& name, const Shape& s) {
    const float view = s.h - 130 - 260;
    return Window(name, "TiravoSDK.AgePanel", s,
                  Json::array({TitleBar("sdk_age_title", "Age rating"), TextScrollView({s.w - 80, view}, {0, s.h / 2 - 160 - view / 2}),
                               Button("CloseBtn", {360, 120}, {0, Bottom(s)}, kGreen, "sdk_ok", "OK")}));
}

// The message hangs from the top edge and the button from the bottom one, but the two fields keep
// fixed places around the centre. A change of height therefore changes the gaps: at 900 the
// message ends at 135 and the name field begins at 130.
Json RealNamePanel(const std::string& name, const Shape& s) {
    return Window(name, "TiravoSDK.RealNamePanel", s,
                  Json::array({TitleBar("sdk_realname_title", "Identity check"),
                               KeyedLabel("MessageText", Centred({s.w - 100, 150}, {0, s.h / 2 - 240}), "sdk_realname_message",
                                          "Please enter your real name and ID card number.", 42, kInk),
                               TextField("NameInput", "NameInput", {s.w - 160, 120}, {0, 70}, "sdk_realname_name", "Name"),
                               TextField("IDCardInput", "IDCardInput", {s.w - 160, 120}, {0, -90}, "sdk_realname_id", "ID card number"),
                               Button("ConfirmBtn", {400, 120}, {0, Bottom(s)}, kGreen, "sdk_realname_confirm", "Confirm")}));
}

void WriteTemplates(const Options& o) {
    struct Kind {
        const char* folder;
        const char* stem;  // name before P/LS
        Json (*make)(const std::string&, const Shape&);
        V2 portrait, landscape;
    };
    // Window sizes as width and height, portrait first. Each row gives two files, and a new panel
    // needs only a builder with the signature of make and a row here.
    const Kind kinds[] = {
        {"Privacy", "Privacy", PrivacyPanel, {1000, 1150}, {1500, 900}},
        {"Privacy", "PrivacyConfirm", PrivacyConfirmPanel, {960, 700}, {1300, 640}},
        {"Privacy", "PrivacyDetail", PrivacyDetailPanel, {1040, 1700}, {1800, 1080}},
        {"Privacy", "TermsDetail", TermsDetailPanel, {1040, 1700}, {1800, 1080}},
        {"Age", "Age", AgePanel, {1000, 1300}, {1500, 1000}},
        {"RealName", "RealName", RealNamePanel, {1000, 900}, {1400, 860}},
    };
    for (const Kind& k : kinds)
        for (bool landscape : {false, true}) {
            // Serves as both the root node's name and the file's name: "PrivacyConfirm" becomes
            // PrivacyConfirmPPanel and PrivacyConfirmLSPanel.
            const std::string name = std::string(k.stem) + (landscape ? "LSPanel" : "PPanel");
            const V2 size = landscape ? k.landscape : k.portrait;
            const Json node = k.make(name, Shape{landscape, size[0], size[1]});
            WriteBytes(o, o.resources / "SDKPrefabs" / k.folder / (name + ".json"), node.dump(1) + "\n");
        }
}

// ---- terms pages: a white page with a title and wrapped lines, as JPEG

void Blend(engine::Texture& page, const engine::Texture& ink, int ox, int oy, engine::Color32 colour) {
    // Only the ink's alpha is used; its own colour is replaced by the one passed in.
    for (int y = 0; y < ink.Height(); ++y)
        for (int x = 0; x < ink.Width(); ++x) {
            const engine::Color32 p = ink.GetPixel(x, y);
            // Ink beyond the right or bottom edge is dropped, so a line wider than the 912 pixels
            // right of the margin is cut off. There is no test for the left and top, so ox and oy
            // must not be negative.
            if (p.a == 0 || ox + x >= page.Width() || oy + y >= page.Height()) continue;
            const engine::Color32 base = page.GetPixel(ox + x, oy + y);
            // Adding 127 rounds to the nearest value. Red 70 over 255 at alpha 64 sums to 53185,
            // and (53185 + 127) / 255 gives 209 where plain division would give 208. Alpha 255
            // yields the ink colour exactly.
            auto mix = [&](std::uint8_t b, std::uint8_t c) { return static_cast<std::uint8_t>((b * (255 - p.a) + c * p.a + 127) / 255); };
            page.SetPixel(ox + x, oy + y, {mix(base.r, colour.r), mix(base.g, colour.g), mix(base.b, colour.b), 255});
        }
}

void WriteTermsPages(const Options& o) {
    // With exceptions off, malformed text parses to a discarded value, which is not an object
    // either, so the next line catches both cases.
    const Json source = Json::parse(ReadFile(o.source / "terms.json"), nullptr, false);
    if (!source.is_object()) return Fail((o.source / "terms.json").string() + " is not a JSON object");
    engine::FontPtr font = engine::Font::Open();
    if (!font) return Fail("cannot open the font");
    const fs::path assets = o.data / source.value("assets", "");
    int n = 0;
    for (const Json& page : source.value("pages", Json::array())) {
        // Counted before anything can fail, so a page that cannot be encoded still uses up its
        // number and later pages keep theirs.
        ++n;
        constexpr int kWidth = 960, kMargin = 48;
        std::vector<engine::TexturePtr> lines;
        int height = kMargin;
        engine::TexturePtr title = font->Render(page.value("title", ""), engine::FontFace{44, true, false});
        if (title) height += title->Height() + 24;
        for (const Json& line : page.value("lines", Json::array())) {
            // A null texture is kept in the list, so that the line still takes its 30 pixels plus
            // the gap of 10 when the page is drawn.
            lines.push_back(font->Render(line.get<std::string>(), engine::FontFace{30, false, false}));
            height += (lines.back() ? lines.back()->Height() : 30) + 10;
        }
        height += kMargin;
        engine::TexturePtr picture = engine::Texture::Create(kWidth, height);
        // The paper must be laid down before any text, because Blend mixes the ink with the pixels
        // already there.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < kWidth; ++x) picture->SetPixel(x, y, {255, 253, 246, 255});
        int y = kMargin;
        if (title) {
            Blend(*picture, *title, kMargin, y, {70, 46, 90, 255});
            y += title->Height() + 24;
        }
        for (const auto& line : lines) {
            if (line) Blend(*picture, *line, kMargin, y, {50, 40, 60, 255});
            y += (line ? line->Height() : 30) + 10;
        }
        // The encoder writes to a named file, so the JPEG passes through a temporary one and its
        // bytes then go through WriteBytes like every other output. The process id keeps two runs
        // at once from sharing it.
        const fs::path scratch = fs::temp_directory_path() / ("panelgen-" + std::to_string(::getpid()) + ".jpg");
        if (IMG_SaveJPG(picture->Surface(), scratch.string().c_str(), 90) != 0) {
            Fail("cannot encode page " + std::to_string(n));
            continue;
        }
        const std::string bytes = ReadFile(scratch);
        fs::remove(scratch);
        WriteBytes(o, assets / ("agreement_" + std::to_string(n) + ".jpg"), bytes);
    }
    // Also reached when "pages" is absent, since the empty default leaves n at 0.
    if (n != 3) Fail("terms.json needs three pages, not " + std::to_string(n));
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    // Recognised only as the first argument. Anywhere else it counts as a path and normally makes
    // the count wrong, which ends in the usage text and exit code 2.
    if (!args.empty() && args[0] == "--check") {
        g_files.check = true;
        args.erase(args.begin());
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: panelgen [--check] SOURCE RESOURCES DATA\n");
        return 2;
    }
    o.source = args[0];
    o.resources = args[1];
    o.data = args[2];
    // A value of the wrong type in terms.json, for one, throws from the JSON library. An exception
    // skips whatever was still to be written, but the run still ends through ExitCode.
    try {
        WriteTemplates(o);
        WriteTermsPages(o);
    } catch (const std::exception& e) {
        Fail(e.what());
    }
    return g_files.ExitCode();
}
