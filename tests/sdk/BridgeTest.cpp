// The Android bridge: its calls and action codes out, every path of the receiver back (a
// duplicate and a late reward result included), the custom advertisement description, the
// header cache, the album writer and the desktop host's simulated clip.
#include <filesystem>

#include <SDL2/SDL.h>

#include "SdkFixture.h"
#include "engine/render/Texture.h"
#include "sdk/SDKEvent.h"
#include "sdk/TimeText.h"
#include "sdk/platform/AndroidReceiver.h"
#include "sdk/platform/AndroidSaveToAlbum.h"
#include "sdk/platform/AndroidUtil.h"
#include "sdk/platform/TQAndroid.h"

namespace sdk_test {
namespace {

using namespace TiravoSDK;
using Json = nlohmann::ordered_json;

// Runs TQAndroid against a scripted host: a test calls the platform, the host records the outgoing
// call, and Deliver plays a JSON answer back through the receiver and runs a frame before anything
// is checked. Rewarded advertisements end in the shared counters granted, failed and closes.
// SdlOutOfMemory swaps SDL's allocator for the album case in which a picture cannot be copied.
// DesktopClipTest puts the same platform on a DesktopHost, whose clip ends on the simulated clock.
// Both fixtures set up the host before they call Init.
class BridgeTest : public SdkTest {
protected:
    // The member initialisers have run by now, so the platform already exists when Init is called
    // on it. The close listener is added once per fixture, so one close event means one entry in
    // closes.
    BridgeTest() {
        Host();
        android.Init();
        SDKEvent::RewardClose().Add([this](bool success) { closes.push_back(success); });
    }
    // Shows a rewarded advertisement whose callbacks count into `granted` and `failed`.
    void ShowReward() {
        android.ShowReward("level", [this] { ++granted; }, [this] { ++failed; });
    }
    // The frame after the reply lets work that waits for the frame loop finish, so a test can
    // check the outcome as soon as this returns.
    void Deliver(const std::string& json) {
        Host().Reply(json);
        app.Frames(1);
    }

    TQAndroid& android = MakePlatform<TQAndroid>();
    int granted = 0;
    int failed = 0;
    std::vector<bool> closes;
};

// Makes six calls and compares the host's record with them in order, so an extra, missing or
// reordered call fails as well. Showing and hiding the banner go through the same host method and
// differ only in the code, 2102 against 2103.
TEST_F(BridgeTest, CallsGoOutWithTheirActionCodes) {
    android.ShowBanner({});
    android.HideBanner();
    ShowReward();
    std::vector<bool> completions;
    android.ShowInters([&](bool shown) { completions.push_back(shown); }, "result");
    android.ShowCustomAd(0, 0, 0, 0);
    android.HideCustomAd();

    std::vector<std::pair<std::string, std::string>> sent;
    for (const auto& call : Host().calls) sent.emplace_back(call.className, call.method);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"com.util.JsUtil", "callAndroid"}, {"com.util.JsUtil", "callAndroid"},  {"com.util.JsUtil", "callPay"},
        {"com.util.JsUtil", "showResultAd"}, {"com.util.JsUtil", "showSpotsAd"}, {"com.util.JsUtil", "closeSpotsAd"}};
    EXPECT_EQ(sent, expected);
    // std::get throws when the argument holds another type, so these lines pin the type that
    // crosses the bridge as well as the value.
    EXPECT_EQ(std::get<std::int32_t>(Host().calls[0].args.at(0)), 2102);
    EXPECT_EQ(std::get<std::int32_t>(Host().calls[1].args.at(0)), 2103);
    // The rewarded request goes out with 2200, the same code its result carries when the receiver
    // gets it back.
    EXPECT_EQ(std::get<std::int32_t>(Host().calls[2].args.at(0)), 2200);
    EXPECT_EQ(std::get<bool>(Host().calls[3].args.at(0)), true);
    EXPECT_FLOAT_EQ(std::get<float>(Host().calls[3].args.at(1)), 300);
    // The interstitial completes at once, without waiting for the advertisement to close.
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(app.log().Contains("TQSDK.AndroidUtil.CallAndroid.actionCode = 2102"));
}

// Seven host methods are made to fail, and seven calls run into them. None may let the exception
// out: text answers come back empty and the interstitial completes with false.
TEST_F(BridgeTest, HostFailuresGiveNeutralAnswers) {
    for (const char* method : {"showResultAd", "callAndroid", "Vibrate", "getChannel", "getValue2", "getStringValue", "showSpotsAd"})
        Host().Fail(method);
    std::vector<bool> completions;
    android.ShowInters([&](bool shown) { completions.push_back(shown); }, "result");
    EXPECT_EQ(completions, std::vector<bool>{false});
    android.ShowBanner({});
    android.VibrateShort();
    android.ShowCustomAd(1, 2, 3, 4);
    EXPECT_EQ(android.GetPlatformString(), "");
    EXPECT_EQ(android.GetOpenId(), "");
    EXPECT_EQ(AndroidUtil::Instance().GetStringValue("any"), "");
    // These are fragments, and most stop at "error = " so that the host's own wording after it is
    // not pinned.
    for (const char* line : {"TQSDK.ShowInters.errorjava.lang.ClassNotFoundException: com.util.JsUtil",
                             "TQSDK.AndroidUtil.CallAndroid.actionCode = 2102 error = ", "TQSDK.AndroidUtil.Vibrate.error = ",
                             "TQFM.AndroidUtil.GetLoginData.method = getChannel error = ", "TQSDK.AndroidUtil.GetStringValue2.error = ",
                             "TQSDK.AndroidUtil.GetStringValue.error = ", "TQSDK.ShowCustomAd error = "})
        EXPECT_TRUE(app.log().Contains(line)) << line;
}

// Each case runs one whole request: show, result, then two more results that must change nothing.
// A request is spent by its first result, whichever kind that is.
TEST_F(BridgeTest, RewardResultsReachTheOutstandingRequestOnce) {
    struct Case {
        const char* name;
        const char* json;
        bool success;
    };
    // A result without a flag ends like flag 0: the failure callback runs and the close event
    // carries false.
    const std::vector<Case> cases = {
        {"earned", R"({"code":2200,"flag":1})", true},
        {"closed early", R"({"code":2200,"flag":0})", false},
        {"no flag", R"({"code":2200})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The platform and the counters are shared by the cases, so the counts start again from
        // zero here.
        granted = failed = 0;
        closes.clear();
        ShowReward();
        EXPECT_TRUE(closes.empty());  // the outcome comes later, through the receiver
        Deliver(c.json);
        EXPECT_EQ(granted, c.success ? 1 : 0);
        EXPECT_EQ(failed, c.success ? 0 : 1);
        EXPECT_EQ(android.IsRewardSuc, c.success);
        EXPECT_EQ(closes, std::vector<bool>{c.success});
        // These two marks are down again once the result has been handled, while IsRewardSuc keeps
        // the last outcome.
        EXPECT_FALSE(android.RewardAdSuc);
        EXPECT_FALSE(android.RewardAdFail);
        // The same result again, or a late one of the other kind, grants nothing.
        Deliver(c.json);
        // This matters most after "closed early": flag 0 has already ended the request, so a later
        // flag 1 must leave granted at 0 and failed at 1.
        Deliver(R"({"code":2200,"flag":1})");
        EXPECT_EQ(granted, c.success ? 1 : 0);
        EXPECT_EQ(failed, c.success ? 0 : 1);
        EXPECT_EQ(closes.size(), 1u);
        EXPECT_EQ(android.IsRewardSuc, c.success);
    }
    EXPECT_TRUE(app.log().Contains("ignored: no rewarded advertisement is waiting for one"));
}

// When the host call itself throws, the request is over at once. The failure callback has run
// before ShowReward returns, which is why failed is checked without a frame in between.
TEST_F(BridgeTest, AFailedVideoCallEndsTheRequestAndALateResultGrantsNothing) {
    Host().Fail("callPay");
    ShowReward();
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(closes.empty());  // no close event on this path
    EXPECT_TRUE(app.log().Contains("TQSDK.AndroidUtil.ShowReward.error = "));
    Deliver(R"({"code":2200,"flag":1})");
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(closes.empty());
    // A result that comes before any request grants nothing either.
    auto& other = engine::GameObject::Create("other").AddComponent<TQAndroid>();
    // FinishReward answers whether a request was waiting. This platform has shown no video, so
    // even a success is turned down.
    EXPECT_FALSE(other.FinishReward(true));
}

// The success and failure callbacks are spent separately, each by its own kind of outcome. After
// the first arming, version 4 uses up the success callback and version 5 is ignored; the message
// without login data then uses up the failure callback. The second arming is ended by code 500, so
// six messages leave three entries in seen.
TEST_F(BridgeTest, LoginMessagesAndUnreadableOnes) {
    std::vector<std::string> seen;
    AndroidUtil& util = AndroidUtil::Instance();
    auto arm = [&] {
        util.GetLoginData([&](const DataStruct::LoginData& d) { seen.push_back("suc " + std::to_string(d.archivesVersion)); },
                          [&](const std::string& m) { seen.push_back("fail " + m); });
    };
    arm();
    EXPECT_EQ(std::get<std::string>(Host().CallsOf("getStringValue").at(0).args.at(0)), "loginData");
    Deliver(R"({"code":200,"logindata":{"archivesVersion":4}})");
    Deliver(R"({"code":200,"logindata":{"archivesVersion":5}})");  // the success callback is spent
    Deliver(R"({"code":200})");
    Deliver(R"({"code":200})");  // and so is the failure callback
    arm();
    Deliver(R"({"code":500})");
    Deliver(R"({"code":500})");
    EXPECT_EQ(seen, (std::vector<std::string>{"suc 4", "fail ReceiverData.logindata = null", "fail AndroidReceiver.OnLoginFail"}));

    // Clearing the log makes the exact counts below cover only the four messages that follow.
    app.log().Clear();
    for (const char* bad : {"{not json", "null", R"({"code":"x"})", R"({"code":7})"}) Deliver(bad);
    // Four messages give four lines with the received text but three error lines, so one of them
    // is read without complaint. None touches the reward counters.
    EXPECT_EQ(app.log().Count("TQSDK.AndroidReceiver.ReceiverResult.error = "), 3);
    EXPECT_EQ(app.log().Count("TQSDK.AndroidReceiver.ReceiverResult.json = "), 4);
    EXPECT_EQ(granted + failed, 0);
}

// Messages are addressed to an object by name. With that object destroyed, the result has nowhere
// to go: it is logged and dropped, and no reward is granted.
TEST_F(BridgeTest, MessagesForAMissingObjectAreDropped) {
    engine::Destroy(*engine::GameObject::Find("androidReceiverObj"));
    // Destruction is completed by the frame loop, so a frame must pass before the object counts as
    // gone.
    app.Frames(1);
    ShowReward();
    Deliver(R"({"code":2200,"flag":1})");
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(app.log().Contains("nothing on \"androidReceiverObj\" takes the message ReceiverResult; dropped"));
}

// Objects in the persistent scene stay when another scene is loaded. The test checks that
// membership instead of changing scenes.
TEST_F(BridgeTest, TheReceiverSurvivesSceneChanges) {
    engine::GameObject* receiver = engine::GameObject::Find("androidReceiverObj");
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->scene(), &app.engine().PersistentScene());
}

// Zero arguments stand for defaults: the size becomes 600 by 800 and the position -440, 860. That
// position lies 100 in from the left and top edges of a 1080 by 1920 screen measured from its
// centre: 100 - 540 = -440 and 960 - 100 = 860. The text is compared whole, so member order and
// the ".0" of the numbers count too.
TEST_F(BridgeTest, CustomAdvertisementDescription) {
    AndroidUtil& util = AndroidUtil::Instance();
    EXPECT_EQ(util.GetCustomJson(0, 0, 0, 0),
              R"({"adtype":0,"pageType":"OTHER","winSize":{"width":1080.0,"height":1920.0,"x":0.0,"y":0.0,"z":0.0},)"
              R"("nowSize":{"width":600.0,"height":800.0,"x":0.0,"y":0.0,"z":0.0},)"
              R"("nowPos":{"width":0.0,"height":0.0,"x":-440.0,"y":860.0,"z":0.0}})");
    // An odd width shows that the half is a whole number: 1081 / 2 gives 540, so x stays -440 and
    // not -440.5. The other values show that a nonzero argument is used as given while the zero
    // beside it still falls back.
    Host().screenWidth = 1081;
    const Json odd = Json::parse(util.GetCustomJson(300, 200, 0, 5));
    EXPECT_EQ(odd["nowPos"]["x"], -440.0);
    EXPECT_EQ(odd["nowPos"]["y"], 5.0);
    EXPECT_EQ(odd["nowSize"]["width"], 300.0);
}

// An empty answer is not kept, so the first two reads ask the host twice. The third read gets a
// real header and the fourth comes from the cache, which leaves the count at 3.
TEST_F(BridgeTest, TheHeaderIsCachedOnlyOnceTheHostGaveOne) {
    AndroidUtil& util = AndroidUtil::Instance();
    Host().Answer("getHeader", std::string());
    EXPECT_EQ(util.GetUUID(), "");
    EXPECT_EQ(util.GetUUID(), "");
    EXPECT_EQ(Host().CallsOf("getHeader").size(), 2u);
    Host().Answer("getHeader", std::string(R"({"uuid":"abc","channel":"c"})"));
    EXPECT_EQ(util.GetUUID(), "abc");
    EXPECT_EQ(util.GetUUID(), "abc");
    EXPECT_EQ(Host().CallsOf("getHeader").size(), 3u);
}

// Without the permission, a save only asks for it and logs: neither callback runs and the picture
// is not kept for later. Once the permission is granted, the caller has to save again.
TEST_F(BridgeTest, AlbumSavesNeedThePermission) {
    testing_support::TempDir folder;
    Host().cameraFolder = folder.File("DCIM/Camera");
    int saved = 0;
    std::vector<std::string> errors;
    auto picture = engine::Texture::Create(4, 3, {10, 20, 30, 255});
    android.SaveImageToAlbum(picture, [&] { ++saved; }, [&](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(Host().requested, std::vector<std::string>{"android.permission.WRITE_EXTERNAL_STORAGE"});
    EXPECT_EQ(saved + errors.size(), 0u);
    EXPECT_TRUE(app.log().Contains("TQSDK.SaveImages.fail not ExternalStorageWrite Permission"));

    Host().granted.insert("android.permission.WRITE_EXTERNAL_STORAGE");
    android.SaveImageToAlbum(picture, [&] { ++saved; }, [&](const std::string& e) { errors.push_back(e); });
    // A second picture within the same second takes the same name and replaces the first.
    android.SaveImageToAlbum(engine::Texture::Create(2, 2, {1, 2, 3, 255}), [&] { ++saved; },
                             [&](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(saved, 2);
    EXPECT_TRUE(errors.empty());
    const auto scans = Host().CallsOf("scanFile");
    ASSERT_EQ(scans.size(), 2u);
    const std::string file = std::get<std::string>(scans[0].args.at(0));
    EXPECT_EQ(file, folder.File("DCIM/Camera/image_" + TimeText::FileStamp(TimeText::LocalNow()) + ".png"));
    // Two saves and two scans leave a single file, because the name is only as fine as a second.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File("DCIM/Camera")), std::filesystem::directory_iterator{}), 1);
    auto back = engine::Texture::LoadFile(file);
    ASSERT_TRUE(back);
    // The first picture was 4 wide and the second 2, so a width of 2 proves that the later one is
    // on disk.
    EXPECT_EQ(back->Width(), 2);

    // A folder that cannot be made fails with the reason.
    Host().cameraFolder = "/proc/no-such-place";
    // No directory can be made under /proc, not even by root, so this fails on whatever account
    // runs the tests. The missing permission added no error earlier, so this is the first entry.
    android.SaveImageToAlbum(picture, [&] { ++saved; }, [&](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(app.log().Contains("TQSDK.SaveImages.fail "));
}

// While it lives, SDL cannot allocate anything as large as a picture's pixels, as on a phone out
// of memory (small blocks still come, or SDL's own error reporting would spin).
class SdlOutOfMemory {
public:
    // The 64 by 64 picture of the test below takes 64 * 64 * 4 = 16384 bytes, far above this
    // limit.
    static constexpr size_t kLargest = 1024;
    // The real functions are stored before the limited ones go in, because the limited ones call
    // through that table. Only one instance may live at a time: a second would store the limited
    // functions as the real ones, and they would then call themselves without end.
    SdlOutOfMemory() {
        Functions& f = Real();
        SDL_GetMemoryFunctions(&f.malloc, &f.calloc, &f.realloc, &f.free);
        // SDL takes plain function pointers, so these lambdas can capture nothing and reach the
        // real functions through the static table. The free function stays the same, since blocks
        // from before and during the shortage both come from the real allocator.
        SDL_SetMemoryFunctions([](size_t n) { return n > kLargest ? nullptr : Real().malloc(n); },
                               [](size_t n, size_t size) { return n * size > kLargest ? nullptr : Real().calloc(n, size); },
                               [](void* p, size_t n) { return n > kLargest ? nullptr : Real().realloc(p, n); }, f.free);
    }
    // SDL's memory functions belong to the whole process, so without this the shortage would carry
    // on into later tests.
    ~SdlOutOfMemory() {
        const Functions& f = Real();
        SDL_SetMemoryFunctions(f.malloc, f.calloc, f.realloc, f.free);
    }

private:
    struct Functions {
        SDL_malloc_func malloc;
        SDL_calloc_func calloc;
        SDL_realloc_func realloc;
        SDL_free_func free;
    };
    static Functions& Real() {
        static Functions f;
        return f;
    }
};

TEST_F(BridgeTest, APictureThatCannotBeCopiedEndsInTheFailureCallback) {
    testing_support::TempDir folder;
    Host().cameraFolder = folder.File("DCIM");
    Host().granted.insert("android.permission.WRITE_EXTERNAL_STORAGE");
    // The picture is made before the shortage starts, so that only the copy taken while saving can
    // fail.
    auto picture = engine::Texture::Create(64, 64, {10, 20, 30, 255});
    int saved = 0;
    std::vector<std::string> errors;
    {
        // The inner scope ends the shortage before the checks. The failure callback has to run
        // inside the call, as no frame follows.
        SdlOutOfMemory noMemory;
        android.SaveImageToAlbum(picture, [&] { ++saved; }, [&](const std::string& e) { errors.push_back(e); });
    }
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(errors, std::vector<std::string>{"the picture could not be copied"});
    EXPECT_TRUE(Host().CallsOf("scanFile").empty());
}

// The same platform on the desktop host with its default settings. The bridge owns the host, and
// the plain pointer kept here is how tests reach the running clip and the settings.
class DesktopClipTest : public SdkTest {
protected:
    DesktopClipTest() {
        auto host = std::make_unique<DesktopHost>(DesktopHost::Settings{});
        // The pointer is taken before the move, which leaves the unique_ptr empty.
        desktop = host.get();
        HostBridge::Instance().SetChannel(std::move(host));
        android.Init();
        SDKEvent::RewardClose().Add([this](bool success) { closes.push_back(success); });
    }
    void ShowReward() {
        android.ShowReward("level", [this] { ++granted; }, [this] { ++failed; });
    }
    DesktopHost* desktop = nullptr;
    TQAndroid& android = MakePlatform<TQAndroid>();
    int granted = 0;
    int failed = 0;
    std::vector<bool> closes;
};

// The clip lasts about 3 s of simulated time: nothing is granted at 2.9 s, and the reward has
// arrived by 3.1 s. Five more seconds show that it is not granted twice.
TEST_F(DesktopClipTest, TheClipCompletesAfterItsTime) {
    ShowReward();
    EXPECT_TRUE(desktop->ClipPlaying());
    app.Seconds(2.9);
    EXPECT_EQ(granted, 0);
    app.Seconds(0.2);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(closes, std::vector<bool>{true});
    app.Seconds(5);
    EXPECT_EQ(granted, 1);
}

// The hook ends a clip early, here after 1 s. The setting lets the clip run its time and then
// reports it as closed, so failed reaches 2 after 3.1 s and nothing is granted.
TEST_F(DesktopClipTest, TheClipCanBeClosedByTheSettingOrTheHook) {
    ShowReward();
    app.Seconds(1);
    desktop->CloseClip();
    app.Frames(1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(closes, std::vector<bool>{false});

    desktop->settings().closeRewardedClips = true;
    ShowReward();
    app.Seconds(3.1);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(granted, 0);
}

TEST_F(DesktopClipTest, OtherServicesAreLogLines) {
    android.ShowBanner({});
    android.ShowInters({}, "x");
    android.VibrateLong();
    EXPECT_TRUE(app.log().Contains("TQSDK.DesktopHost: banner shown"));
    EXPECT_TRUE(app.log().Contains("TQSDK.DesktopHost: interstitial shown"));
    EXPECT_TRUE(app.log().Contains("TQSDK.DesktopHost: vibrate 80 ms"));
    // An unknown method is an error, not another log line, so a misspelt call shows up on the
    // desktop too.
    EXPECT_THROW(desktop->CallStatic("com.util.JsUtil", "noSuchMethod", {}), HostCallError);
}

}  // namespace
}  // namespace sdk_test
