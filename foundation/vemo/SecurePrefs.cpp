/*
 * Keeps three text dictionaries in one static holder and converts each to and from a JSON blob.
 * Typed setters turn values into text and typed getters parse that text on each read, so the
 * dictionaries never record a type. Loading goes through a streaming reader that fills temporary
 * maps, which replace the store only after the whole blob has parsed. Saving goes through a
 * hand-written appender with a cached text per store. Init empties all three stores, so it has to
 * run before blobs are loaded or values set, not after.
 */
#include "foundation/vemo/SecurePrefs.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Saturating.h"

namespace Vemo {
namespace {

using engine::NumberText;
using Dict = SecurePrefs::Dict;
using ModeDict = SecurePrefs::ModeDict;

// An empty optional means the store does not exist yet, which the serializers report as "" rather
// than "{}". Only Init sets isInitialized; a store made by first touch or by loading a blob leaves
// it false.
struct Stores {
    std::optional<Dict> dict;
    std::optional<ModeDict> dictForLocalLevelProgress;
    std::optional<ModeDict> dictForServerLevelState;
    bool isInitialized = false;
};
Stores& S() {
    static Stores stores;
    return stores;
}

// A store used before Init is made on first touch rather than failing.
template <class T>
T& Made(std::optional<T>& store) {
    if (!store) store.emplace();
    return *store;
}
// The accessors below go through Made, so even a read brings the store into being, and its blob
// then becomes "{}" instead of "".
Dict& Main() { return Made(S().dict); }
ModeDict& LevelState() { return Made(S().dictForServerLevelState); }
ModeDict& LevelProgress() { return Made(S().dictForLocalLevelProgress); }

// Reads a blob straight into a store, in document order, checking its shape on the way:
// one level is {key: text}, two levels are {mode: {key: text}}.
class BlobReader final : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    explicit BlobReader(int levels) : levels_(levels) {}

    bool Read(std::string_view blob) {
        // The parser would report blank text as an error, so it is accepted here and both maps
        // stay empty.
        if (blob.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
        return nlohmann::ordered_json::sax_parse(blob.data(), blob.data() + blob.size(), this);
    }

    Dict flat;
    ModeDict modes;
    std::string error;

    // A null in place of the whole blob counts as an empty store; a null under a key is refused.
    bool null() override { return depth_ == 0 || Unexpected("null"); }
    bool boolean(bool) override { return Unexpected("true/false"); }
    bool number_integer(number_integer_t) override { return Unexpected("a number"); }
    bool number_unsigned(number_unsigned_t) override { return Unexpected("a number"); }
    bool number_float(number_float_t, const string_t&) override { return Unexpected("a number"); }
    bool binary(binary_t&) override { return Unexpected("binary data"); }
    bool start_array(std::size_t) override { return Unexpected("a list"); }
    // Not reached in a parse, since start_array already stops it; the interface demands an
    // override.
    bool end_array() override { return false; }

    bool string(string_t& text) override {
        // Texts are accepted only at the innermost level. With two levels, {"a":"1"} fails because
        // the text sits at depth 1, while {"a":{"k":"1"}} stores "1" under mode a, key k.
        if (depth_ != levels_) return Unexpected("a text");
        (*current_)[key_] = std::move(text);
        return true;
    }
    // Chooses the map that the coming keys belong to. For two levels the outer object only raises
    // the depth, and each object inside it opens the map of the mode named by key_. One level
    // deeper than levels_ is refused.
    bool start_object(std::size_t) override {
        if (depth_ == 0 && levels_ == 1) {
            current_ = &flat;
        } else if (depth_ == 1 && levels_ == 2) {
            current_ = &modes[key_];
            current_->Clear();  // a repeated mode: the last one holds, as with a repeated key
        } else if (depth_ != 0) {
            return Unexpected("an object");
        }
        ++depth_;
        return true;
    }
    // Held until the value arrives: the parser reports a key just before its text or object, so
    // one field is enough for both levels.
    bool key(string_t& name) override {
        key_ = std::move(name);
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

private:
    // Records the reason and returns false, which makes the parser stop at once. The key named is
    // the last one read, so it points at the offending value.
    bool Unexpected(std::string_view what) {
        error = "unexpected " + std::string(what) + (depth_ > 0 ? " at \"" + key_ + "\"" : " at the top");
        return false;
    }

    int levels_;
    int depth_ = 0;
    std::string key_;
    Dict* current_ = nullptr;
};

// The JSON library's text for a string, byte for byte; plain ASCII is escaped here (one library
// dump per key and value was most of a save), anything else goes through the library.
void AppendText(std::string& out, const std::string& text) {
    // A byte of 0x80 or above belongs to a multi-byte UTF-8 character. The replace handler puts a
    // replacement character where the bytes are not valid UTF-8, where the default one would throw
    // and abort the save.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        out += nlohmann::ordered_json(text).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0;  // start of the run not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Characters that need no escape are only passed over; they are copied in one append when
        // an escape or the end is reached. For a"b, the quote at index 1 copies a, sets plain to 2
        // and writes \", and the final append adds b.
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, plain, i - plain);
        plain = i + 1;
        out += '\\';
        switch (c) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '\b': out += 'b'; break;
            case '\f': out += 'f'; break;
            case '\n': out += 'n'; break;
            case '\r': out += 'r'; break;
            case '\t': out += 't'; break;
            default: out += "u00"; out += kHex[c >> 4]; out += kHex[c & 15];
        }
    }
    out.append(text, plain, text.size() - plain);
    out += '"';
}
void AppendDict(std::string& out, const Dict& dict) {
    out += '{';
    for (const auto& [key, value] : dict) {
        // The last character is an opening brace only before the first entry, because every
        // finished entry ends in a quote. That holds even for a text which itself ends in a brace.
        if (out.back() != '{') out += ',';
        AppendText(out, key);
        out += ':';
        AppendText(out, value);
    }
    out += '}';
}

// The store is emptied first; on failure it stays empty and the failure is logged.
template <class T>
bool ReadInto(std::optional<T>& store, std::string_view blob, int levels, std::string_view logPrefix) {
    // Made anew before parsing, so values from before the load cannot survive a bad blob or mix
    // with the new ones.
    store.emplace();
    BlobReader reader(levels);
    if (!reader.Read(blob)) {
        engine::Log::Error(std::string(logPrefix) + reader.error);
        return false;
    }
    // The level count passed by the caller has to match the store type: 1 fills flat for a Dict, 2
    // fills modes for a ModeDict. A mismatch would move an empty map into the store.
    if constexpr (std::is_same_v<T, Dict>) {
        *store = std::move(reader.flat);
    } else {
        *store = std::move(reader.modes);
    }
    return true;
}

const std::string* Text(const Dict& dict, std::string_view key) { return dict.Find(key); }
// A missing mode and a missing key both give null, and neither lookup adds anything.
const std::string* Text(const ModeDict& modes, std::string_view mode, std::string_view key) {
    const Dict* dict = modes.Find(mode);
    return dict ? dict->Find(key) : nullptr;
}

// Absent reads as the type's empty value; a text of another type throws.
template <class T>
T Parsed(const std::string* text, T (*parse)(std::string_view)) {
    return text ? parse(*text) : T{};
}
// Absent gives nullopt, which stays distinct from a stored JSON null. Library exceptions are
// turned into FormatError so that callers handle one error type for all typed reads.
std::optional<nlohmann::ordered_json> ParsedJson(const std::string* text) {
    if (!text) return std::nullopt;
    try {
        return nlohmann::ordered_json::parse(*text);
    } catch (const nlohmann::ordered_json::exception& e) {  // unreadable, or a number out of range
        throw engine::FormatError(e.what());
    }
}

// Sums wrap around like the game's integer arithmetic always did, instead of overflowing.
using engine::WrappingAdd;

// An absent key counts as 0, so adding 5 to it stores and returns 5. A text that is not an int
// throws before the write and stays as it was. At the top of the range, 2147483647 plus 1 gives
// -2147483648.
std::int32_t AddInt(Dict& dict, std::string_view key, std::int32_t value) {
    const std::int32_t sum = WrappingAdd(Parsed(Text(dict, key), NumberText::ParseInt), value);
    dict[key] = NumberText::FromInt(sum);
    return sum;
}
std::int64_t AddLong(Dict& dict, std::string_view key, std::int64_t value) {
    const std::int64_t sum = WrappingAdd(Parsed(Text(dict, key), NumberText::ParseLong), value);
    dict[key] = NumberText::FromLong(sum);
    return sum;
}

bool HasKey(const ModeDict& modes, std::string_view mode, std::string_view key) {
    return Text(modes, mode, key) != nullptr;
}
// True only if the key was there. Removing the last key leaves the mode behind with an empty map,
// which is still written to the blob as {}.
bool DeleteKey(ModeDict& modes, std::string_view mode, std::string_view key) {
    Dict* dict = modes.Find(mode);
    return dict && dict->Erase(key);
}
// Empties the mode's map but keeps the mode itself; an unknown mode is left uncreated.
void ClearMode(ModeDict& modes, std::string_view mode) {
    if (Dict* dict = modes.Find(mode)) dict->Clear();
}

}  // namespace

void SecurePrefs::Init() {
    // Emplacing over an existing store destroys its contents, including whatever was set or loaded
    // before this call.
    S().dict.emplace();
    S().dictForLocalLevelProgress.emplace();
    S().dictForServerLevelState.emplace();
    S().isInitialized = true;
}
bool SecurePrefs::IsInitialized() { return S().isInitialized; }

std::vector<std::string> SecurePrefs::Keys() {
    std::vector<std::string> keys;
    // The keys are copies, so the caller may change the store while going through them.
    for (const auto& entry : Main()) keys.push_back(entry.first);
    return keys;
}
// Hands out the live store, not a copy: edits made through the reference are part of the next
// save.
SecurePrefs::ModeDict& SecurePrefs::GetDictForServerLevelState() { return LevelState(); }

int SecurePrefs::GetLevelCompleteCount() {
    engine::Log::Info("222222222222222");
    int count = 0;
    // Counts keys whatever their values are: modes holding 3 and 2 keys give 5, and an emptied
    // mode adds 0.
    for (const auto& entry : LevelState()) count += static_cast<int>(entry.second.Size());
    engine::Log::Info("3333333");
    return count;
}

namespace {
// The last text written for a store, by the store's stamp: a save writes the stores that did not
// change without building their text again.
struct Written {
    std::uint64_t stamp = 0;
    std::string text;
};
// Returns a copy of the kept text, rebuilding it only when the stamp differs. This relies on a
// store's stamp changing with every change of content, including one inside a mode's map;
// otherwise a save would write old values.
template <class T, class Write>
std::string Cached(const std::optional<T>& store, Written& last, Write write) {
    if (!store) return {};
    // A built text is at least "{}", so an empty one means nothing has been written yet, whatever
    // the stamp says.
    if (last.stamp != store->Stamp() || last.text.empty()) {
        // The write functions append, so the old text has to go first.
        last.text.clear();
        write(last.text, *store);
        // Set after the write, so a write that throws does not mark a half-built text as current.
        last.stamp = store->Stamp();
    }
    return last.text;
}
void AppendModes(std::string& out, const ModeDict& modes) {
    out += '{';
    // The same comma test as in AppendDict works here, since a finished mode ends in a closing
    // brace. Modes a and b give {"a":{...},"b":{...}}.
    for (const auto& [mode, dict] : modes) {
        if (out.back() != '{') out += ',';
        AppendText(out, mode);
        out += ':';
        AppendDict(out, dict);
    }
    out += '}';
}
// One slot per store, because a stamp is only compared with the earlier stamp of the same store.
struct WrittenStores {
    Written main, levelState, levelProgress;
};
WrittenStores& LastWritten() {
    static WrittenStores written;
    return written;
}
}  // namespace
std::string SecurePrefs::SerializeForMainServer() { return Cached(S().dict, LastWritten().main, AppendDict); }
std::string SecurePrefs::SerializeForSecondServer() {
    return Cached(S().dictForServerLevelState, LastWritten().levelState, AppendModes);
}
std::string SecurePrefs::SerializeForLocal() {
    return Cached(S().dictForLocalLevelProgress, LastWritten().levelProgress, AppendModes);
}

bool SecurePrefs::DeserializeForMainServer(std::string_view blob) {
    // The level count of 1 matches the flat main store; the two mode stores below pass 2.
    return ReadInto(S().dict, blob, 1, "SecurePref.DeserializeForMain:");
}
bool SecurePrefs::DeserializeForSecondServer(std::string_view blob) {
    return ReadInto(S().dictForServerLevelState, blob, 2, "SecurePref.DeserializeForServer:");
}
bool SecurePrefs::DeserializeForLocal(std::string_view blob) {
    return ReadInto(S().dictForLocalLevelProgress, blob, 2, "SecurePref.DeserializeForLocal:");
}

// Main store.
void SecurePrefs::SetString(std::string_view key, std::string_view value) { Main()[key] = value; }
// Stored as given, without parsing, so a malformed text is not noticed here.
void SecurePrefs::SetJson(std::string_view key, std::string_view json) { Main()[key] = json; }
// Nothing marks the text as an int. A reader has to ask for a type that can parse it, or the read
// throws.
void SecurePrefs::SetInt(std::string_view key, std::int32_t value) { Main()[key] = NumberText::FromInt(value); }
void SecurePrefs::SetLong(std::string_view key, std::int64_t value) { Main()[key] = NumberText::FromLong(value); }
void SecurePrefs::SetFloat(std::string_view key, float value) { Main()[key] = NumberText::FromFloat(value); }
void SecurePrefs::SetBool(std::string_view key, bool value) { Main()[key] = NumberText::FromBool(value); }
// The namespace has to be spelled out, because inside the class the member AddInt hides the free
// function that does the work.
std::int32_t SecurePrefs::AddInt(std::string_view key, std::int32_t value) { return Vemo::AddInt(Main(), key, value); }
std::int64_t SecurePrefs::AddLong(std::string_view key, std::int64_t value) { return Vemo::AddLong(Main(), key, value); }
// Both steps go through the stored text, and an absent key counts as 0. Unlike the integer sums
// there is no wrapping.
float SecurePrefs::AddFloat(std::string_view key, float value) {
    const float sum = GetFloat(key) + value;
    SetFloat(key, sum);
    return sum;
}
std::string SecurePrefs::GetString(std::string_view key) {
    const std::string* text = Text(Main(), key);
    // An absent key and a stored empty text look alike here; HasKey tells them apart.
    return text ? *text : std::string();
}
std::int32_t SecurePrefs::GetInt(std::string_view key) { return Parsed(Text(Main(), key), NumberText::ParseInt); }
std::int64_t SecurePrefs::GetLong(std::string_view key) { return Parsed(Text(Main(), key), NumberText::ParseLong); }
float SecurePrefs::GetFloat(std::string_view key) { return Parsed(Text(Main(), key), NumberText::ParseFloat); }
bool SecurePrefs::GetBool(std::string_view key) { return Parsed(Text(Main(), key), NumberText::ParseBool); }
bool SecurePrefs::HasKey(std::string_view key) { return Main().Contains(key); }

namespace {
// Runs a throwing read and turns a FormatError into a log entry and the type's zero value. Other
// exceptions pass through. The bad text stays in the store, so each later read logs it again.
template <typename T> T OrAbsent(std::string_view key, std::string_view who, std::string_view what, T (*read)(std::string_view)) {
    try {
        return read(key);
    } catch (const engine::FormatError&) {
        engine::Log::Error(std::string(who) + ": the stored \"" + std::string(key) + "\" value \"" + SecurePrefs::GetString(key) +
                           "\" is not " + std::string(what) + "; it reads as absent");
        return T{};
    }
}
}  // namespace
std::int64_t SecurePrefs::GetLongOrAbsent(std::string_view key, std::string_view who) {
    // A text such as abc gives 0, the same result as a missing key, but with an error logged under
    // the caller's name.
    return OrAbsent<std::int64_t>(key, who, "a whole number", &SecurePrefs::GetLong);
}
bool SecurePrefs::GetBoolOrAbsent(std::string_view key, std::string_view who) {
    return OrAbsent<bool>(key, who, "a flag", &SecurePrefs::GetBool);
}
bool SecurePrefs::DeleteKey(std::string_view key) { return Main().Erase(key); }
void SecurePrefs::Clear() { Main().Clear(); }

// Level-state store. A set creates the mode's map; reads, deletes and clears never do.
void SecurePrefs::SetStringForLevelState(std::string_view mode, std::string_view key, std::string_view value) {
    LevelState()[mode][key] = value;
}
void SecurePrefs::SetJsonForLevelState(std::string_view mode, std::string_view key, std::string_view json) {
    // Not checked on the way in; malformed JSON shows up later, as a FormatError from
    // GetJsonForLevelState.
    LevelState()[mode][key] = json;
}
void SecurePrefs::SetIntForLevelState(std::string_view mode, std::string_view key, std::int32_t value) {
    LevelState()[mode][key] = NumberText::FromInt(value);
}
void SecurePrefs::SetLongForLevelState(std::string_view mode, std::string_view key, std::int64_t value) {
    LevelState()[mode][key] = NumberText::FromLong(value);
}
void SecurePrefs::SetFloatForLevelState(std::string_view mode, std::string_view key, float value) {
    LevelState()[mode][key] = NumberText::FromFloat(value);
}
void SecurePrefs::SetBoolForLevelState(std::string_view mode, std::string_view key, bool value) {
    LevelState()[mode][key] = NumberText::FromBool(value);
}
std::int32_t SecurePrefs::AddIntForLevelState(std::string_view mode, std::string_view key, std::int32_t value) {
    // Indexing creates the mode if needed, so adding to an unknown mode starts from 0 and leaves a
    // new entry, even when the amount is 0.
    return Vemo::AddInt(LevelState()[mode], key, value);
}
std::int64_t SecurePrefs::AddLongForLevelState(std::string_view mode, std::string_view key, std::int64_t value) {
    return Vemo::AddLong(LevelState()[mode], key, value);
}
std::string SecurePrefs::GetStringForLevelState(std::string_view mode, std::string_view key) {
    const std::string* text = Text(LevelState(), mode, key);
    // Gives "" for an unknown mode as well as for an unknown key.
    return text ? *text : std::string();
}
std::int32_t SecurePrefs::GetIntForLevelState(std::string_view mode, std::string_view key) {
    return Parsed(Text(LevelState(), mode, key), NumberText::ParseInt);
}
std::int64_t SecurePrefs::GetLongForLevelState(std::string_view mode, std::string_view key) {
    return Parsed(Text(LevelState(), mode, key), NumberText::ParseLong);
}
float SecurePrefs::GetFloatForLevelState(std::string_view mode, std::string_view key) {
    return Parsed(Text(LevelState(), mode, key), NumberText::ParseFloat);
}
bool SecurePrefs::GetBoolForLevelState(std::string_view mode, std::string_view key) {
    return Parsed(Text(LevelState(), mode, key), NumberText::ParseBool);
}
std::optional<nlohmann::ordered_json> SecurePrefs::GetJsonForLevelState(std::string_view mode, std::string_view key) {
    // Parsed afresh on each call, so changing the returned JSON does not alter the store; it has
    // to be set again as text.
    return ParsedJson(Text(LevelState(), mode, key));
}
bool SecurePrefs::HasKeyForLevelState(std::string_view mode, std::string_view key) {
    return Vemo::HasKey(LevelState(), mode, key);
}
bool SecurePrefs::DeleteKeyForLevelState(std::string_view mode, std::string_view key) {
    return Vemo::DeleteKey(LevelState(), mode, key);
}
void SecurePrefs::ClearForLevelState(std::string_view mode) { ClearMode(LevelState(), mode); }

// Level-progress store, the same family.
void SecurePrefs::SetStringForLevelProgress(std::string_view mode, std::string_view key, std::string_view value) {
    LevelProgress()[mode][key] = value;
}
void SecurePrefs::SetJsonForLevelProgress(std::string_view mode, std::string_view key, std::string_view json) {
    LevelProgress()[mode][key] = json;
}
void SecurePrefs::SetIntForLevelProgress(std::string_view mode, std::string_view key, std::int32_t value) {
    LevelProgress()[mode][key] = NumberText::FromInt(value);
}
void SecurePrefs::SetLongForLevelProgress(std::string_view mode, std::string_view key, std::int64_t value) {
    LevelProgress()[mode][key] = NumberText::FromLong(value);
}
void SecurePrefs::SetFloatForLevelProgress(std::string_view mode, std::string_view key, float value) {
    LevelProgress()[mode][key] = NumberText::FromFloat(value);
}
void SecurePrefs::SetBoolForLevelProgress(std::string_view mode, std::string_view key, bool value) {
    LevelProgress()[mode][key] = NumberText::FromBool(value);
}
std::int32_t SecurePrefs::AddIntForLevelProgress(std::string_view mode, std::string_view key, std::int32_t value) {
    // Works on this store's own map: the same mode and key in the level-state store keeps a
    // separate value.
    return Vemo::AddInt(LevelProgress()[mode], key, value);
}
std::int64_t SecurePrefs::AddLongForLevelProgress(std::string_view mode, std::string_view key, std::int64_t value) {
    return Vemo::AddLong(LevelProgress()[mode], key, value);
}
std::string SecurePrefs::GetStringForLevelProgress(std::string_view mode, std::string_view key) {
    const std::string* text = Text(LevelProgress(), mode, key);
    return text ? *text : std::string();
}
std::int32_t SecurePrefs::GetIntForLevelProgress(std::string_view mode, std::string_view key) {
    return Parsed(Text(LevelProgress(), mode, key), NumberText::ParseInt);
}
std::int64_t SecurePrefs::GetLongForLevelProgress(std::string_view mode, std::string_view key) {
    return Parsed(Text(LevelProgress(), mode, key), NumberText::ParseLong);
}
float SecurePrefs::GetFloatForLevelProgress(std::string_view mode, std::string_view key) {
    return Parsed(Text(LevelProgress(), mode, key), NumberText::ParseFloat);
}
bool SecurePrefs::GetBoolForLevelProgress(std::string_view mode, std::string_view key) {
    return Parsed(Text(LevelProgress(), mode, key), NumberText::ParseBool);
}
std::optional<nlohmann::ordered_json> SecurePrefs::GetJsonForLevelProgress(std::string_view mode, std::string_view key) {
    // Has three outcomes: nullopt for an absent mode or key, the parsed value, or a FormatError
    // for text that is not JSON.
    return ParsedJson(Text(LevelProgress(), mode, key));
}
bool SecurePrefs::HasKeyForLevelProgress(std::string_view mode, std::string_view key) {
    return Vemo::HasKey(LevelProgress(), mode, key);
}
bool SecurePrefs::DeleteKeyForLevelProgress(std::string_view mode, std::string_view key) {
    return Vemo::DeleteKey(LevelProgress(), mode, key);
}
// Affects one mode of this store only; its level-state entries stay.
void SecurePrefs::ClearForLevelProgress(std::string_view mode) { ClearMode(LevelProgress(), mode); }

}  // namespace Vemo
