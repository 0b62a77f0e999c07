/*
 * Keeps the registered variables and the locks in one static table that the static methods share.
 * Registration chooses the starting text, either the given default or the one already saved, and
 * later writes go to both the table and SecurePrefs. The save is looked up only at registration,
 * so saved data has to be loaded before the variables are added.
 */
#include "foundation/vemo/RemoteVars.h"

#include <set>
#include <vector>

#include "engine/Log.h"
#include "foundation/vemo/SecurePrefs.h"
#include "foundation/vemo/SecurePrefsMap.h"

namespace Vemo {
namespace {

struct Table {
    SecurePrefsMap<std::string> varsDict;  // id -> value text, in registration order
    std::set<std::string, std::less<>> lockSet;
};
Table& T() {
    static Table table;
    return table;
}

void DoesNotExist(std::string_view id) { engine::Log::Error("RemoteVars " + std::string(id) + " does not exist."); }

}  // namespace

std::string RemoteVars::GetSecurePrefsKey(std::string_view id) { return "RemoteVarsV2_" + std::string(id); }

void RemoteVars::AddText(std::string_view id, std::string text, bool lockToDefault) {
    // A second registration of an id (two levels sharing a remote template) must not stop the
    // boot that makes it; the first one stays.
    if (T().varsDict.Contains(id)) {
        engine::Log::Error("RemoteVars " + std::string(id) + " is already registered; the new registration is skipped.");
        return;
    }
    if (lockToDefault) {
        // A locked id ignores any saved text, and Load skips it later.
        T().lockSet.emplace(id);
    } else if (const std::string key = GetSecurePrefsKey(id); SecurePrefs::HasKey(key)) {
        text = SecurePrefs::GetString(key);
    }
    T().varsDict[id] = std::move(text);
}

const std::string* RemoteVars::Find(std::string_view id) {
    const std::string* text = T().varsDict.Find(id);
    if (!text) DoesNotExist(id);
    return text;
}

void RemoteVars::ForceSetText(std::string_view id, std::string text) {
    std::string* value = T().varsDict.Find(id);
    if (!value) {
        DoesNotExist(id);
        return;
    }
    // Stored before the move below, which would leave nothing in text to save.
    SecurePrefs::SetString(GetSecurePrefsKey(id), text);
    *value = std::move(text);
}

bool RemoteVars::Has(std::string_view id) { return T().varsDict.Contains(id); }

void RemoteVars::Clear() { T().varsDict = {}; }

void RemoteVars::ResetRun() { T() = {}; }

void RemoteVars::Load(const std::function<bool(const std::string&)>& validation,
                      const std::function<std::string(const std::string&, const std::string&)>& read) {
    if (!SecurePrefs::IsInitialized()) {
        engine::Log::Error("RemoteVars requires SecurePrefs to be initialized.");
        return;
    }
    std::vector<std::string> ids;
    // The ids are copied first because the callbacks may change varsDict, which would upset a loop
    // running over it.
    for (const auto& entry : T().varsDict) ids.push_back(entry.first);
    for (const std::string& id : ids) {
        if (T().lockSet.contains(id) || !validation(id)) continue;
        const std::string* value = T().varsDict.Find(id);
        const std::string current = value ? *value : std::string();  // a callback may have cleared it
        std::string fresh = read(id, current);
        SecurePrefs::SetString(GetSecurePrefsKey(id), fresh);
        // Indexing instead of reusing value puts the entry back if read cleared the table.
        T().varsDict[id] = std::move(fresh);
    }
}

}  // namespace Vemo
