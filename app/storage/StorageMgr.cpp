/*
 * Mirrors the game's stored settings to a server archive. Each Set call writes the device first
 * and then pools the value; the pool goes up as one batch when it is full, on a timer, on pause,
 * on quit or through Flash. _index finds a key in the pool, _newest holds the latest write number
 * of each unconfirmed key, and a pending mark in the settings carries that state into the next
 * run. At start-up GetOnlineData compares versions and may let Cover write the archive over the
 * device. Init must run first, or the timer, pause and quit never send.
 */
#include "app/storage/StorageMgr.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <unordered_set>
#include <variant>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "foundation/framework/FrameworkEvent.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/Utility.h"
#include "foundation/vemo/SecurePrefsStorage.h"
#include "sdk/JsonRecord.h"
#include "sdk/SDKConfig.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"
#include "sdk/TQSDKManager.h"
#include "sdk/TimeText.h"

namespace Sticker {

using TiravoFramework::FrameworkEvent;
using TiravoFramework::HttpManager;
using TiravoFramework::Utility;
using TiravoSDK::TQ;

namespace {

engine::Prefs& Settings() { return engine::Prefs::Current(); }

// The shortest text that reads back as the same float, as a JSON number.
StorageMgr::Json FloatJson(float value) {
    // A plain widening to double would show the float's rounding: 0.1f would be written as
    // 0.10000000149011612. Going through the shortest text gives 0.1, which narrows back to the
    // same float. NaN and infinity have no such number and are passed on unchanged.
    if (!std::isfinite(value)) return value;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double exact = 0;
    std::from_chars(text, end, exact);
    return exact;
}

// Why an entry of a downloaded archive cannot be taken, or "" when it can.
std::string CheckEntry(const StorageMgr::Json& entry, const std::string& prefix) {
    if (!entry.is_object()) return "the entry is not an object";
    const auto t = entry.find("t");
    const auto k = entry.find("k");
    const auto v = entry.find("v");
    if (t == entry.end() || !t->is_number_integer()) return "no type code";
    if (k == entry.end() || !k->is_string()) return "no key";
    const std::string& key = k->get_ref<const std::string&>();
    // The key must begin with the game's prefix and have something after it, so an archive cannot
    // write settings outside that prefix. An empty prefix would match every key, so it refuses all
    // of them.
    if (prefix.empty() || key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0)
        return "the key is not one of the game's";
    if (key.ends_with(Vemo::SecurePrefsStorage::CorruptSuffix)) return "the key is a kept unreadable save";
    if (v == entry.end() || v->is_null()) return "no value";
    switch (t->get<std::int64_t>()) {
        case 0:
            return v->is_string() ? "" : "the value is not a text";
        case 1: {
            if (!v->is_number_integer()) return "the value is not an int";
            // The JSON library keeps parsed non-negative integers as unsigned, so each sign has
            // its own test. Reading 18446744073709551615 as a signed 64-bit number would give -1,
            // which would seem to fit.
            const bool fits = v->is_number_unsigned()
                                  ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                                  : v->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                        v->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            return fits ? "" : "the value does not fit an int";
        }
        case 2: {
            if (!v->is_number()) return "the value is not a number";
            const double d = v->get<double>();
            // Tested as a double, before Cover narrows it: 1e300 is finite here but has no float
            // value.
            return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max() ? "" : "the value does not fit a float";
        }
        default:
            return "unknown type code " + t->dump();
    }
}

}  // namespace

StorageMgr& StorageMgr::Instance() { return engine::Engine::Current().RunLocal<StorageMgr>(); }

StorageMgr::StorageMgr() {
    // The hubs are made before the store, so they are still there when it goes.
    FrameworkEvent::MonoUpdate();
    TiravoSDK::StoragerManager::Instance().SetArchivePool(this);
    TQ::API().SetArchives(this);
}

StorageMgr::~StorageMgr() {
    *_alive = false;
    // Both SDK objects hold a pointer to this store, so it is withdrawn before the store goes.
    TiravoSDK::StoragerManager::Instance().SetArchivePool(nullptr);
    TiravoSDK::TQSDKManager::Instance().SetArchives(nullptr);
    if (_hooked) {
        FrameworkEvent::MonoUpdate().RemoveAll(this);
        FrameworkEvent::MonoApplicationPause().RemoveAll(this);
        FrameworkEvent::MonoApplicationQuit().RemoveAll(this);
    }
}

void StorageMgr::Init() {
    // A second call must not subscribe again, or every frame would advance the timer twice.
    if (_hooked) return;
    _hooked = true;
    FrameworkEvent::MonoUpdate().Add([this] { OnFrame(); }, this);
    FrameworkEvent::MonoApplicationQuit().Add([this] { OnAppQuit(); }, this);
    FrameworkEvent::MonoApplicationPause().Add([this](bool pause) { OnAppPause(pause); }, this);
}

// ---- the pool

void StorageMgr::SetString(const std::string& key, const std::string& val) {
    // The device value is set whatever the pool then does with it, so a held key or a failed
    // upload does not undo a local save.
    Settings().SetString(key, val);
    AddToPool(key, val, KeyType::String);
}

void StorageMgr::SetInt(const std::string& key, std::int32_t val) {
    Settings().SetInt(key, val);
    AddToPool(key, val, KeyType::Int);
}

void StorageMgr::SetFloat(const std::string& key, float val) {
    Settings().SetFloat(key, val);
    AddToPool(key, FloatJson(val), KeyType::Float);
}

// The pointer leads into the pool's vector, so it is good only until the next write, send or
// download changes the pool.
const StorageMgr::Category* StorageMgr::Pooled(const std::string& key) const {
    const auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_categorys[it->second];
}

void StorageMgr::AddToPool(const std::string& key, Json value, KeyType keyType) {
    if (Settings().HasKey(kHeldPrefix + key)) return;  // on the device only, until the hold ends
    // Numbers every write in order. The pooled entry and _newest get the same number, and
    // UploadEnded compares the two to tell whether the value it sent has been overtaken.
    const std::uint64_t write = ++_writes;
    _newest[key] = write;
    // A key already pooled is overwritten in its place. That keeps one entry for each key, which
    // BatchText relies on, and makes the MaxPool limit count distinct keys and not writes.
    if (const auto it = _index.find(key); it != _index.end()) {
        // The last write gives type and value: an entry whose value is not of its type code
        // would be skipped when the archive comes back down.
        Category& entry = _categorys[it->second];
        entry.t = static_cast<std::int32_t>(keyType);
        entry.v = std::move(value);
        entry.write = write;
    } else {
        _index.emplace(key, _categorys.size());
        _categorys.push_back({static_cast<std::int32_t>(keyType), key, std::move(value), write});
    }
    // Marked in the same settings write as the value, so no save can keep one without the other.
    const std::string mark = kPendingPrefix + key;
    // Only the presence of the mark matters, so it is written once and stays until the value is
    // confirmed, replaced by the archive's or held back.
    if (!Settings().HasKey(mark)) Settings().SetInt(mark, 1);
    Utility::Debug::Log("+++++++StorageMgr.AddToPool.count = " + std::to_string(_categorys.size()));
    if (_categorys.size() >= static_cast<std::size_t>(MaxPool)) Send();
}

// _index stores positions, and erasing an entry shifts those behind it. This must follow each
// removal from the pool, or lookups would land on the wrong entry.
void StorageMgr::Reindex() {
    _index.clear();
    for (std::size_t i = 0; i < _categorys.size(); ++i) _index.emplace(_categorys[i].k, i);
}

void StorageMgr::RestorePending() {
    // Marks left by earlier runs are read once in a run; writes of this run are tracked in _newest
    // from then on. The mark holds no value, so what goes back into the pool is whatever the
    // device stores now.
    if (_restored) return;
    _restored = true;
    const std::size_t prefix = std::char_traits<char>::length(kPendingPrefix);
    for (const std::string& mark : Settings().KeysWithPrefix(kPendingPrefix)) {
        std::string key = mark.substr(prefix);
        // Written in this run (so newer), or held off the archive.
        if (_newest.contains(key) || Settings().HasKey(kHeldPrefix + key)) continue;
        if (!PoolDeviceValue(key)) {
            engine::Log::Warning("StorageMgr.RestorePending: \"" + key + "\" is no longer on the device; its mark is dropped");
            Settings().DeleteKey(mark);
        }
    }
}

// Rebuilds a pool entry from the settings, taking the type code from the type stored there. Both
// callers first check that _newest lacks the key, which also means it is not pooled. Returns false
// when the device has no such value.
bool StorageMgr::PoolDeviceValue(const std::string& key) {
    const engine::Prefs::Value* value = Settings().Find(key);
    if (!value) return false;
    Category entry;
    entry.k = key;
    entry.write = ++_writes;
    if (const auto* i = std::get_if<std::int32_t>(value)) {
        entry.t = static_cast<std::int32_t>(KeyType::Int);
        entry.v = *i;
    } else if (const auto* f = std::get_if<float>(value)) {
        entry.t = static_cast<std::int32_t>(KeyType::Float);
        entry.v = FloatJson(*f);
    } else {
        entry.t = static_cast<std::int32_t>(KeyType::String);
        entry.v = std::get<std::string>(*value);
    }
    _newest[key] = entry.write;
    Settings().SetInt(kPendingPrefix + key, 1);
    PutBack(std::move(entry));
    return true;
}

// ---- blobs found unreadable

std::vector<std::string> StorageMgr::HeldKeys() const {
    const std::size_t prefix = std::char_traits<char>::length(kHeldPrefix);
    std::vector<std::string> keys;
    for (const std::string& hold : Settings().KeysWithPrefix(kHeldPrefix)) keys.push_back(hold.substr(prefix));
    return keys;
}

bool StorageMgr::WaitsForCloudCopy() const { return !HeldKeys().empty(); }

// Moves a key through its hold. No hold becomes 1 when the device's blob is unreadable; Cover
// makes it 2 when it writes the archive's copy to the device; the next load reads that copy and,
// readable or not, ends the hold here.
void StorageMgr::BlobLoaded(const std::string& key, bool corrupt) {
    const std::string hold = kHeldPrefix + key;
    const std::int32_t state = Settings().GetInt(hold, 0);
    if (state == 2) {
        // Unreadable too: the emptied store goes up with the next save.
        Release(key, corrupt ? "its cloud copy is unreadable too" : "its cloud copy was read back", false);
        return;
    }
    // At state 1 the hold stands whatever this load found, until GetOnlineData or Cover settles
    // it.
    if (!corrupt || state == 1) return;
    // The emptied store must not go up over the archive's copy before that has been offered back.
    Settings().SetInt(hold, 1);
    // The pooled value, its write number and its mark all have to go. A leftover entry would be
    // sent by Send, a leftover mark would bring the value back in the next run, and a leftover
    // number would let a failed upload put it back.
    if (_index.contains(key)) {
        std::erase_if(_categorys, [&](const Category& entry) { return entry.k == key; });
        Reindex();
    }
    _newest.erase(key);
    Settings().DeleteKey(kPendingPrefix + key);
    engine::Log::Warning("StorageMgr: \"" + key + "\" was unreadable on the device; it stays off the cloud archive until the archive's copy has been offered back");
}

void StorageMgr::Release(const std::string& key, const std::string& why, bool sendDeviceValue) {
    Settings().DeleteKey(kHeldPrefix + key);
    engine::Log::Info("StorageMgr: \"" + key + "\" is no longer held: " + why);
    // Writes made during the hold reached only the device, so its present value is pooled to catch
    // up.
    if (sendDeviceValue && !_newest.contains(key)) PoolDeviceValue(key);
}

// Appends without a search, so the key must not be pooled already: emplace would keep the old
// position and the next batch would hold the key twice.
void StorageMgr::PutBack(Category entry) {
    _index.emplace(entry.k, _categorys.size());
    _categorys.push_back(std::move(entry));
}

// ---- sending

void StorageMgr::Flash() { Send(); }

void StorageMgr::OnFrame() {
    _curTimer += engine::Time::deltaTime();
    if (_curTimer >= static_cast<float>(MaxTime)) {
        Send();
        _curTimer = 0;
    }
#ifndef NDEBUG
    // In debug builds the W key applies the bundled test archive.
    if (engine::Input::GetKeyDown(engine::KeyCode::W)) ApplyTestArchive();
#endif
}

void StorageMgr::OnAppPause(bool pause) {
    // A paused mobile app can be ended by the system without a quit event, so the pool goes out
    // now.
    if (pause) Send();
}

void StorageMgr::OnAppQuit() {
    // Set before Send, which then starts its upload even while another is under way; there may be
    // no later frame to send the rest.
    _quitting = true;
    Send();
}

void StorageMgr::Send() {
    _curTimer = 0;
    // Values from an earlier run join the pool as soon as an upload is possible, so they share the
    // batch with this run's writes.
    if (TQ::SDK()) RestorePending();
    if (_categorys.empty()) return;
    // Without the platform layer there is no header to send with; the values wait in the pool.
    if (!TQ::SDK()) return;
    // One upload at a time while the game runs: each carries the current data version and raises
    // it on success, so two together would carry the same number. The flag makes UploadEnded send
    // what gathers meanwhile.
    if (_uploads > 0 && !_quitting) {
        _sendAgain = true;
        return;
    }
    std::vector<Category> batch;
    // The swap leaves an empty pool for new writes. _index goes with the old positions, but
    // _newest stays, because UploadEnded needs it to judge the batch.
    batch.swap(_categorys);
    _index.clear();
    UpLoading(std::move(batch));
}

std::string StorageMgr::CategoryText(const Category& entry) {
    return TiravoSDK::JsonText(Json{{"t", entry.t}, {"k", entry.k}, {"v", entry.v}});
}

// Each value is JSON text inside JSON: the key gold with the int 5 becomes a member "gold" whose
// value is a string, and that string holds an object with t, k and v. Cover undoes the two layers
// in turn.
std::string StorageMgr::BatchText(const std::vector<Category>& entries) {
    // Written member by member: the pool holds each key once, and a JSON object built by inserting
    // would look every key up again (quadratic in the pool).
    std::string text = "{";
    for (const Category& entry : entries) {
        if (text.size() > 1) text += ',';
        text += TiravoSDK::JsonText(Json(entry.k));
        text += ':';
        text += TiravoSDK::JsonText(Json(CategoryText(entry)));
    }
    text += '}';
    return text;
}

void StorageMgr::UpLoading(std::vector<Category> batch) {
    TiravoSDK::TQSDKBase* sdk = TQ::SDK();
    // The stored number is the one the next upload carries, starting at 1. Sending version 4 with
    // success stores 5; a failure leaves 4 to be used again.
    const std::int32_t ver = Settings().GetInt(kDataVersion, 1);

    const std::string jsonStr = BatchText(batch);

    if (const auto& login = sdk->GetLoginData())
        Utility::Debug::Log("LocalVersion:" + std::to_string(ver) + " OnlineVersion:" + std::to_string(login->archivesVersion));
    Utility::Debug::Log("++++UpLoading.jsonStr = " + jsonStr);

    HttpManager::Dictionary body{{"archivesVersion", std::to_string(ver)},
                                 {"gameVersion", std::to_string(sdk->GetGameVersion())},
                                 {"archivesContent", Utility::Ecryption::Base64Encrypt(jsonStr)}};
    ++_uploads;
    // Both handlers share one unchanging batch, kept until the reply so that a failure can return
    // its values to the pool.
    auto shared = std::make_shared<const std::vector<Category>>(std::move(batch));
    // The reply may come after this store is destroyed. The weak pointer has then expired and the
    // handlers leave before touching any member; the marks on the device let the next run send the
    // values again.
    std::weak_ptr<bool> alive = _alive;
    HttpManager::Instance().Post1(
        kSavePath, std::move(body),
        [this, alive, shared, ver](const std::string& reply) {
            if (alive.expired()) return;
            Utility::Debug::Log("-------------BackupData" + reply);
            bool saved = false;
            try {
                // An empty or malformed reply throws and leaves saved false. The values then go
                // back into the pool, so at worst one that did arrive is sent twice.
                const std::optional<SaveArchivesResponse> d = TiravoSDK::ParseRecord<SaveArchivesResponse>(reply);
                if (!d) throw TiravoSDK::RecordError("the reply is empty");
                saved = d->code == TiravoSDK::DataStruct::kSuccessCode;
                if (!saved) Utility::Debug::Log("BackupData.d.code = " + std::to_string(d->code));
            } catch (const std::exception& e) {
                Utility::Debug::Log(std::string("BackupData.") + e.what());
            }
            if (saved) {
                Settings().SetInt(kDataVersion, ver + 1);
                TiravoSDK::StoragerManager::Instance().SetString(
                    kLastArchivesTime, TiravoSDK::TimeText::DateTime(TiravoSDK::TQSDKManager::Instance().Now()), true);
            }
            UploadEnded(*shared, saved);
        },
        [this, alive, shared](const std::string&) {
            if (alive.expired()) return;
            Utility::Debug::Log("BackupData.fail: the request failed; its values go back into the pool");
            UploadEnded(*shared, false);
        },
        sdk->GetHttpHeader(), 1);
}

// Settles each value of a finished upload by its write number. If a key went up as write 7 and was
// written again as 9 during the request, _newest holds 9, so the reply neither clears its mark nor
// puts the older value back.
void StorageMgr::UploadEnded(const std::vector<Category>& batch, bool saved) {
    for (const Category& entry : batch) {
        const auto newest = _newest.find(entry.k);
        // A newer write is pooled or going up, or the key was settled meanwhile: it decides.
        if (newest == _newest.end() || newest->second != entry.write) continue;
        if (saved) {
            _newest.erase(newest);
            Settings().DeleteKey(kPendingPrefix + entry.k);
        } else {
            // The pending mark is still set, so the value also outlasts the end of this run.
            PutBack(entry);
        }
    }
    // Counted down before the repeat below, or Send would still see an upload under way and only
    // set the flag again.
    --_uploads;
    if (_sendAgain) {
        _sendAgain = false;
        Send();
    }
}

// ---- start-up download

void StorageMgr::GetOnlineData(OnlineDataCallback callback) {
    // Captures the callback by reference, so it may be used only before the callback is moved into
    // GetArchive.
    auto answer = [&callback](Statue status, const std::string& message) {
        if (callback) engine::Engine::Guard("StorageMgr.GetOnlineData callback", [&] { callback(status, message); });
    };
    TiravoSDK::TQSDKBase* sdk = TQ::SDK();
    const TiravoSDK::DataStruct::GameConfig* config = sdk ? sdk->GetGameConfig() : nullptr;
    const std::vector<std::string> held = HeldKeys();
    if (!config || config->isGameData == "0") {
        // Without the game configuration nothing can be asked; a server that keeps no game data has no copy.
        if (config)
            for (const std::string& key : held) Release(key, "the server keeps no game data", true);
        answer(Statue::FAIL, "没有服务器数据");
        return;
    }
    Utility::Debug::Log("StorageMgr.GetOnlineData");
    // The default is 0 here but 1 in UpLoading, so a device with no stored version counts as older
    // than an archive numbered 1 or more.
    const std::int32_t local = Settings().GetInt(kDataVersion, 0);
    std::int32_t online = 0;
    if (const auto& login = sdk->GetLoginData()) {
        online = login->archivesVersion;
        Utility::Debug::Log("LocalVersion:" + std::to_string(local) + " OnlineVersion:" + std::to_string(online));
    }
    // Local 3 against online 5 takes the whole archive. A device that has sent version 5 stores 6,
    // so against online 5 it downloads nothing unless a held key still needs the archive's copy.
    const bool whole = local < online;
    if (whole || (!held.empty() && online > 0)) {
        GetArchive(std::move(callback), online, whole);
        return;
    }
    for (const std::string& key : held) Release(key, "the server has no archive", true);
    answer(Statue::FAIL, "不需要读档");
}

void StorageMgr::GetArchive(OnlineDataCallback callback, std::int32_t online, bool whole) {
    TiravoSDK::TQSDKBase* sdk = TQ::SDK();
    // Both reply handlers need the callback, so it moves into one shared holder that each copy of
    // answer points to.
    auto done = std::make_shared<OnlineDataCallback>(std::move(callback));
    auto answer = [done](Statue status, const std::string& message) {
        if (*done) engine::Engine::Guard("StorageMgr.GetArchive callback", [&] { (*done)(status, message); });
    };
    std::weak_ptr<bool> alive = _alive;
    HttpManager::Instance().Get1(
        kGetPath + std::to_string(sdk->GetGameVersion()),
        [this, alive, answer, online, whole](const std::string& reply) {
            if (alive.expired()) return;
            Utility::Debug::Log("StorageMgr.GetArchive = " + reply);
            Statue status = Statue::FAIL;
            std::string message;
            std::string decoded;
            try {
                const std::optional<GetArchivesResponse> d = TiravoSDK::ParseRecord<GetArchivesResponse>(reply);
                if (!d) throw TiravoSDK::RecordError("the reply is empty");
                if (d->code != TiravoSDK::DataStruct::kSuccessCode) {
                    Utility::Debug::Log("StorageMgr.GetArchive.fail " + d->msg);
                    message = reply;
                } else {
                    if (!d->data) throw TiravoSDK::RecordError("the reply has no data");
                    decoded = Utility::Ecryption::Base64Decrypt(d->data->archivesContent);
                    // Cover puts its reason into message; throwing that sends it through the same
                    // handler as a malformed reply.
                    if (!Cover(decoded, message, whole)) throw TiravoSDK::RecordError(message);
                    // Only now that the values are on disk does the local version catch up.
                    if (whole) {
                        // Archive 5 leaves 6, the number for the next upload, and 6 < 5 is false,
                        // so the next start does not fetch it again. A download for held keys
                        // alone leaves the version as it is, since the other values were not
                        // taken.
                        Settings().SetInt(kDataVersion, online + 1);
                        Settings().Save();
                    }
                    status = Statue::SUCCESS;
                    message = "suc";
                }
            } catch (const std::exception& e) {
                message = e.what();
                Utility::Debug::Log("StorageMgr.GetArchive.fail " + message);
            }
            answer(status, message);
            if (status == Statue::SUCCESS) Utility::Debug::Log("StorageMgr.GetArchive =.suc " + decoded);
        },
        [alive, answer](const std::string& reply) {
            if (alive.expired()) return;
            answer(Statue::FAIL, reply.empty() ? std::string("no answer from the archive server") : reply);
        },
        sdk->GetHttpHeader(), 3);
}

// Writes a decoded archive over the device's settings. All entries are checked and gathered before
// the first one is written, and a bad entry is skipped by itself; only an archive that is not a
// readable object, or a failed save, returns false.
bool StorageMgr::Cover(const std::string& archiveJson, std::string& error, bool whole) {
    Json archive;
    try {
        archive = Json::parse(archiveJson);
    } catch (const Json::exception& e) {
        error = std::string("the archive is unreadable: ") + e.what();
        return false;
    }
    if (!archive.is_object()) {
        error = "the archive is not an object";
        return false;
    }
    const std::string& prefix = TiravoSDK::SDKConfig::GameName;
    std::vector<Category> taken;
    for (const auto& [name, member] : archive.items()) {
        std::string why;
        Json entry;
        if (!member.is_string()) {
            why = "the entry is not a text";
        } else {
            // With exceptions turned off a bad text gives a discarded value, so one broken entry
            // does not end the whole download.
            entry = Json::parse(member.get_ref<const std::string&>(), nullptr, false);
            why = entry.is_discarded() ? "the entry is unreadable" : CheckEntry(entry, prefix);
        }
        if (!why.empty()) {
            engine::Log::Warning("StorageMgr.Cover: skipped \"" + name + "\": " + why);
            continue;
        }
        // When only held keys are wanted, the device keeps its own value for all others.
        if (!whole && !Settings().HasKey(kHeldPrefix + entry["k"].get<std::string>())) continue;
        taken.push_back({entry["t"].get<std::int32_t>(), entry["k"].get<std::string>(), entry["v"]});
    }
    // Pools what earlier runs left unsent. The keys that the archive covers are taken out again
    // below, so what remains are the values it lacks, and those still go up.
    RestorePending();
    std::unordered_set<std::string> covered;
    for (const Category& entry : taken) {
        // The device now holds the archive's value; an older one must not go up.
        covered.insert(entry.k);
        // With its number gone, a key still in a running upload is passed over by UploadEnded, so
        // its older value cannot return to the pool.
        _newest.erase(entry.k);
        Settings().DeleteKey(kPendingPrefix + entry.k);
        switch (static_cast<KeyType>(entry.t)) {
            case KeyType::String: Settings().SetString(entry.k, entry.v.get<std::string>()); break;
            case KeyType::Int: Settings().SetInt(entry.k, entry.v.get<std::int32_t>()); break;
            case KeyType::Float: Settings().SetFloat(entry.k, static_cast<float>(entry.v.get<double>())); break;
        }
    }
    std::erase_if(_categorys, [&](const Category& entry) { return covered.contains(entry.k); });
    Reindex();
    // Held blobs: the archive's copy is read by the game base next; without one the device's goes up.
    for (const std::string& key : HeldKeys()) {
        if (covered.contains(key)) {
            // State 2 tells BlobLoaded that the next load of this key reads the archive's copy.
            Settings().SetInt(kHeldPrefix + key, 2);
            engine::Log::Info("StorageMgr: \"" + key + "\" was written back from the cloud archive");
        } else {
            Release(key, "the cloud archive has no copy", true);
        }
    }
    // Saved before GetArchive raises the version, so a stop between the two only means that the
    // archive is fetched again.
    if (!Settings().Save()) {
        error = "the stored settings could not be written";
        return false;
    }
    return true;
}

#ifndef NDEBUG
// Runs a bundled reply, in the same form as the server's, through the normal decoding and Cover,
// and leaves a decoded copy in the data folder when there is one. The data version is not changed,
// so the next start still compares the old number with the server's.
bool StorageMgr::ApplyTestArchive() {
    const std::optional<std::string> text = engine::Resources::LoadText("TestJson");
    if (!text) return false;
    try {
        const std::optional<GetArchivesResponse> d = TiravoSDK::ParseRecord<GetArchivesResponse>(*text);
        if (!d || d->code != TiravoSDK::DataStruct::kSuccessCode || !d->data) {
            Utility::Debug::Log("StorageMgr.GetArchive.fail " + (d ? d->msg : std::string("the test archive is empty")));
            return false;
        }
        const std::string decoded = Utility::Ecryption::Base64Decrypt(d->data->archivesContent);
        const std::string folder = engine::Device::persistentDataPath();
        if (!folder.empty()) {
            const std::string path = folder + "/test.json";
            std::ofstream(path, std::ios::binary) << decoded;
            Utility::Debug::Log("path = " + path);
        }
        std::string error;
        if (!Cover(decoded, error)) {
            Utility::Debug::Log("StorageMgr.GetArchive.fail " + error);
            return false;
        }
        Utility::Debug::Log("StorageMgr.GetArchive =.suc " + decoded);
        return true;
    } catch (const std::exception& e) {
        Utility::Debug::Log(std::string("StorageMgr.GetArchive.fail ") + e.what());
        return false;
    }
}
#endif

}  // namespace Sticker
