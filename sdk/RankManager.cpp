/*
 * Fetches a ranking, places the player's own score in it, and reports new scores. GetRank keeps
 * the first good ranking in _cacheData and answers later calls from there, with RetSortData
 * putting the current score in each time. The SetRank variants build a JSON body around the
 * encoded score and end in Send, which turns the reply into one call of suc or fail. Scores travel
 * as text, and a bad one raises RecordError, which GetRank treats as a failed request.
 */
#include "sdk/RankManager.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/Engine.h"
#include "engine/http/HttpClient.h"
#include "foundation/framework/AlertManager.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/Utility.h"
#include "sdk/DataStruct.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQSDKBase.h"
#include "sdk/TQSDKManager.h"

namespace TiravoSDK {

using TiravoFramework::HttpManager;
using TiravoFramework::Utility;

namespace {

TQSDKBase* Sdk() { return TQSDKManager::Instance().GetSDK(); }

// The loading panel covers the screen while the ranking is asked for; it hides itself after 5 s.
constexpr float kLoadingSeconds = 5;
void HideLoading() { TiravoFramework::AlertManager::Instance().HideLoading(); }

// Without a platform layer the header is empty, and the request still goes out.
HttpManager::Dictionary Header() { return Sdk() ? Sdk()->GetHttpHeader() : HttpManager::Dictionary{}; }

// The whole text must be one integer: "", "1.5" and "12 " all throw, so a broken score never sorts
// as 0.
std::int64_t Score(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) throw RecordError("the score \"" + text + "\" is not an integer");
    return value;
}

// The platform's user name and picture, when the platform answers at once (Android never does).
void TakeUserInfo(RankManager::RankInfos& user) {
    if (!Sdk()) return;
    std::optional<DataStruct::UserInfo> answer;
    Sdk()->GetUserInfo([&answer](const DataStruct::UserInfo& info) { answer = info; }, {});
    // Without an answer, the name and picture that came with the ranking stay.
    if (!answer) return;
    user.userName = answer->nickName;
    user.avatar = answer->avatarUrl;
}

}  // namespace

RankManager& RankManager::GetInstance() { return engine::Engine::Current().RunLocal<RankManager>(); }

// Changes rankData in place and returns the same object. With scores 50, 30, 10 and an unlisted
// player at 40, the list becomes 50, 40, 30, 10 with ranks 1 to 4, and is then cut back to three,
// dropping the 10. An unlisted player at 5 would be dropped instead.
RankManager::RankData& RankManager::RetSortData(std::int32_t selfValue, RankData& rankData) {
    // Every score must read before anything changes, so a bad ranking is left as it came.
    for (const RankInfos& entry : rankData.rankList) Score(entry.value);
    RankInfos& user = rankData.userInfo;
    user.value = std::to_string(selfValue);
    TakeUserInfo(user);
    std::vector<RankInfos> list = rankData.rankList;
    // The length before any insertion, so the list never grows; an empty ranking stays empty.
    const std::size_t n = list.size();
    auto self = std::find_if(list.begin(), list.end(), [&](const RankInfos& e) { return e.openId == user.openId; });
    if (self != list.end()) {
        self->value = user.value;
    } else {
        RankInfos added = user;
        // A placeholder; the renumbering after the sort sets the real rank.
        added.rank = 0;
        list.push_back(std::move(added));
    }
    // Score cannot throw inside the comparison, since every entry was read above and the player's
    // value comes from to_string. Equal scores keep their order, so a newly added player lands
    // behind those with the same score.
    std::stable_sort(list.begin(), list.end(),
                     [](const RankInfos& a, const RankInfos& b) { return Score(a.value) > Score(b.value); });
    for (std::size_t i = 0; i < list.size(); ++i) list[i].rank = static_cast<std::int32_t>(i + 1);
    if (list.size() > n) list.resize(n);
    rankData.rankList = std::move(list);
    return rankData;
}

void RankManager::GetRank(std::int32_t paramId, std::int32_t selfValue, RankCallback suc, FailCallback fail) {
    // From the cache, suc runs before GetRank returns, with no loading panel; after a request it
    // runs later, from the reply. Callers must cope with both.
    if (_cacheData) {
        if (suc) suc(RetSortData(selfValue, *_cacheData));
        return;
    }
    const std::string openId = Sdk() ? Sdk()->GetOpenId() : std::string{};
    // The id is encoded so that a character such as & in it cannot split the query.
    const std::string path =
        std::string(kGetPath) + "?openId=" + engine::UrlEncode(openId) + "&paramId=" + std::to_string(paramId);
    TiravoFramework::AlertManager::Instance().ShowLoading(kLoadingSeconds);
    HttpManager::Instance().Get1(
        path,
        [this, selfValue, suc, fail](const std::string& reply) {
            std::optional<RankData> sorted;
            try {
                const auto response = ParseRecord<ResponseData>(reply);
                if (response && response->code == DataStruct::kSuccessCode && response->data) {
                    sorted = response->data;
                    // Sorting a local copy means a bad score throws before _cacheData is touched,
                    // and the next call asks the server again.
                    RetSortData(selfValue, *sorted);
                }
            } catch (const RecordError& e) {
                Utility::Debug::LogSDK(std::string("RankManager.GetRank.error ") + e.what());
                sorted.reset();
            }
            if (!sorted) {
                // Covers a code other than 200, missing data and an unreadable reply alike; fail
                // gets the raw reply text.
                if (fail) fail(reply);
            } else {
                // Stored before suc runs, so a GetRank call made inside suc is already answered
                // from the cache.
                _cacheData = *sorted;
                if (suc) suc(*sorted);
            }
            HideLoading();
        },
        [fail](const std::string& reply) {
            if (fail) fail(reply);
            HideLoading();
        },
        Header(), 1, 0);
}

void RankManager::SetRank(const std::string& key, std::int64_t value, Action suc, FailCallback fail) {
    // The empty extendField keeps that member out of the body.
    SetRank(key, value, "", std::move(suc), std::move(fail));
}

namespace {
// Key "level" with value 12 gives the compact text {"level":12}, which is then encoded. JsonText
// replaces broken UTF-8 in the key, where a plain dump would throw.
std::string Contents(const std::string& key, std::int64_t value) {
    return Utility::Ecryption::Base64Encrypt(JsonText(json_record::Json{{key, value}}));
}
}  // namespace

void RankManager::SetRank(const std::string& key, std::int64_t value, const std::string& extendField, Action suc,
                          FailCallback fail) {
    json_record::Json body{{"rankContents", Contents(key, value)}};
    if (!extendField.empty()) body["extendField"] = extendField;
    Send(body, std::move(suc), std::move(fail));
}

void RankManager::SetRankWithUserInfo(const std::string& key, std::int64_t value, Action suc, FailCallback fail) {
    if (!Sdk()) {
        if (fail) fail("no platform layer");
        return;
    }
    Sdk()->GetUserInfo(
        [this, key, value, suc, fail](const DataStruct::UserInfo& info) {
            // Read from storage only while memory holds no city. If none was ever set, the body
            // carries an empty city and the next call looks again.
            if (_city.empty()) _city = StoragerManager::Instance().GetString("rank_city", "", true);
            json_record::Json body{{"rankContents", Contents(key, value)},
                                   {"userName", info.nickName},
                                   {"avatar", info.avatarUrl},
                                   {"city", _city}};
            Send(body, suc, fail);
        },
        [fail](const std::string& text) {
            if (fail) fail(text);
        });
}

void RankManager::SetCity(const std::string& city) {
    // Updates memory as well as storage, because a city already in memory is never read again. The
    // key must match the one SetRankWithUserInfo reads.
    _city = city;
    StoragerManager::Instance().SetString("rank_city", city, true);
}

void RankManager::SetProvince(const std::string& province) {
    _province = province;
    StoragerManager::Instance().SetString("rank_province", province, true);
}

void RankManager::Send(const json_record::Json& body, Action suc, FailCallback fail) {
    HttpManager::Instance().Post3(
        kSavePath, JsonText(body),
        [suc, fail](const std::string& reply) {
            std::optional<SaveRankArchiveRespon> response;
            try {
                response = ParseRecord<SaveRankArchiveRespon>(reply);
            } catch (const RecordError& e) {
                Utility::Debug::LogSDK(std::string("RankManager.SetRank.error ") + e.what());
            }
            // An unreadable reply or a JSON null gives code 0, so it is reported as a failure with
            // "code:0".
            const std::int32_t code = response ? response->code : 0;
            // A success without a suc callback ends here quietly; the else belongs to this test,
            // so fail is not called.
            if (code == DataStruct::kSuccessCode) {
                if (suc) suc();
            } else if (fail) {
                // Here fail gets a made-up message with the code, while a failed request below
                // passes on the text it received; callers should not parse it.
                fail("saveRankArchive fail code:" + std::to_string(code));
            }
        },
        [fail](const std::string& reply) {
            if (fail) fail(reply);
        },
        Header(), 1, 0);
}

}  // namespace TiravoSDK
