/*
 * Pins down the key-value store behind SecurePrefs and the text blobs it is saved as. There are
 * three stores: a flat main one, and two keyed first by a mode such as "main" or "hard", for level
 * state and level progress. Typed setters turn values into text, getters parse that text, and the
 * serializers write a whole store as one JSON object. The later tests pass those blobs through
 * engine::Prefs by way of SecurePrefsStorage. The stores are static and shared by the tests, so
 * each test starts with SecurePrefs::Init().
 */
#include "foundation/vemo/SecurePrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "foundation/vemo/SecurePrefsStorage.h"
#include "support/TestEngine.h"

using engine::FormatError;
using Vemo::BlobLoad;
using Vemo::SecurePrefs;
using Vemo::SecurePrefsStorage;
using Vemo::SecureStore;

namespace {

class SecurePrefsTest : public ::testing::Test {
protected:
    // Empties the stores, which are static and would otherwise carry keys over from the test
    // before.
    void SetUp() override { SecurePrefs::Init(); }
    // Collects log lines while a test runs, so tests can check both that a failure is reported and
    // that a normal read is silent.
    engine::LogCapture log;
};

TEST_F(SecurePrefsTest, TypedValuesAreStoredAsTheirText) {
    // Captureless lambdas convert to plain function pointers, so the table needs no std::function.
    // In the float rows the text has at most seven significant digits: 12345678 becomes
    // 1.234568E+07, and 10000000, which has eight digits, is written with an exponent.
    const struct {
        void (*set)();
        const char* text;
    } cases[] = {
        {[] { SecurePrefs::SetInt("k", 42); }, "42"},
        {[] { SecurePrefs::SetInt("k", -7); }, "-7"},
        {[] { SecurePrefs::SetLong("k", -9000000000LL); }, "-9000000000"},
        {[] { SecurePrefs::SetFloat("k", 0.1f); }, "0.1"},
        {[] { SecurePrefs::SetFloat("k", 0.5f); }, "0.5"},
        {[] { SecurePrefs::SetFloat("k", 1.0f / 3.0f); }, "0.3333333"},
        {[] { SecurePrefs::SetFloat("k", 10000000.0f); }, "1E+07"},
        {[] { SecurePrefs::SetFloat("k", 12345678.0f); }, "1.234568E+07"},
        {[] { SecurePrefs::SetFloat("k", 0.00001f); }, "1E-05"},
        {[] { SecurePrefs::SetBool("k", true); }, "True"},
        {[] { SecurePrefs::SetBool("k", false); }, "False"},
        {[] { SecurePrefs::SetJson("k", R"({"a":[1,2]})"); }, R"({"a":[1,2]})"},
    };
    // Every case writes the same key, so each read also shows that the new text replaced the one
    // from the case before, whatever type that was.
    for (const auto& c : cases) {
        c.set();
        EXPECT_EQ(SecurePrefs::GetString("k"), c.text);
    }
}

TEST_F(SecurePrefsTest, AbsentKeysReadAsEmptyValuesAndAreNotCreated) {
    EXPECT_EQ(SecurePrefs::GetInt("k"), 0);
    EXPECT_EQ(SecurePrefs::GetLong("k"), 0);
    EXPECT_EQ(SecurePrefs::GetFloat("k"), 0.0f);
    EXPECT_FALSE(SecurePrefs::GetBool("k"));
    EXPECT_EQ(SecurePrefs::GetString("k"), "");
    EXPECT_FALSE(SecurePrefs::HasKey("k"));
    EXPECT_FALSE(SecurePrefs::DeleteKey("k"));
    // The per-mode calls meet a missing mode here, not just a missing key: "main" has not been
    // written to yet.
    EXPECT_EQ(SecurePrefs::GetIntForLevelState("main", "k"), 0);
    EXPECT_FALSE(SecurePrefs::GetJsonForLevelProgress("main", "k").has_value());
    EXPECT_FALSE(SecurePrefs::HasKeyForLevelState("main", "k"));
    EXPECT_FALSE(SecurePrefs::DeleteKeyForLevelProgress("main", "k"));
    // Clearing a mode that does not exist must not create it, so the state blob below is "{}".
    // Clearing a mode that does exist leaves it behind as an empty map.
    SecurePrefs::ClearForLevelState("main");
    EXPECT_EQ(SecurePrefs::SerializeForMainServer(), "{}");
    EXPECT_EQ(SecurePrefs::SerializeForSecondServer(), "{}");
    // Reads, deletes and the clear above must leave no trace; an entry created on lookup would
    // show up in these blobs and be saved with them.
    EXPECT_EQ(SecurePrefs::SerializeForLocal(), "{}");
}

TEST_F(SecurePrefsTest, AddStartsFromZeroAndStoresTheSum) {
    EXPECT_EQ(SecurePrefs::AddInt("k", 5), 5);
    EXPECT_EQ(SecurePrefs::GetString("k"), "5");
    // The sum is built on the stored text: "5" is parsed, -2 is added, and "3" is written back and
    // returned.
    EXPECT_EQ(SecurePrefs::AddInt("k", -2), 3);
    EXPECT_EQ(SecurePrefs::GetString("k"), "3");
    EXPECT_EQ(SecurePrefs::AddLong("l", 5000000000LL), 5000000000LL);
    EXPECT_FLOAT_EQ(SecurePrefs::AddFloat("f", 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(SecurePrefs::AddFloat("f", 0.5f), 0.75f);
    EXPECT_EQ(SecurePrefs::AddIntForLevelState("hard", "k", 2), 2);
    EXPECT_EQ(SecurePrefs::AddLongForLevelProgress("vip", "k", -3), -3);
    // Only the hard entry appears, because the vip sum above went to the level progress store.
    EXPECT_EQ(SecurePrefs::SerializeForSecondServer(), R"({"hard":{"k":"2"}})");
    // The 32-bit sum wraps instead of overflowing.
    SecurePrefs::SetInt("max", 2147483647);
    EXPECT_EQ(SecurePrefs::AddInt("max", 1), -2147483648);
}

// Setters for plain strings accept any text, so a type mismatch only comes to light when a typed
// getter parses it. The getter then throws FormatError instead of returning zero, which sets
// unreadable text apart from an absent key.
TEST_F(SecurePrefsTest, TextThatIsNotTheTypeFailsTheReadAndChangesNothing) {
    SecurePrefs::SetString("word", "abc");
    SecurePrefs::SetString("big", "2147483648");
    SecurePrefs::SetString("one", "1");
    SecurePrefs::SetStringForLevelProgress("main", "json", "{broken");
    // Snapshot of the main store with its three bad entries. The comparison at the end shows that
    // the failed reads, and the failed AddInt in particular, wrote nothing back.
    const std::string before = SecurePrefs::SerializeForMainServer();

    EXPECT_THROW(SecurePrefs::GetInt("word"), FormatError);
    EXPECT_THROW(SecurePrefs::GetFloat("word"), FormatError);
    // 2147483648 is one more than a 32-bit int can hold, so GetInt throws instead of wrapping,
    // while GetLong on the next line reads the same text in full.
    EXPECT_THROW(SecurePrefs::GetInt("big"), FormatError);
    EXPECT_EQ(SecurePrefs::GetLong("big"), 2147483648LL);
    // A flag is stored as a word, so a numeric "1" does not count as true.
    EXPECT_THROW(SecurePrefs::GetBool("one"), FormatError);
    EXPECT_THROW(SecurePrefs::AddInt("word", 1), FormatError);
    EXPECT_THROW(SecurePrefs::GetJsonForLevelProgress("main", "json"), FormatError);
    // Well-formed, but a number no double holds.
    SecurePrefs::SetStringForLevelProgress("main", "huge", "1e999");
    SecurePrefs::SetStringForLevelState("main", "huge", "[1e999]");
    EXPECT_THROW(SecurePrefs::GetJsonForLevelProgress("main", "huge"), FormatError);
    EXPECT_THROW(SecurePrefs::GetJsonForLevelState("main", "huge"), FormatError);
    EXPECT_EQ(SecurePrefs::SerializeForMainServer(), before);
}

TEST_F(SecurePrefsTest, FlagsAndFloatsStoredElsewhereStillReadBack) {
    // Reading is more lenient than writing. The setters produce "True" and a decimal point, but
    // the getters also take another letter case, blanks around the word and a comma as the decimal
    // separator, so "12,5" is 12.5 and not 125.
    ASSERT_TRUE(SecurePrefs::DeserializeForMainServer(R"({"a":"true","b":" FALSE ","c":"12,5","d":"1E-05"})"));
    EXPECT_TRUE(SecurePrefs::GetBool("a"));
    EXPECT_FALSE(SecurePrefs::GetBool("b"));
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("c"), 12.5f);
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("d"), 1e-5f);
}

TEST_F(SecurePrefsTest, BlobsAreCompactJsonOfTextInInsertionOrder) {
    // The two mute keys share a prefix and the four keys are not in alphabetical order, so both
    // the blob and Keys() would differ if the store sorted its entries.
    SecurePrefs::SetBool("mute", false);
    SecurePrefs::SetBool("mute_sfx", false);
    SecurePrefs::SetBool("vibration", true);
    SecurePrefs::SetLong("session_count", 3);
    EXPECT_EQ(SecurePrefs::SerializeForMainServer(),
              R"({"mute":"False","mute_sfx":"False","vibration":"True","session_count":"3"})");
    EXPECT_EQ(SecurePrefs::Keys(), (std::vector<std::string>{"mute", "mute_sfx", "vibration", "session_count"}));

    SecurePrefs::SetIntForLevelState("main", "a", 1);
    EXPECT_EQ(SecurePrefs::SerializeForSecondServer(), R"({"main":{"a":"1"}})");
    SecurePrefs::ClearForLevelState("main");
    EXPECT_EQ(SecurePrefs::SerializeForSecondServer(), R"({"main":{}})");

    // Saved level progress is itself JSON, escaped inside the blob, and reads back as JSON.
    SecurePrefs::SetJsonForLevelProgress("main", "world_info_1", R"({"placedStickers":[1,2],"orthoSize":5.5})");
    SecurePrefs::SetIntForLevelProgress("daily", "daily_world_info_20000_time", 90);
    const std::string local = SecurePrefs::SerializeForLocal();
    EXPECT_EQ(local, R"({"main":{"world_info_1":"{\"placedStickers\":[1,2],\"orthoSize\":5.5}"},)"
                     R"("daily":{"daily_world_info_20000_time":"90"}})");
    // Reading the blob back into the store it came from must replace the contents without changing
    // a byte, so the nested quotes are unescaped once on reading and escaped once on writing.
    ASSERT_TRUE(SecurePrefs::DeserializeForLocal(local));
    EXPECT_EQ(SecurePrefs::SerializeForLocal(), local);
    const auto info = SecurePrefs::GetJsonForLevelProgress("main", "world_info_1");
    ASSERT_TRUE(info.has_value());
    // The getter parses the stored text, so the result is a JSON value and not a string: index 1
    // of [1,2] is 2.
    EXPECT_EQ((*info)["placedStickers"][1], 2);
    // Sorted keys would put orthoSize first, so this shows that the parsed value keeps the order
    // in which the text was written.
    EXPECT_EQ(info->begin().key(), "placedStickers");
}

TEST_F(SecurePrefsTest, EveryBlobReadsBackToTheSameTextAndValues) {
    // The key needs escaping as well as the value: quotes and a backslash in one, a newline, a
    // tab, a control byte and non-ASCII text in the other.
    SecurePrefs::SetString("quote \"and\" slash \\", "line\nbreak\ttab \x01 中文");
    SecurePrefs::SetFloat("f", 12345678.0f);
    SecurePrefs::SetStringForLevelState("premium", "unlock_3", "True");
    SecurePrefs::SetFloatForLevelState("main", "level_main_2", 0.3333333f);
    SecurePrefs::SetBoolForLevelProgress("hard", "seen", true);
    const std::string main = SecurePrefs::SerializeForMainServer();
    const std::string state = SecurePrefs::SerializeForSecondServer();
    const std::string local = SecurePrefs::SerializeForLocal();

    // Empties the stores, so what is compared below can only have come from the three blobs.
    SecurePrefs::Init();
    ASSERT_TRUE(SecurePrefs::DeserializeForMainServer(main));
    ASSERT_TRUE(SecurePrefs::DeserializeForSecondServer(state));
    ASSERT_TRUE(SecurePrefs::DeserializeForLocal(local));
    EXPECT_EQ(SecurePrefs::SerializeForMainServer(), main);
    EXPECT_EQ(SecurePrefs::SerializeForSecondServer(), state);
    EXPECT_EQ(SecurePrefs::SerializeForLocal(), local);
    EXPECT_EQ(SecurePrefs::GetString("quote \"and\" slash \\"), "line\nbreak\ttab \x01 中文");
    // An exact comparison works here because 0.3333333 has seven digits and so loses nothing as
    // text. The 12345678 stored above was already rounded when it was set, and for it only the
    // blob text is compared.
    EXPECT_EQ(SecurePrefs::GetFloatForLevelState("main", "level_main_2"), 0.3333333f);
    EXPECT_TRUE(SecurePrefs::GetBoolForLevelProgress("hard", "seen"));
    // No line with the stores' log prefix may appear, since the three blobs are well formed.
    EXPECT_FALSE(log.Contains("SecurePref"));
}

// Compares the blob with nlohmann's own dump of the same entries, so the two must agree byte for
// byte on escapes, on control bytes and on text that is not valid UTF-8. Each text is used in a
// key as well as a value, which puts both through the same check.
TEST_F(SecurePrefsTest, BlobTextIsExactlyTheJsonLibrarysText) {
    std::string every;  // every ASCII byte but NUL, runs of plain text between them
    for (int c = 1; c < 128; ++c) every += "ab" + std::string(1, static_cast<char>(c));
    // The length 11 counts the NUL in the middle (3 + 1 + 6 = 10 bytes) and the literal's own
    // terminator, so that text holds two NUL bytes. The "bad" text has a byte that never occurs in
    // UTF-8 and ends partway through a three-byte character.
    const std::string texts[] = {"", "plain", "\"quoted\"", "back\\slash\\", "\b\f\n\r\t", "\x01\x1f\x7f end",
                                 std::string("nul\0inside", 11), "中文 é", "bad \xff utf-8 \xe4\xb8", every};
    nlohmann::ordered_json expected = nlohmann::ordered_json::object();
    for (const std::string& text : texts) {
        // The number in front keeps the keys distinct and in step. On both lines size() is read
        // before the entry is added, so the first key is "k0" in each and the second is "k1plain".
        SecurePrefs::SetString("k" + std::to_string(expected.size()) + text, text);
        expected["k" + std::to_string(expected.size()) + text] = text;
    }
    // Arguments of dump: -1 gives compact output, false leaves non-ASCII characters unescaped, and
    // the replace handler puts U+FFFD where bytes are not valid UTF-8 instead of throwing.
    EXPECT_EQ(SecurePrefs::SerializeForMainServer(),
              expected.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// The cases form one sequence and depend on their order: "add" gives 3 only because "set" left 1,
// and "read" replaces the store that "delete" emptied. "mode value" changes a value under an
// existing key, so neither the keys nor their number change and only the text can tell.
TEST_F(SecurePrefsTest, EveryKindOfChangeReachesTheNextBlob) {
    const std::string main = SecurePrefs::SerializeForMainServer();
    const std::string local = SecurePrefs::SerializeForLocal();
    const struct {
        const char* what;
        std::function<void()> change;
        std::function<std::string()> blob;
        const char* expected;
    } cases[] = {
        {"set", [] { SecurePrefs::SetInt("a", 1); }, SecurePrefs::SerializeForMainServer, R"({"a":"1"})"},
        {"add", [] { SecurePrefs::AddInt("a", 2); }, SecurePrefs::SerializeForMainServer, R"({"a":"3"})"},
        {"delete", [] { SecurePrefs::DeleteKey("a"); }, SecurePrefs::SerializeForMainServer, "{}"},
        {"read", [] { SecurePrefs::DeserializeForMainServer(R"({"b":"x"})"); }, SecurePrefs::SerializeForMainServer,
         R"({"b":"x"})"},
        {"mode set", [] { SecurePrefs::SetIntForLevelProgress("main", "p", 4); }, SecurePrefs::SerializeForLocal,
         R"({"main":{"p":"4"}})"},
        {"mode value", [] { SecurePrefs::SetIntForLevelProgress("main", "p", 5); }, SecurePrefs::SerializeForLocal,
         R"({"main":{"p":"5"}})"},
        {"mode clear", [] { SecurePrefs::ClearForLevelProgress("main"); }, SecurePrefs::SerializeForLocal,
         R"({"main":{}})"},
        {"init", [] { SecurePrefs::Init(); }, SecurePrefs::SerializeForLocal, "{}"},
    };
    EXPECT_EQ(main, "{}");
    EXPECT_EQ(local, "{}");
    for (const auto& c : cases) {
        // Serializing just before the change matters: if a serializer reused text from an earlier
        // call, a change that did not discard it would return the old blob on the second call.
        c.blob();  // the text of the store as it was
        c.change();
        EXPECT_EQ(c.blob(), c.expected) << c.what;
    }
}

// A blob that cannot be read empties only its own store and says why, after the store's prefix.
TEST_F(SecurePrefsTest, UnreadableBlobEmptiesOnlyItsStoreAndIsLogged) {
    // The bad blobs are of two kinds. Some are not JSON at all: cut off, or with text after the
    // closing brace. Others are valid JSON of the wrong shape: an array at the top, a number or
    // null where text belongs, or a map one level too deep or too shallow for the store.
    const struct {
        SecureStore store;
        const char* blob;
        const char* logPrefix;
    } cases[] = {
        {SecureStore::Main, "not json", "SecurePref.DeserializeForMain:"},
        {SecureStore::Main, R"({"a":"1")", "SecurePref.DeserializeForMain:"},
        {SecureStore::Main, R"({"a":{"b":"1"}})", "SecurePref.DeserializeForMain:"},
        {SecureStore::Main, R"({"a":1})", "SecurePref.DeserializeForMain:"},
        {SecureStore::Main, R"(["a"])", "SecurePref.DeserializeForMain:"},
        {SecureStore::Main, R"({"a":"1"} trailing)", "SecurePref.DeserializeForMain:"},
        {SecureStore::LevelState, R"({"main":"1"})", "SecurePref.DeserializeForServer:"},
        {SecureStore::LevelState, R"({"main":{"a":{"b":"c"}}})", "SecurePref.DeserializeForServer:"},
        {SecureStore::LevelProgress, R"({"main":{"a":null}})", "SecurePref.DeserializeForLocal:"},
        {SecureStore::LevelProgress, "{", "SecurePref.DeserializeForLocal:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blob);
        SecurePrefs::Init();
        // Each store gets one entry, so that emptying the wrong one would be noticed.
        SecurePrefs::SetString("m", "1");
        SecurePrefs::SetStringForLevelState("main", "s", "2");
        SecurePrefs::SetStringForLevelProgress("main", "p", "3");
        // Drops lines from the set-up and from earlier cases, because the count below expects
        // exactly one.
        log.Clear();

        EXPECT_FALSE(SecurePrefsStorage::Deserialize(c.store, c.blob));
        ASSERT_EQ(log.Lines().size(), 1u);
        // rfind with position 0 can only match at the start, so this is a starts-with test. The
        // size check after it requires a reason to follow the prefix.
        EXPECT_EQ(log.Lines()[0].text.rfind(c.logPrefix, 0), 0u) << log.Lines()[0].text;
        EXPECT_GT(log.Lines()[0].text.size(), std::string(c.logPrefix).size());
        // Tests both directions at once: the store that was read must be "{}", and the two others
        // must not be.
        for (SecureStore s : {SecureStore::Main, SecureStore::LevelState, SecureStore::LevelProgress})
            EXPECT_EQ(SecurePrefsStorage::Serialize(s) == "{}", s == c.store);
    }
}

TEST_F(SecurePrefsTest, NullOrBlankBlobGivesAnEmptyStore) {
    for (const char* blob : {"null", "", "  \n"}) {
        // Set again for each blob, so each one has something to empty. Unlike broken text, these
        // count as a successful read: the call returns true and logs nothing.
        SecurePrefs::SetString("m", "1");
        EXPECT_TRUE(SecurePrefs::DeserializeForMainServer(blob)) << blob;
        EXPECT_EQ(SecurePrefs::SerializeForMainServer(), "{}");
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SecurePrefsTest, ClearEmptiesTheMainStoreOnly) {
    SecurePrefs::SetString("m", "1");
    SecurePrefs::SetStringForLevelState("main", "s", "2");
    SecurePrefs::SetStringForLevelProgress("main", "p", "3");
    SecurePrefs::Clear();
    EXPECT_EQ(SecurePrefs::SerializeForMainServer(), "{}");
    EXPECT_EQ(SecurePrefs::GetStringForLevelState("main", "s"), "2");
    EXPECT_EQ(SecurePrefs::GetStringForLevelProgress("main", "p"), "3");

    // The return value tells whether the key was there; an absent key gives false.
    EXPECT_TRUE(SecurePrefs::DeleteKeyForLevelState("main", "s"));
    EXPECT_EQ(SecurePrefs::SerializeForSecondServer(), R"({"main":{}})");  // the emptied map stays

    // Init, unlike Clear, empties the per-mode stores too: the progress entry "p" is gone
    // afterwards.
    SecurePrefs::Init();
    EXPECT_TRUE(SecurePrefs::IsInitialized());
    EXPECT_EQ(SecurePrefs::SerializeForLocal(), "{}");
}

TEST_F(SecurePrefsTest, LevelCompleteCountAddsTheKeysOfEveryMode) {
    // Main has two keys and hard has one, so the count is 3. Each key counts by being present, and
    // GetDictForServerLevelState() has one entry per mode, which makes 2.
    ASSERT_TRUE(SecurePrefs::DeserializeForSecondServer(R"({"main":{"a":"1","b":"1"},"hard":{"c":"1"}})"));
    // Leaves only the lines written by the count itself, since the log is then compared as a
    // whole, in order.
    log.Clear();
    EXPECT_EQ(SecurePrefs::GetLevelCompleteCount(), 3);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"222222222222222", "3333333"}));
    EXPECT_EQ(SecurePrefs::GetDictForServerLevelState().Size(), 2u);
}

// ---- the blobs in the stored settings

class SecurePrefsStorageTest : public SecurePrefsTest {
protected:
    // Gives each test its own folder for the settings file. It must be declared before path, whose
    // initializer calls dir.File().
    testing_support::TempDir dir;
    std::string path = dir.File("prefs.db");
};

TEST_F(SecurePrefsStorageTest, BlobsRoundTripThroughTheStoredSettings) {
    SecurePrefs::SetLong("session_count", 2);
    SecurePrefs::SetFloatForLevelState("main", "level_main_1", 3.0f);
    SecurePrefs::SetJsonForLevelProgress("main", "world_info_1", R"({"placedStickers":[0]})");
    {
        // The inner block ends this object before the file is opened again, so the second one has
        // to read the values from disk.
        engine::Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        SecurePrefsStorage::SaveBlob(prefs, "Glimmerfold_UserMainServer", SecureStore::Main);
        SecurePrefsStorage::SaveBlob(prefs, "Glimmerfold_UserSecondServer", SecureStore::LevelState);
        SecurePrefsStorage::SaveBlob(prefs, "UserLocal", SecureStore::LevelProgress);
        ASSERT_TRUE(prefs.Save());
    }
    // Without this the stores would still hold the values set above, and the reads below would
    // pass even if nothing had been loaded.
    SecurePrefs::Init();
    engine::Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_EQ(SecurePrefsStorage::LoadBlob(prefs, "Glimmerfold_UserMainServer", SecureStore::Main), BlobLoad::Loaded);
    EXPECT_EQ(SecurePrefsStorage::LoadBlob(prefs, "Glimmerfold_UserSecondServer", SecureStore::LevelState),
              BlobLoad::Loaded);
    EXPECT_EQ(SecurePrefsStorage::LoadBlob(prefs, "UserLocal", SecureStore::LevelProgress), BlobLoad::Loaded);
    EXPECT_EQ(SecurePrefs::GetLong("session_count"), 2);
    EXPECT_EQ(SecurePrefs::GetFloatForLevelState("main", "level_main_1"), 3.0f);
    EXPECT_EQ(SecurePrefs::GetStringForLevelProgress("main", "world_info_1"), R"({"placedStickers":[0]})");
    // Absent differs from Corrupt: with no blob under the key there is nothing to keep, and the
    // store is not emptied.
    EXPECT_EQ(SecurePrefsStorage::LoadBlob(prefs, "NoSuchBlob", SecureStore::Main), BlobLoad::Absent);
    EXPECT_EQ(SecurePrefs::GetLong("session_count"), 2);  // an absent blob leaves the store alone
}

// An unreadable blob is kept under a side key, which survives the save of the emptied store and is
// replaced only by the text of a later unreadable blob.
TEST_F(SecurePrefsStorageTest, UnreadableBlobIsKeptUnderItsSideKey) {
    // Three openings of the same file stand for three runs: one leaves a cut-off blob, the next
    // finds it, moves on and saves, and the last shows what survived.
    const std::string key = "Glimmerfold_UserMainServer";
    const std::string side = key + "_corrupt";
    const std::string broken = R"({"session_count":"41","currency_key":"12")";  // cut off
    {
        engine::Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        prefs.SetString(key, broken);
        ASSERT_TRUE(prefs.Save());
    }
    {
        engine::Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        // A leftover entry, so that the "{}" below proves that the failed load emptied the store.
        SecurePrefs::SetString("stale", "x");
        EXPECT_EQ(SecurePrefsStorage::LoadBlob(prefs, key, SecureStore::Main), BlobLoad::Corrupt);
        EXPECT_EQ(SecurePrefs::SerializeForMainServer(), "{}");
        EXPECT_EQ(prefs.GetString(side), broken);
        EXPECT_TRUE(log.Contains("SecurePref.DeserializeForMain:"));
        // The log also names the side key, in quotes, so the kept text can be found again.
        EXPECT_TRUE(log.Contains("\"" + side + "\""));

        SecurePrefs::SetLong("session_count", 1);  // the game goes on and saves
        // The dangerous moment for the old text: this overwrites the blob's own key, after which
        // the side key holds the only copy.
        SecurePrefsStorage::SaveBlob(prefs, key, SecureStore::Main);
        ASSERT_TRUE(prefs.Save());
    }
    {
        engine::Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        EXPECT_EQ(prefs.GetString(side), broken);
        EXPECT_EQ(SecurePrefsStorage::LoadBlob(prefs, key, SecureStore::Main), BlobLoad::Loaded);
        SecurePrefsStorage::SaveBlob(prefs, key, SecureStore::Main);
        EXPECT_EQ(prefs.GetString(side), broken);  // a good blob leaves the side key alone

        // Breaks the blob again in the open settings. The side key holds one text, so this one
        // takes the place of the first.
        prefs.SetString(key, "{\"later\":");
        EXPECT_EQ(SecurePrefsStorage::LoadBlob(prefs, key, SecureStore::Main), BlobLoad::Corrupt);
        EXPECT_EQ(prefs.GetString(side), "{\"later\":");
    }
}

// A value of another type under a blob's key empties the store like an unreadable blob, and its
// value is kept under the side key too, through the save of the emptied store.
TEST_F(SecurePrefsStorageTest, AValueOfAnotherTypeIsKeptUnderTheSideKey) {
    const std::string key = "Glimmerfold_UserMainServer";
    struct Case {
        const char* name;
        std::function<void(engine::Prefs&)> store;
        const char* kept;
    };
    // The lambdas capture key by reference, which works because key outlives the table. The last
    // case stores nothing here; its row is inserted with SQL further down. The kept text is the
    // value in text form, so the int 7 is expected as "7".
    const std::vector<Case> cases = {
        {"an int", [&](engine::Prefs& prefs) { prefs.SetInt(key, 7); }, "7"},
        {"a float", [&](engine::Prefs& prefs) { prefs.SetFloat(key, 0.5f); }, "0.5"},
        {"an unknown type code", [&](engine::Prefs&) {}, "{\"coins\":\"9\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a side key kept by one case cannot satisfy the check of
        // the next.
        testing_support::TempDir folder;
        const std::string file = folder.File("prefs.db");
        {
            engine::Prefs prefs;
            ASSERT_TRUE(prefs.Open(file));
            prefs.SetString("other", "x");  // makes the table
            c.store(prefs);
            ASSERT_TRUE(prefs.Save());
        }
        // The row goes in through SQLite itself, after the block above has closed its Prefs
        // object. It relies on the table made by storing "other", since the statement is a plain
        // INSERT.
        if (std::string(c.name) == "an unknown type code") {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            const std::string sql = "INSERT INTO prefs (key, type, value) VALUES ('" + key + "', 9, '" + c.kept + "')";
            // EXPECT and not ASSERT: a fatal failure would return from the test here and skip
            // sqlite3_close.
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        {
            engine::Prefs prefs;
            ASSERT_TRUE(prefs.Open(file));
            SecurePrefs::SetString("stale", "x");
            EXPECT_EQ(SecurePrefsStorage::LoadBlob(prefs, key, SecureStore::Main), BlobLoad::Corrupt);
            EXPECT_EQ(SecurePrefs::SerializeForMainServer(), "{}");
            EXPECT_EQ(prefs.GetString(key + "_corrupt"), c.kept);
            SecurePrefs::SetLong("session_count", 1);
            SecurePrefsStorage::SaveBlob(prefs, key, SecureStore::Main);
            ASSERT_TRUE(prefs.Save());
        }
        engine::Prefs prefs;
        ASSERT_TRUE(prefs.Open(file));
        EXPECT_EQ(prefs.GetString(key + "_corrupt"), c.kept);
        // The save replaced the odd value with an ordinary text blob, while the side key, checked
        // just above, still holds the original.
        EXPECT_EQ(prefs.GetString(key), R"({"session_count":"1"})");
    }
}

}  // namespace
