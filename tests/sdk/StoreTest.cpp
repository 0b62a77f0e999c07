// The SDK's prefixed preference store, its hand-over to the archive pool, the device id and the
// archive key registry.
#include <map>
#include <variant>

#include "SdkFixture.h"
#include "engine/Prefs.h"
#include "sdk/ArchivesManager.h"
#include "sdk/DeviceId.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQSDKBase.h"

namespace sdk_test {
namespace {

using TiravoSDK::ArchivesManager;
using TiravoSDK::DeviceId;
using TiravoSDK::StoragerManager;

// What the cloud archive store would pool.
class RecordingPool : public TiravoSDK::ArchivePool {
public:
    using Value = std::variant<std::string, std::int32_t, float>;
    // The variant remembers which setter was used, so the comparisons check the type as well as
    // the value. A second write to a key replaces the first.
    void SetString(const std::string& key, const std::string& value) override { entries[key] = value; }
    void SetInt(const std::string& key, std::int32_t value) override { entries[key] = value; }
    void SetFloat(const std::string& key, float value) override { entries[key] = value; }
    // Only notes the key and leaves the entry alone, so a test can tell a forwarded deletion from
    // a value that was overwritten.
    void DeleteKey(const std::string& key) override { deletions.push_back(key); }
    std::map<std::string, Value> entries;
    std::vector<std::string> deletions;
};

// The store is a singleton that outlives the test and is handed the address of a member. The
// destructor body runs before the members are destroyed, so the pool is detached while it still
// exists; otherwise a later test would write through a dangling pointer.
class StoreTest : public SdkTest {
protected:
    StoreTest() { store.SetArchivePool(&pool); }
    ~StoreTest() override { store.SetArchivePool(nullptr); }
    // Looked up at each call instead of being kept, so it follows whichever engine is current.
    engine::Prefs& prefs() { return engine::Prefs::Current(); }

    RecordingPool pool;
    StoragerManager& store = StoragerManager::Instance();
};

TEST_F(StoreTest, WritesUseTheFullKeyOnTheDeviceAndInThePool) {
    // The last argument chooses the key: true puts the game name in front, false uses the key as
    // given.
    store.SetInt(StoragerManager::tq_login_times, 3, true);
    store.SetString(StoragerManager::tq_cur_login_date, "2026-01-01", true);
    store.SetFloat(StoragerManager::bgmVolumeKey, 0.8f, true);
    store.SetInt("plain_key", 7, false);

    EXPECT_EQ(prefs().GetInt("Glimmerfold_tq_login_times"), 3);
    EXPECT_EQ(prefs().GetString("Glimmerfold_tq_cur_login_date"), "2026-01-01");
    EXPECT_FLOAT_EQ(prefs().GetFloat("Glimmerfold_tq_bgmVolumeKey"), 0.8f);
    EXPECT_EQ(prefs().GetInt("plain_key"), 7);
    // The map is compared as a whole, so an additional or missing entry fails as well. plain_key
    // is pooled too: leaving out the prefix does not keep a value off the pool.
    EXPECT_EQ(pool.entries, (std::map<std::string, RecordingPool::Value>{{"Glimmerfold_tq_login_times", 3},
                                                                        {"Glimmerfold_tq_cur_login_date", std::string("2026-01-01")},
                                                                        {"Glimmerfold_tq_bgmVolumeKey", 0.8f},
                                                                        {"plain_key", 7}}));
    EXPECT_EQ(store.GetInt(StoragerManager::tq_login_times, 0, true), 3);
    EXPECT_TRUE(store.HasKey(StoragerManager::tq_login_times, true));
    // The same name without the prefix is a different key, and nothing was stored there.
    EXPECT_FALSE(store.HasKey(StoragerManager::tq_login_times, false));
}

TEST_F(StoreTest, DeletionStaysOnTheDeviceAndThePoolKeepsTheValue) {
    store.SetInt(StoragerManager::tq_removedad, 1, true);
    // The deletion removes the device's value and is passed on under the full key, but no empty or
    // zero value is written over the pool's entry, which still holds 1.
    store.DeleteKey(StoragerManager::tq_removedad, true);
    EXPECT_FALSE(prefs().HasKey("Glimmerfold_tq_removedad"));
    EXPECT_EQ(pool.deletions, std::vector<std::string>{"Glimmerfold_tq_removedad"});
    EXPECT_EQ(pool.entries.at("Glimmerfold_tq_removedad"), RecordingPool::Value(1));
}

TEST_F(StoreTest, ReadsGiveTheDefaultForAbsentOrOtherTypedKeys) {
    // The defaults passed are the ones handed back: 1 for a level that was never stored, not 0.
    EXPECT_EQ(store.GetInt(StoragerManager::tq_cur_level, 1, true), 1);
    EXPECT_EQ(store.GetString(StoragerManager::tq_cur_level_model, "", true), "");
    EXPECT_FLOAT_EQ(store.GetFloat(StoragerManager::effectVolumeKey, 0.5f, true), 0.5f);
    store.SetString(StoragerManager::tq_cur_level, "five", true);
    // The text "five" is stored under the level key. Reading it as an integer gives the default 1
    // instead of an error or 0.
    EXPECT_EQ(store.GetInt(StoragerManager::tq_cur_level, 1, true), 1);
    // Without a game name the keys are stored as they are.
    TiravoSDK::SDKConfig::GameName = "";
    // With an empty game name the prefix is empty, so even a prefixed write lands on the bare key,
    // on the device and in the pool.
    store.SetInt(StoragerManager::tq_login_days, 2, true);
    EXPECT_EQ(prefs().GetInt("tq_login_days"), 2);
    EXPECT_TRUE(pool.entries.count("tq_login_days"));
}

// These names are the keys of values already saved on devices, so a changed letter would lose the
// player's stored setting. The capitals are uneven on purpose of matching: tq_switchBGMKey, but
// tq_SwitchEffectAudioKey.
TEST_F(StoreTest, KeyNamesKeepTheirExactSpelling) {
    const std::vector<std::pair<std::string, std::string>> names = {
        {StoragerManager::switchBGMKey, "tq_switchBGMKey"},
        {StoragerManager::switchEffectAudioKey, "tq_SwitchEffectAudioKey"},
        {StoragerManager::switchVibrateKey, "tq_SwitchVibrateKey"},
        {StoragerManager::intersTime, "tq_show_inters_times"},
        {StoragerManager::rewardTime, "tq_show_reward_times"},
        {StoragerManager::bannerTime, "tq_show_banner_times"},
    };
    for (const auto& [field, key] : names) EXPECT_EQ(field, key);
}

TEST_F(StoreTest, TheDeviceIdIsMadeOnceFromTheFullAlphabetAndNeverPooled) {
    auto& platform = MakePlatform<TiravoSDK::TQSDKBase>();
    platform.Init();
    // Read under its bare key: the device id carries no game name, and the pool check below shows
    // that it bypasses pooling.
    const std::string id = prefs().GetString(DeviceId::kKey);
    ASSERT_EQ(id.size(), 32u);
    // npos means that no character outside the 62 letters and digits was found.
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos);
    EXPECT_EQ(platform.GetUUID(), id);
    EXPECT_TRUE(pool.entries.empty());
    // A second start reuses it.
    platform.CreateUID();
    EXPECT_EQ(platform.GetUUID(), id);
    // Fresh ids differ, and together they use every kind of character.
    std::string many;
    // Twenty ids of 32 characters give 640 in all, enough that a missing kind points to a
    // shortened alphabet and not to chance.
    for (int i = 0; i < 20; ++i) many += DeviceId::Make();
    EXPECT_NE(DeviceId::Make(), DeviceId::Make());
    for (const char* kind : {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"})
        EXPECT_NE(many.find_first_of(kind), std::string::npos) << kind;
}

// Every request sends the id in a header; a stored one the header refuses is replaced, or the
// game would stay offline for good.
TEST_F(StoreTest, AStoredDeviceIdThatCannotBeSentIsReplaced) {
    // A line break would end the header early. The third string needs its length of 7 spelled out,
    // since building it from the literal alone would stop at the zero byte and leave a harmless
    // "abc".
    for (const std::string& bad : {std::string("abc\r\nX-Evil: 1"), std::string("abc\ndef"), std::string("abc\0def", 7)}) {
        // Cleared in each pass, so the message found below comes from this id and not from an
        // earlier one.
        app.log().Clear();
        prefs().SetString(DeviceId::kKey, bad);
        const std::string id = DeviceId::LoadOrCreate();
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos);
        // The new id is also written back, so the next start does not have to replace it again.
        EXPECT_EQ(prefs().GetString(DeviceId::kKey), id);
        EXPECT_TRUE(app.log().Contains("DeviceId: the stored device id cannot be sent in a request header"));
    }
    // An id that can be sent stays, whatever its form.
    prefs().SetString(DeviceId::kKey, "short-id");
    // Neither length nor alphabet is checked for a stored id: this one has 8 characters and a
    // hyphen and is still kept.
    EXPECT_EQ(DeviceId::LoadOrCreate(), "short-id");
}

TEST(StoreRestart, TheDeviceIdSurvivesARestart) {
    SavedSettings saved;
    // Shared by both passes, while the engine is built anew in each; the directory is the link
    // between the two starts.
    testing_support::TempDir dir;
    std::string first;
    for (int run = 0; run < 2; ++run) {
        engine::SimClock clock;
        engine::EngineOptions options;
        options.clock = &clock;
        options.dataDir = dir.path();
        engine::Engine engine(options);
        const std::string id = DeviceId::LoadOrCreate();
        // The first pass compares the id with itself, so the second pass is the real check. The
        // length test at the end rules out two equal but empty ids.
        if (run == 0) first = id;
        EXPECT_EQ(id, first);
        engine.SendAppQuit();  // saves the settings
    }
    EXPECT_EQ(first.size(), 32u);
}

TEST_F(StoreTest, TheKeyRegistryRegistersEachKeyOnceInOrder) {
    ArchivesManager& archives = ArchivesManager::Instance();
    archives.Init();
    // The first write registers the key with its type name; the second changes the value to 3 but
    // adds no second entry.
    archives.SetInt("hint", 2);
    archives.SetInt("hint", 3);
    archives.SetString("name", "a");
    archives.SetFloat("speed", 1.5f);
    EXPECT_EQ(prefs().GetString("Glimmerfold_tq_all_key"), R"({"hint":"Int","name":"String","speed":"Float"})");
    EXPECT_EQ(archives.GetInt("hint"), 3);
    // Values go to the pool under their own key; the registry through the store.
    EXPECT_EQ(pool.entries.at("hint"), RecordingPool::Value(3));
    EXPECT_TRUE(pool.entries.count("Glimmerfold_tq_all_key"));
    // Deleting forgets the registration only, and rewrites the registry even for a stranger.
    archives.DeleteKey("hint");
    // The registration is gone, yet the value can still be read.
    EXPECT_EQ(archives.GetInt("hint"), 3);
    // The stored registry is removed first, so its return can only come from the DeleteKey call
    // that follows, although that key was never in it.
    prefs().DeleteKey("Glimmerfold_tq_all_key");
    archives.DeleteKey("never-registered");
    EXPECT_EQ(prefs().GetString("Glimmerfold_tq_all_key"), R"({"name":"String","speed":"Float"})");
    // Reads fall back to the stored settings, then to the default.
    prefs().SetInt("restored", 9);
    // This value was written straight to the settings and never registered, which does not stop it
    // from being read.
    EXPECT_EQ(archives.GetInt("restored"), 9);
    EXPECT_EQ(archives.GetInt("missing", -1), -1);
}

TEST_F(StoreTest, ARegistryThatIsNotAnObjectStartsEmpty) {
    // A cut-off array, which is not valid JSON. Loading it must leave an empty registry, and the
    // next write replaces the bad text with an object holding just the new key.
    prefs().SetString("Glimmerfold_tq_all_key", "[1,2");
    ArchivesManager& archives = ArchivesManager::Instance();
    archives.LoadAllKey();
    EXPECT_EQ(archives.RegisteredCount(), 0u);
    EXPECT_TRUE(app.log().Contains("ArchivesManager.LoadAllKey.count = 0"));
    archives.SetInt("coins", 1);
    EXPECT_EQ(prefs().GetString("Glimmerfold_tq_all_key"), R"({"coins":"Int"})");
}

}  // namespace
}  // namespace sdk_test
