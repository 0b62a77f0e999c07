#pragma once
// Client of the maker's ranking service. GetRank answers with the server's list re-sorted with the
// player's own score put in; the first ranking that sorts is cached until ClearCache, and later
// calls are answered from the cache without a request. A reply that does not read or sort is never
// cached, so the next call asks the server again.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/DataAnalytics.h"
#include "sdk/JsonRecord.h"

namespace TiravoSDK {

class RankManager {
public:
    struct RankInfos {
        std::string value;  // an integer score as text
        std::string openId, userName, avatar, extendField;
        std::int32_t rank = 0;
        template <class V> void Fields(V&& v) {
            v("value", value);
            v("openId", openId);
            v("userName", userName);
            v("avatar", avatar);
            v("extendField", extendField);
            v("rank", rank);
        }
    };
    struct RankData {
        RankInfos userInfo;
        std::vector<RankInfos> rankList;
        template <class V> void Fields(V&& v) {
            v("userInfo", userInfo);
            v("rankList", rankList);
        }
    };
    struct ResponseData {
        std::string msg;
        std::int32_t code = 0;
        std::optional<RankData> data;
        template <class V> void Fields(V&& v) {
            v("msg", msg);
            v("code", code);
            v("data", data);
        }
    };
    // The save reply is the plain {msg, code} of the analytics replies.
    using SaveRankArchiveRespon = DataAnalytics::UpLoadingBackResultInfo;

    using RankCallback = std::function<void(const RankData&)>;
    using FailCallback = std::function<void(const std::string&)>;
    using Action = std::function<void()>;

    static constexpr const char* kGetPath = "mini/archives/getRankArchive";
    static constexpr const char* kSavePath = "mini/archives/saveRankArchive";

    // The run's client, made on first use.
    static RankManager& GetInstance();

    void GetRank(std::int32_t paramId, std::int32_t selfValue, RankCallback suc, FailCallback fail);
    void ClearCache() { _cacheData.reset(); }
    bool HasCache() const { return _cacheData.has_value(); }

    void SetRank(const std::string& key, std::int64_t value, Action suc, FailCallback fail);
    void SetRank(const std::string& key, std::int64_t value, const std::string& extendField, Action suc, FailCallback fail);
    void SetRankWithUserInfo(const std::string& key, std::int64_t value, Action suc, FailCallback fail);
    void SetCity(const std::string& city);
    void SetProvince(const std::string& province);

    // Puts the player's score into the ranking itself: the player's entry takes the score (or one is
    // appended with rank 0), entries are ordered by score, highest first, equal scores keeping their
    // order, numbered from 1 and cut to the received length. Throws RecordError for a score that is
    // not an integer.
    static RankData& RetSortData(std::int32_t selfValue, RankData& rankData);

private:
    void Send(const json_record::Json& body, Action suc, FailCallback fail);

    std::string _city;
    std::string _province;
    std::optional<RankData> _cacheData;
};

}  // namespace TiravoSDK
