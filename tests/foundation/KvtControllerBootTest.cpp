// The game base controller's start-up on the simulated clock.
#include "KvtControllerFixture.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/UiSystem.h"
#include "foundation/vemo/module/EzLauncher.h"

using Kvt::KvtController;
using Vemo::RemoteVars;
using Vemo::SecurePrefs;

namespace kvt_test {
namespace {

using KvtBootTest = KvtControllerTest;

// Gives the position of the first log line containing the fragment, or the number of lines when
// none does. A missing line thus sorts after every found one, so an order check that expects it to
// come earlier fails.
std::size_t IndexOf(const engine::LogCapture& log, std::string_view fragment) {
    const auto& lines = log.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.find(fragment) != std::string::npos) return i;
    return lines.size();
}

// The SDK flag is held back for some frames, then raised. A listener on the controller's event
// takes a snapshot in the middle of the boot, so the checks can tell the steps before the event
// from those after it.
TEST_F(KvtBootTest, WaitsForTheSdkOnceAFrameThenRunsEveryStepInOrder) {
    // The blobs must be in the settings before the controller exists. The "Glimmerfold_" prefix is
    // the one FakeHost::PrefixedKey adds. "UserLocal" is left out on purpose, because its absence
    // is what makes the boot rebuild the level progress.
    Store("Glimmerfold_UserMainServer", R"({"coins":"5"})");
    Store("Glimmerfold_UserSecondServer", R"({"main":{"level_main_1":"3"}})");
    // Set away from 60 so that the check after the creation can only pass if the controller set
    // the rate.
    t.engine().targetFrameRate = -1;

    // The snapshot is filled by position in the listener below, so a new field needs its value at
    // the same place in that list.
    struct AtEvent {
        bool raised = false, loaded = false, inputBlocked = false, ready = false, trackerStarted = false;
        bool musicMuted = false, remoteVarsRegistered = false;
        int rebuilds = 0;
        std::string main, levelState, storedLocal;
    } at;
    KvtController& c = Create([&](KvtController& k) {
        k.verboseLog = true;
        // Added while the object is still inactive, so the listener is in place even when the
        // whole boot runs inside the creation.
        k.onSecurePrefsInitialized.Add([&] {
            at = {true,
                  k.IsSecurePrefsLoaded(),
                  blocker->activeSelf(),
                  KvtController::IsReady(),
                  SecurePrefs::HasKey("VQN_FirstSessionTime"),
                  Vemo::AudioManager::Instance().IsMusicMuted(),
                  RemoteVars::Has("experimentCohort"),
                  host->rebuilds,
                  SecurePrefs::SerializeForMainServer(),
                  SecurePrefs::SerializeForSecondServer(),
                  Stored("UserLocal")};
            engine::Log::Info("listener ran");
            SecurePrefs::SetBool("mute", true);  // the mute step reads the store after the event
        });
    });

    // Created: the frame rate is set and the store is open but nothing is read yet.
    EXPECT_EQ(t.engine().targetFrameRate, 60);
    EXPECT_TRUE(SecurePrefs::IsInitialized());
    EXPECT_EQ(SecurePrefs::SerializeForMainServer(), "{}");
    // The start-up routine asks once inside Create(). Three more frames make 4 polls, and the
    // frame after the flag is raised makes the fifth, which is the last.
    EXPECT_EQ(host->polls, 1);

    t.Frames(3);
    EXPECT_EQ(host->polls, 4) << "the SDK flag is read once a frame";
    EXPECT_FALSE(c.IsSecurePrefsLoaded());
    EXPECT_FALSE(at.raised);
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_FALSE(KvtController::IsReady());

    // The next poll sees the flag, and everything after the wait runs in that same frame, so one
    // frame is enough for all the checks below.
    host->overSDK = true;
    t.Frames(1);
    ASSERT_TRUE(at.raised);
    EXPECT_EQ(host->polls, 5);
    // Up to the event: the three blobs, the level progress rebuilt and stored at once, the
    // defaults, the remote variables and the session count.
    EXPECT_TRUE(at.loaded);
    // The whole text is compared, so the key order counts too: the stored coins, the three
    // defaults written because "mute" was absent, then the session count.
    EXPECT_EQ(at.main, R"({"coins":"5","mute":"False","mute_sfx":"False","vibration":"True","session_count":"1"})");
    EXPECT_EQ(at.levelState, R"({"main":{"level_main_1":"3"}})");
    // With no "UserLocal" stored, the host's rebuild copies level_main_1 = "3" from the level
    // state into the level progress. The result is already in the settings when the event is
    // raised, without waiting for a save.
    EXPECT_EQ(at.rebuilds, 1);
    EXPECT_EQ(at.storedLocal, R"({"main":{"level_main_1":"3"}})");
    EXPECT_TRUE(at.remoteVarsRegistered);
    // After the event: mute settings, input, session tracker, IsReady.
    EXPECT_FALSE(at.musicMuted);
    // Input stays blocked and IsReady() stays false while listeners run, so a listener can still
    // change the stores before play begins.
    EXPECT_TRUE(at.inputBlocked);
    EXPECT_FALSE(at.trackerStarted);
    EXPECT_FALSE(at.ready);
    // Inside the event the music was not muted, as the default is "False". The listener then
    // stored true, and the mute step that follows picked it up.
    EXPECT_TRUE(Vemo::AudioManager::Instance().IsMusicMuted());
    EXPECT_FALSE(blocker->activeSelf());
    // This key is missing during the event and present afterwards, which shows that the tracker
    // starts after the listeners.
    EXPECT_TRUE(SecurePrefs::HasKey("VQN_FirstSessionTime"));
    EXPECT_TRUE(KvtController::IsReady());

    // The three positions must rise. The last check, against the number of lines, proves that the
    // final line was found at all, since IndexOf returns that number for a missing one.
    const std::size_t blobLine = IndexOf(t.log(), "KvtController.InitializeSecurePrefsInternal:");
    const std::size_t listenerLine = IndexOf(t.log(), "listener ran");
    const std::size_t loadedLine = IndexOf(t.log(), "[KVT] Save Data has been loaded");
    EXPECT_LT(blobLine, listenerLine);
    EXPECT_LT(listenerLine, loadedLine);
    EXPECT_LT(loadedLine, t.log().Lines().size());

    t.Frames(2);
    EXPECT_EQ(host->polls, 5) << "no more polling once loaded";
}

TEST_F(KvtBootTest, WithTheSdkAlreadyReadyTheWholeBootRunsInsideTheCreation) {
    Store("Glimmerfold_UserMainServer", R"({"coins":"5"})");
    // An unchanged frame count after Boot() proves that the first poll succeeded and no step
    // waited for a frame.
    const long long frame = t.engine().time().frameCount;
    KvtController& c = Boot();
    EXPECT_EQ(t.engine().time().frameCount, frame);
    EXPECT_TRUE(c.IsSecurePrefsLoaded());
    EXPECT_EQ(SecurePrefs::GetInt("coins"), 5);
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_TRUE(KvtController::IsReady());
}

// Nothing is stored beforehand, so this covers the empty case: defaults are written, the session
// count starts at 1, and the rebuild runs once over an empty level state, which leaves "{}" under
// "UserLocal".
TEST_F(KvtBootTest, FirstRunWritesDefaultsRegistersRemoteVariablesAndStoresTheLevelProgress) {
    Boot([](KvtController& k) { k.interOpenTimer = 45; });  // a designer value

    // Values are compared as text because the store keeps them that way: flags as "True" or
    // "False", numbers as digits.
    for (auto [key, text] : {std::pair{"mute", "False"}, {"mute_sfx", "False"}, {"vibration", "True"}, {"session_count", "1"}})
        EXPECT_EQ(SecurePrefs::GetString(key), text) << key;
    EXPECT_EQ(Stored("UserLocal"), "{}");
    EXPECT_EQ(host->rebuilds, 1);

    struct Var { const char* id; int value; };
    // interOpenTimer is expected at 45 because the set-up callback changed the field before the
    // creation, and the registration takes its default from the field.
    for (Var v : {Var{"interstitialStartLevel", 0}, Var{"interstitialStartTimer", 0}, Var{"interstitialTimer", 0},
                  Var{"rvInterstitialTimer", 0}, Var{"interOpenEnabled", 0}, Var{"interOpenColdStartLevel", 4},
                  Var{"interOpenColdStartInterval", 2}, Var{"interOpenTimer", 45}, Var{"interOpenPause", 90},
                  Var{"audiomobStart", 1}, Var{"audiomobInterval", 3}})
        EXPECT_EQ(RemoteVars::Get<int>(v.id), v.value) << v.id;
    EXPECT_EQ(RemoteVars::Get<std::string>("experimentName"), "");
    EXPECT_EQ(RemoteVars::Get<std::string>("experimentCohort"), "");
    EXPECT_FALSE(t.log().Contains("[KVT]")) << "verbose lines only when asked for";
}

// Stored "mute" marks a later start, so no defaults are written, and a stored "UserLocal" makes
// the rebuild unnecessary. The session count goes from 1 to 2.
TEST_F(KvtBootTest, ALaterStartKeepsTheStoredSettingsAndCountsTheSession) {
    Store("Glimmerfold_UserMainServer",
          R"({"mute":"True","mute_sfx":"True","session_count":"1",)"
          R"("RemoteVarsV2_interOpenTimer":"30","RemoteVarsV2_interstitialTimer":"99"})");
    Store("UserLocal", R"({"main":{"level_1":"{\"placed\":[1,2]}"}})");
    Boot();

    EXPECT_FALSE(SecurePrefs::HasKey("vibration")) << "no defaults once \"mute\" is stored";
    // An absent flag reads as false, while the first-run default would have been "True".
    EXPECT_FALSE(SecurePrefs::GetBool("vibration"));
    EXPECT_EQ(SecurePrefs::GetLong("session_count"), 2);
    EXPECT_TRUE(Vemo::AudioManager::Instance().IsMusicMuted());
    EXPECT_TRUE(Vemo::AudioManager::Instance().IsSFXMuted());
    // Stored remote values sit in the main blob under "RemoteVarsV2_" plus the id. Both variables
    // have one here, but only the unlocked one uses it: 30 is taken, 99 is ignored.
    EXPECT_EQ(RemoteVars::Get<int>("interOpenTimer"), 30);   // takes the stored value
    EXPECT_EQ(RemoteVars::Get<int>("interstitialTimer"), 0);  // locked to its default
    EXPECT_EQ(host->rebuilds, 0);
    // A level's progress is itself JSON kept as a string, so the quotes escaped in the blob come
    // back plain.
    EXPECT_EQ(SecurePrefs::GetStringForLevelProgress("main", "level_1"), R"({"placed":[1,2]})");
}

// Each pass damages one of the three blobs and checks that its text is preserved, the other two
// load and the boot finishes.
TEST_F(KvtBootTest, AnUnreadableBlobIsKeptBesideItsKeyAndTheBootGoesOn) {
    struct Case { std::string key; bool rebuilt; };
    for (const Case& c : {Case{"Glimmerfold_UserMainServer", true}, Case{"Glimmerfold_UserSecondServer", true},
                          Case{"UserLocal", false}}) {
        SCOPED_TRACE(c.key);
        testing_support::TestEngine run;  // a fresh start each time
        auto fresh = std::make_shared<FakeHost>();
        // Set directly on this pass's host and followed by Create(), because Boot() would raise
        // the flag on the fixture's host, which is no longer the installed one.
        fresh->overSDK = true;
        Kvt::KvtHost::Install(fresh);
        // The fixture's constructor does these resets only once per test, so each pass has to
        // repeat them before its own boot.
        Vemo::RemoteVars::ResetRun();
        Kvt::Tracker::ResetRun();
        Store("Glimmerfold_UserMainServer", R"({"coins":"5"})");
        Store("Glimmerfold_UserSecondServer", R"({"main":{"a":"1"}})");
        Store("UserLocal", R"({"main":{"b":"2"}})");
        // Written after the three good blobs, so exactly one is cut off in each pass.
        Store(c.key, R"({"cut off)");
        Create();

        EXPECT_EQ(Stored(c.key + "_corrupt"), R"({"cut off)");
        EXPECT_TRUE(run.log().Contains(c.key + "_corrupt"));
        // A damaged "UserLocal" does not count as an absent one: it is set aside and no rebuild
        // follows.
        EXPECT_EQ(fresh->rebuilds, 0);
        EXPECT_TRUE(KvtController::IsReady());
        EXPECT_FALSE(blocker->activeSelf());
        // The other stores are read as usual.
        if (c.key != "Glimmerfold_UserMainServer") EXPECT_EQ(SecurePrefs::GetInt("coins"), 5);
        if (c.key != "Glimmerfold_UserSecondServer") EXPECT_EQ(SecurePrefs::GetIntForLevelState("main", "a"), 1);
        if (c.key != "UserLocal") EXPECT_EQ(SecurePrefs::GetIntForLevelProgress("main", "b"), 2);

        kvt->SaveProgress();  // the emptied store is written, the side key stays
        EXPECT_EQ(Stored(c.key + "_corrupt"), R"({"cut off)");
    }
}

TEST_F(KvtBootTest, BadStoredValuesAndFailingListenersAreLoggedAndTheBootGoesOn) {
    Store("Glimmerfold_UserMainServer", R"({"mute":"yes","session_count":"many"})");
    // The controller registers the same id during its boot. The earlier registration wins, so the
    // value stays 7 and the clash is only logged.
    RemoteVars::Add("interOpenTimer", 7, false);  // registered earlier under the same id
    Boot([](KvtController& k) {
        k.onSecurePrefsInitialized.Add([] { throw std::runtime_error("listener broke"); });
    });

    EXPECT_TRUE(KvtController::IsReady());
    EXPECT_FALSE(blocker->activeSelf());
    // Unreadable values read as absent, with their text in the log: the session is counted anew.
    EXPECT_EQ(SecurePrefs::GetString("session_count"), "1");
    EXPECT_EQ(RemoteVars::Get<int>("interOpenTimer"), 7);
    EXPECT_TRUE(t.log().Contains("KvtController: the stored \"session_count\" value \"many\" is not a whole number; it reads as absent"));
    EXPECT_TRUE(t.log().Contains("KvtController: the stored \"mute\" value \"yes\" is not a flag"));
    // The bad text is dealt with where the value is read, so the steps that use it must complete
    // and not report a failure of their own.
    EXPECT_FALSE(t.log().Contains("KvtController: session count failed"));
    EXPECT_FALSE(t.log().Contains("KvtController: mute settings failed"));
    EXPECT_TRUE(t.log().Contains("listener broke"));
    EXPECT_TRUE(t.log().Contains("interOpenTimer is already registered"));
}

TEST_F(KvtBootTest, ASecondControllerStaysInert) {
    KvtController& first = Boot();
    // The rate is moved off 60 and the polls are noted after the first boot, so work by the second
    // controller would show as a changed rate, another poll or a session count of 2.
    t.engine().targetFrameRate = -1;
    const int polls = host->polls;
    auto& second = engine::GameObject::Create("Second").AddComponent<KvtController>();

    EXPECT_EQ(KvtController::Instance(), &first);
    EXPECT_EQ(t.engine().targetFrameRate, -1);
    EXPECT_EQ(host->polls, polls);
    EXPECT_FALSE(second.IsSecurePrefsLoaded());
    EXPECT_TRUE(t.log().Contains("Only one scene singleton instance can exist."));
    EXPECT_EQ(SecurePrefs::GetLong("session_count"), 1);
}

TEST_F(KvtBootTest, TheLauncherCompletionIsLoggedWhenVerbose) {
    Boot([](KvtController& k) { k.verboseLog = true; });
    // Progress below 1 must stay silent; only the value 1 counts as completion and gives the
    // single line.
    Vemo::Module::EzLauncher::onProgress().Invoke(0.5f);
    EXPECT_FALSE(t.log().Contains("[KVT] EzLauncher.onProgress"));
    Vemo::Module::EzLauncher::onProgress().Invoke(1.0f);
    EXPECT_EQ(t.log().Count("[KVT] EzLauncher.onProgress"), 1);
}

TEST_F(KvtBootTest, TheBootSceneDataSetsTheDesignerValues) {
    // The types must be registered before the template is instantiated, since its components are
    // looked up by the names in the JSON.
    engine::RegisterUiTypes();
    KvtController::RegisterTypes();
    const auto tpl = engine::Resources::ReadTemplate(nlohmann::ordered_json::parse(R"({
        "name": "KvtController",
        "components": [{"type": "Kvt.KvtController", "verboseLog": true, "interOpenTimer": 45,
                        "soundClick": "Audio/click", "fade": "Fade"}],
        "children": [
            {"name": "Fade", "active": false,
             "components": [{"type": "CanvasGroup"}, {"type": "Kvt.FadeController", "canvasGroup": "Fade"}]},
            {"name": "InputBlocker", "components": [{"type": "Vemo.Touchable"}]}
        ]})"),
                                                         "test");
    // Raised before the instantiation, so the boot finishes inside it and the checks need no
    // frame.
    host->overSDK = true;
    engine::GameObject& go = engine::Instantiate(*tpl);
    auto* c = go.GetComponent<KvtController>();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->fade.Get(), nullptr);
    // References are written as object names in the data. Both must lead to this instance's own
    // "Fade" child, even though that child is inactive.
    EXPECT_EQ(&c->fade->gameObject(), &go.transform().Find("Fade")->gameObject());
    EXPECT_EQ(c->fade->canvasGroup.Get(), go.transform().Find("Fade")->gameObject().GetComponent<engine::CanvasGroup>());
    ASSERT_NE(c->soundClick, nullptr);
    // 45 in the registered variable shows that the scene data reached the fields before the boot
    // read them.
    EXPECT_EQ(RemoteVars::Get<int>("interOpenTimer"), 45);
    EXPECT_TRUE(t.log().Contains("[KVT] Save Data has been loaded"));
    EXPECT_FALSE(go.transform().Find("InputBlocker")->gameObject().activeSelf());
    EXPECT_TRUE(KvtController::IsReady());
}

}  // namespace
}  // namespace kvt_test
