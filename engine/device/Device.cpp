/*
 * Answers the app's questions about the device from one DeviceState per engine run. The
 * orientation setters each store their input and then call Resolve, which works out the shown
 * orientation from the request, the permissions and the grip; orientation() resolves once more
 * before it answers. The language is looked up through SDL on first demand and kept. Links and
 * clipboard text go to SDL in a windowed run, while a headless run just records them in the same
 * state.
 */
#include "engine/device/Device.h"

#include <SDL_clipboard.h>
#include <SDL_locale.h>
#include <SDL_error.h>
#include <SDL_misc.h>
#include <SDL_stdinc.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

using O = ScreenOrientation;

struct DeviceState {
    O requested = O::AutoRotation;
    O current = O::Unknown;
    std::optional<O> held;
    // Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight.
    std::array<bool, 4> autorotate{true, true, true, true};
    // Empty means not asked yet. Unknown is a stored answer like the others, so a failed lookup is
    // not repeated.
    std::optional<SystemLanguage> language;
    std::string openedUrl;
    std::string clipboard;  // the headless run's clipboard
};

DeviceState& State() { return Engine::Current().RunLocal<DeviceState>(); }

// Relies on the enum's order: the four fixed orientations are 1 to 4, with Unknown (0) and
// AutoRotation (5) on either side.
bool IsFixed(O o) { return o >= O::Portrait && o <= O::LandscapeRight; }
// Index into autorotate, so Portrait (1) gives 0 and LandscapeRight (4) gives 3. Valid for fixed
// orientations only; Unknown would give -1.
int Slot(O o) { return static_cast<int>(o) - static_cast<int>(O::Portrait); }

O Held(const DeviceState& s) {
    if (s.held) return *s.held;
    return Screen::width() > Screen::height() ? O::LandscapeLeft : O::Portrait;
}

// IsFixed has to be tested first: it keeps Unknown and AutoRotation from indexing outside the
// array.
bool Allowed(const DeviceState& s, O o) { return IsFixed(o) && s.autorotate[Slot(o)]; }

// The orientation the screen shows for the current request, permissions and grip.
void Resolve(DeviceState& s) {
    // A fixed request wins without a look at the permissions, which bind automatic rotation alone.
    if (IsFixed(s.requested)) {
        s.current = s.requested;
        return;
    }
    O held = Held(s);
    if (Allowed(s, held)) {
        s.current = held;
        return;
    }
    if (Allowed(s, s.current)) return;  // stays where it is rather than turning away from the grip
    // Reached when neither the grip nor the shown orientation is permitted; the first permitted
    // one in this order is taken. Held and shown in Portrait with just the two landscapes allowed,
    // the screen turns to LandscapeLeft.
    for (O o : {O::Portrait, O::LandscapeLeft, O::LandscapeRight, O::PortraitUpsideDown})
        if (Allowed(s, o)) {
            s.current = o;
            return;
        }
    // On the first call current is still Unknown, so even with all four switched off the result is
    // a real orientation.
    if (!IsFixed(s.current)) s.current = held;  // nothing permitted: keep what it shows
}

void SetAutorotate(O o, bool allowed) {
    DeviceState& s = State();
    s.autorotate[Slot(o)] = allowed;
    Resolve(s);
}

// SDL lists locales in order of preference and ends the array with a null language. The first one
// that maps to a known language wins, so "fr_FR" followed by "en_US" gives English.
SystemLanguage ReadSystemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return SystemLanguage::Unknown;
    SystemLanguage found = SystemLanguage::Unknown;
    for (SDL_Locale* l = locales; l->language; ++l) {
        std::string text = l->language;
        if (l->country) text += std::string("_") + l->country;
        found = Device::LanguageFromLocale(text);
        if (found != SystemLanguage::Unknown) break;
    }
    SDL_free(locales);
    return found;
}

}  // namespace

ScreenOrientation Device::orientation() {
    DeviceState& s = State();
    // The screen may have changed shape since the last setter ran, which moves the derived grip,
    // so a stored result could be stale.
    Resolve(s);
    return s.current;
}

void Device::SetOrientation(ScreenOrientation orientation) {
    if (orientation == O::Unknown) return;
    DeviceState& s = State();
    s.requested = orientation;
    Resolve(s);
}

ScreenOrientation Device::requestedOrientation() { return State().requested; }

bool Device::autorotateToPortrait() { return State().autorotate[0]; }
bool Device::autorotateToPortraitUpsideDown() { return State().autorotate[1]; }
bool Device::autorotateToLandscapeLeft() { return State().autorotate[2]; }
bool Device::autorotateToLandscapeRight() { return State().autorotate[3]; }
void Device::SetAutorotateToPortrait(bool allowed) { SetAutorotate(O::Portrait, allowed); }
void Device::SetAutorotateToPortraitUpsideDown(bool allowed) { SetAutorotate(O::PortraitUpsideDown, allowed); }
void Device::SetAutorotateToLandscapeLeft(bool allowed) { SetAutorotate(O::LandscapeLeft, allowed); }
void Device::SetAutorotateToLandscapeRight(bool allowed) { SetAutorotate(O::LandscapeRight, allowed); }
bool Device::IsAutorotationAllowed(ScreenOrientation orientation) { return Allowed(State(), orientation); }

ScreenOrientation Device::deviceOrientation() { return Held(State()); }

void Device::SetDeviceOrientation(ScreenOrientation orientation) {
    if (!IsFixed(orientation)) return;
    DeviceState& s = State();
    s.held = orientation;
    Resolve(s);
}

bool Device::IsLandscape(ScreenOrientation o) { return o == O::LandscapeLeft || o == O::LandscapeRight; }
bool Device::IsPortrait(ScreenOrientation o) { return o == O::Portrait || o == O::PortraitUpsideDown; }

SystemLanguage Device::systemLanguage() {
    DeviceState& s = State();
    if (!s.language) s.language = ReadSystemLanguage();
    return *s.language;
}

void Device::SetSystemLanguage(SystemLanguage language) { State().language = language; }

// Lowercases and cuts at each separator: "zh_TW.UTF-8" becomes zh, tw, utf and 8. The first part
// picks the language and, for Chinese, the later parts pick the script.
SystemLanguage Device::LanguageFromLocale(std::string_view locale) {
    std::vector<std::string> parts(1);
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') {
            parts.emplace_back();
            continue;
        }
        parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string& language = parts.front();
    if (language == "en") return SystemLanguage::English;
    if (language != "zh") return SystemLanguage::Unknown;
    auto any = [&](std::initializer_list<std::string_view> tags) {
        return std::any_of(parts.begin() + 1, parts.end(),
                           [&](const std::string& p) { return std::find(tags.begin(), tags.end(), p) != tags.end(); });
    };
    if (any({"hant", "tw", "hk", "mo"})) return SystemLanguage::ChineseTraditional;
    if (any({"hans", "cn", "sg", "my"})) return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
}

std::string Device::persistentDataPath() { return Engine::Current().options().dataDir; }

bool Device::OpenURL(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool web = lower.starts_with("http://") || lower.starts_with("https://");
    if (!web || url.find_first_of(" \t\r\n") != std::string::npos) {
        Log::Error("OpenURL: only http and https addresses are opened: " + url);
        return false;
    }
    // Stored before the browser is tried, so lastOpenedURL reports the address even when SDL then
    // fails to open it.
    State().openedUrl = url;
    if (Engine::Current().options().headless) {
        Log::Info("OpenURL (headless, not opened): " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("OpenURL: " + std::string(SDL_GetError()));
        return false;
    }
    return true;
}

const std::string& Device::lastOpenedURL() { return State().openedUrl; }

void Device::SetClipboardText(const std::string& text) {
    if (Engine::Current().options().headless) {
        State().clipboard = text;
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) Log::Error("SetClipboardText: " + std::string(SDL_GetError()));
}

std::string Device::clipboardText() {
    if (Engine::Current().options().headless) return State().clipboard;
    char* text = SDL_GetClipboardText();  // SDL's copy, "" when empty or on failure
    // Copied before the buffer is freed, as the caller must free the string SDL returns.
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

}  // namespace engine
