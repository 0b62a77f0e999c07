/*
 * Holds plain records whose Fields method is the one map between C++ members and JSON keys; the
 * reader and the writer in JsonRecord.h both walk it. ParseRecord starts from a default-made
 * record, looks up each quoted key and descends into nested records and lists, and RecordText goes
 * the other way. One present member of the wrong kind, however deep, throws RecordError for the
 * whole text, so no half-read record comes back. A member without a line in its Fields is neither
 * read nor written, and a key spelt differently from the sender's counts as missing.
 */
#pragma once
// The SDK's JSON records: the maker's server replies, the online game configuration and the build
// parameters. Every reply of the maker's server is an envelope {code, msg, data}; code 200 is
// success. Members missing from a reply keep the defaults written here (see JsonRecord.h).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/JsonRecord.h"

namespace TiravoSDK::DataStruct {

// Compared with the code member inside the reply body. A reply without that member keeps the
// default 0 and so counts as failed.
inline constexpr std::int32_t kSuccessCode = 200;

// One interstitial kind of the frequency rule: one every `rate` requests (-1 every request), from
// level `index` on.
struct SpotOnlineDetail {
    // An entry such as {"name":"a","rate":"2"} reads as rate 2, from the text, and index 1, from
    // the default.
    std::int32_t rate = 3;
    std::string name;
    std::int32_t index = 1;
    // Reading finds members by key, so the order of these lines matters only for written JSON,
    // which keeps it.
    template <class V> void Fields(V&& v) {
        v("rate", rate);
        v("name", name);
        v("index", index);
    }
};

// The interstitial frequency settings; entry 0 of `rates` is for pause, entry 1 for finish.
struct SpotOnlineData {
    std::int32_t interval = 15;
    std::int32_t pause = 4;
    std::int32_t rate = 5;
    std::int32_t result = 2;
    std::int32_t resume = 30;
    // Empty when the reply leaves it out, so check the size before taking entry 0 or 1. A list
    // that is sent replaces the whole vector.
    std::vector<SpotOnlineDetail> rates;
    template <class V> void Fields(V&& v) {
        v("interval", interval);
        v("pause", pause);
        v("rate", rate);
        v("result", result);
        v("resume", resume);
        v("rates", rates);
    }
};

struct ClassAscribeto {
    std::int32_t ckcount = 0;
    std::int32_t isopen = 0;
    std::int32_t lvcount = 0;
    std::int32_t adcount = 0;
    // GravityEngine::IsOpen compares this with 1. An ascribeto without the member therefore
    // switches the hook off, while a configuration without any ascribeto leaves the choice to the
    // hook's own flag.
    std::int32_t isOpenGravity = 0;
    std::int32_t isOpenTenjin = 0;
    template <class V> void Fields(V&& v) {
        v("ckcount", ckcount);
        v("isopen", isopen);
        v("lvcount", lvcount);
        v("adcount", adcount);
        v("isOpenGravity", isOpenGravity);
        v("isOpenTenjin", isOpenTenjin);
    }
};

struct ABTestData {
    std::string ValidataTime;
    // The sender chooses the keys: {"a":1,"b":"2"} reads as a = 1 and b = 2. Unlike a record
    // member, a null value here is not skipped but fails the whole reply.
    std::map<std::string, std::int32_t> TestValue;
    template <class V> void Fields(V&& v) {
        v("ValidataTime", ValidataTime);
        v("TestValue", TestValue);
    }
};

struct ADConfig {
    // A list that is missing or null stays empty. A single text in place of a list, or a null
    // inside one, is a RecordError.
    std::vector<std::string> bid, spoid, awardid, nativeid, nativeBannerid, nativeplay, nativeall, spsid, template_, boxBanner,
        boxPort, boxDrawer;
    std::string wxVideoId;
    template <class V> void Fields(V&& v) {
        v("bid", bid);
        v("spoid", spoid);
        v("awardid", awardid);
        v("nativeid", nativeid);
        v("nativeBannerid", nativeBannerid);
        v("nativeplay", nativeplay);
        v("nativeall", nativeall);
        v("spsid", spsid);
        // The field carries an underscore because template is a C++ keyword; the JSON key has
        // none.
        v("template", template_);
        v("boxBanner", boxBanner);
        v("boxPort", boxPort);
        v("boxDrawer", boxDrawer);
        v("wxVideoId", wxVideoId);
    }
};

// The online game configuration. Members nothing reads are carried so that the reply parses.
struct GameConfig {
    std::string serverVersoin;
    std::string isOpenVideo;
    // Being optional, it tells a reply without the member from one with an empty text. A JSON
    // number 100 also arrives as "100", since the text reader takes numbers.
    std::optional<std::string> trackNum;  // "100": level tracking on
    std::string isbn;
    std::string spots;
    // Also reads from the numbers 0 and 1; another number fails the whole configuration.
    bool ad_track_log = false;
    std::int32_t isprotocol = 0;  // 1: no privacy consent needed
    bool isVerified = false;
    // These three stay empty when the reply lacks them, which differs from a present but empty
    // object: that one gives a record full of defaults, for instance interval 15.
    std::optional<SpotOnlineData> ad_interval;
    std::optional<ClassAscribeto> ascribeto;
    std::optional<ABTestData> controlAB;
    std::string isGameData;
    std::int32_t onFileIntervalTime = 0;
    std::string spot_Interval;
    std::int32_t AgeAppropriate = 0;
    std::int32_t isAgeApp = 0;
    // A whole number, so a JSON true here is refused rather than read as 1.
    std::int32_t tiravo_reportFlag = 0;
    template <class V> void Fields(V&& v) {
        v("serverVersoin", serverVersoin);
        v("isOpenVideo", isOpenVideo);
        v("trackNum", trackNum);
        v("isbn", isbn);
        v("spots", spots);
        v("ad_track_log", ad_track_log);
        v("isprotocol", isprotocol);
        v("isVerified", isVerified);
        v("ad_interval", ad_interval);
        v("ascribeto", ascribeto);
        v("controlAB", controlAB);
        v("isGameData", isGameData);
        v("onFileIntervalTime", onFileIntervalTime);
        v("spot_Interval", spot_Interval);
        v("AgeAppropriate", AgeAppropriate);
        v("isAgeApp", isAgeApp);
        v("tiravo_reportFlag", tiravo_reportFlag);
    }
};

struct LoginData {
    std::int32_t archivesVersion = 0;
    // Either part may be absent even in a successful reply, so test it before use.
    std::optional<GameConfig> gameConfig;
    std::optional<ADConfig> adConfig;
    template <class V> void Fields(V&& v) {
        v("archivesVersion", archivesVersion);
        v("gameConfig", gameConfig);
        v("adConfig", adConfig);
    }
};

struct LoginRepon {
    std::int32_t code = 0;
    std::string msg;
    // Reaching the configuration takes two tests, first data and then its gameConfig. A failed
    // reply may carry a null data, which leaves this empty without an error.
    std::optional<LoginData> data;
    template <class V> void Fields(V&& v) {
        v("code", code);
        v("msg", msg);
        v("data", data);
    }
};

// The text resource "BuildParameter" that a build may ship.
struct BuildParameter {
    bool isAAB = false;
    bool release = false;
    // This and abroad are numbers: JSON true fails the record here, while isAAB and release above
    // take true, false, 0 and 1.
    std::int32_t isLog = 0;
    std::int32_t abroad = 0;
    std::int32_t buildNumber = 0;
    std::string versionName;
    // Text, yet a bare number in the resource is accepted: 12 becomes "12".
    std::string versionCode;
    template <class V> void Fields(V&& v) {
        v("isAAB", isAAB);
        v("release", release);
        v("isLog", isLog);
        v("abroad", abroad);
        v("buildNumber", buildNumber);
        v("versionName", versionName);
        v("versionCode", versionCode);
    }
};

struct AuthenticationCheckData {
    // Missing statuses read as 0, the same as a sent 0; only the presence of data in the enclosing
    // reply shows that a result came.
    std::int32_t authenticationStatus = 0;
    std::int32_t isAdult = 0;
    std::string pi;
    template <class V> void Fields(V&& v) {
        v("authenticationStatus", authenticationStatus);
        v("isAdult", isAdult);
        v("pi", pi);
    }
};

struct AuthenticationCheckRespon {
    std::string msg;
    std::int32_t code = 0;
    std::optional<AuthenticationCheckData> data;
    template <class V> void Fields(V&& v) {
        v("msg", msg);
        v("code", code);
        v("data", data);
    }
};

// Records of other platforms' services.

struct ShareData {
    // An id above 2147483647 does not fit and fails the whole reply, not just its own entry.
    std::int32_t id = 0;
    std::string umid, text, imageUrl, location, shareName, combineShareId;
    template <class V> void Fields(V&& v) {
        v("id", id);
        v("umid", umid);
        v("text", text);
        v("imageUrl", imageUrl);
        v("location", location);
        v("shareName", shareName);
        v("combineShareId", combineShareId);
    }
};

struct ShareRepon {
    std::int32_t code = 0;
    std::string msg;
    // A plain list, not an optional: a missing data and an empty list look the same. An object in
    // its place is a RecordError.
    std::vector<ShareData> data;
    template <class V> void Fields(V&& v) {
        v("code", code);
        v("msg", msg);
        v("data", data);
    }
};

struct InviteDataList {
    std::int32_t id = 0;
    // Each of these must arrive as a text, number or boolean; a nested object or list is refused.
    std::string umid, channel, platform, openid, nickName, avatar, type, action, location;
    template <class V> void Fields(V&& v) {
        v("id", id);
        v("umid", umid);
        v("channel", channel);
        v("platform", platform);
        v("openid", openid);
        v("nickName", nickName);
        v("avatar", avatar);
        v("type", type);
        v("action", action);
        v("location", location);
    }
};

struct InviteDataListRespon {
    std::int32_t code = 0;
    std::string msg;
    // One entry that does not fit discards the whole list, because the error leaves ParseRecord
    // before a record is returned.
    std::vector<InviteDataList> data;
    template <class V> void Fields(V&& v) {
        v("code", code);
        v("msg", msg);
        v("data", data);
    }
};

struct UserInfo {
    // RankManager copies these into a ranking entry and into the body of a score report, where the
    // server's keys are userName and avatar instead.
    std::string nickName, avatarUrl;
    template <class V> void Fields(V&& v) {
        v("nickName", nickName);
        v("avatarUrl", avatarUrl);
    }
};

struct Code2SessionData {
    std::string openid, session_key, unionid;
    // Separate from the code of the enclosing reply. A missing errcode reads as 0, so it cannot be
    // told from a sent 0.
    std::int32_t errcode = 0;
    std::string errmsg, token;
    template <class V> void Fields(V&& v) {
        v("openid", openid);
        v("session_key", session_key);
        v("unionid", unionid);
        v("errcode", errcode);
        v("errmsg", errmsg);
        v("token", token);
    }
};

struct Code2SessionRespon {
    std::int32_t code = 0;
    std::string msg;
    // Empty when the reply has no data or a null one; test it before reading the session members.
    std::optional<Code2SessionData> data;
    template <class V> void Fields(V&& v) {
        v("code", code);
        v("msg", msg);
        v("data", data);
    }
};

struct GetOpenIDData {
    std::string openId;
    template <class V> void Fields(V&& v) { v("openId", openId); }
};

struct GetOpenIDRespon {
    // Comes first here, unlike in the other replies; that changes only the member order of written
    // JSON.
    std::optional<GetOpenIDData> data;
    std::int32_t code = 0;
    std::string msg;
    template <class V> void Fields(V&& v) {
        v("data", data);
        v("code", code);
        v("msg", msg);
    }
};

struct WxCloudRsult {
    std::int32_t code = 0;
    // Here data is a text, so structured content must come as JSON inside a string; a bare object
    // or list fails the record.
    std::string data, errMsg, message;
    template <class V> void Fields(V&& v) {
        v("code", code);
        v("data", data);
        v("errMsg", errMsg);
        v("message", message);
    }
};

}  // namespace TiravoSDK::DataStruct
