/*
 * Keeps typed settings in memory and mirrors them to one SQLite table. Opening checks the file,
 * prepares the statements and loads the rows into a map; after that, reads and writes work in
 * memory, and a real change puts its key in a set. A save walks that set inside one transaction
 * and looks up the present value of each key: found means write the row, not found means delete
 * it. The set is emptied only after the commit, so a failed save can be repeated.
 */
#include "engine/Prefs.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace {

// The type column; the value column holds the value in SQLite's own type.
enum StoredType : int { kInt = 0, kFloat = 1, kString = 2 };

Prefs* g_current = nullptr;

// The integrity report can run to many lines; the log gets the gist.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    constexpr std::size_t kShown = 240;
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return text;
}

}  // namespace

void Prefs::DbClose::operator()(sqlite3* db) const { sqlite3_close(db); }
void Prefs::StmtFinalize::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

Prefs::Prefs() = default;
// Changes not yet saved are dropped here; the owner has to call Save() first to keep them.
Prefs::~Prefs() {
    if (g_current == this) g_current = nullptr;
    Close();
}

Prefs& Prefs::Current() {
    static Prefs memoryOnly;
    return g_current ? *g_current : memoryOnly;
}
void Prefs::SetCurrent(Prefs* prefs) { g_current = prefs; }

bool Prefs::Open(const std::string& path) {
    // Reopening starts from nothing: unsaved changes of the earlier file are discarded, since they
    // would otherwise be applied to the new one.
    Close();
    values_.clear();
    unknown_.clear();
    changed_.clear();
    clearAll_ = false;
    warnedMemory_ = false;
    path_ = path;
    std::string error;
    if (OpenFile(path, error) && Load(error)) return true;
    Log::Error("Prefs.Open: cannot use \"" + path + "\" (" + error + "); settings are kept in memory for this run");
    Close();
    values_.clear();
    unknown_.clear();
    return false;
}

bool Prefs::OpenFile(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);  // sqlite hands out a handle even on failure; it must be closed
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return false;
    }
    // Read before anything writes: a file that is not a database, or a damaged one, fails here and
    // is never touched. An unfinished transaction of a killed run is rolled back by this first read.
    Statement check = Prepare("PRAGMA quick_check", error);
    if (!check) return false;
    const int step = sqlite3_step(check.get());
    const unsigned char* verdict = step == SQLITE_ROW ? sqlite3_column_text(check.get(), 0) : nullptr;
    if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok") {
        error = verdict ? "damaged: " + OneLine(reinterpret_cast<const char*>(verdict)) : sqlite3_errmsg(db_.get());
        return false;
    }
    // Must be finalized before the setup: SQLite refuses to change to WAL mode while another
    // statement still holds a read open.
    check.reset();

    // A write-ahead log with full syncs: a commit is on disk whole, or not at all, for one sync of
    // the log (a rollback journal needs four). A killed run's log is replayed by the next open.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";
    if (sqlite3_exec(db_.get(), setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_.get());
        return false;
    }
    // The row statements name the prefs table, so they compile only after the setup has made it.
    // An existing table that lacks one of the columns fails here, and the open fails with it.
    begin_ = Prepare("BEGIN IMMEDIATE", error);
    commit_ = Prepare("COMMIT", error);
    rollback_ = Prepare("ROLLBACK", error);
    upsert_ = Prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", error);
    erase_ = Prepare("DELETE FROM prefs WHERE key = ?1", error);
    eraseAll_ = Prepare("DELETE FROM prefs", error);
    return begin_ && commit_ && rollback_ && upsert_ && erase_ && eraseAll_;
}

bool Prefs::Load(std::string& error) {
    Statement select = Prepare("SELECT key, type, value FROM prefs", error);
    if (!select) return false;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (!keyText) continue;
        // The byte count is asked for after the text, because the text call may convert the value
        // and change its length. Passing the count also keeps zero bytes inside a string.
        std::string key(keyText, sqlite3_column_bytes(s, 0));
        switch (sqlite3_column_int(s, 1)) {
            case kInt: values_[key] = static_cast<std::int32_t>(sqlite3_column_int64(s, 2)); break;
            case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(s, 2)); break;
            case kString: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                values_[key] = std::string(text ? text : "", sqlite3_column_bytes(s, 2));
                break;
            }
            default: {
                Log::Warning("Prefs.Open: key \"" + key + "\" has an unknown type and is skipped");
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                // The key is not marked as changed, so a save leaves the row alone; the copy lets
                // DeleteKey() know that there is a row to delete.
                unknown_[key] = std::string(text ? text : "", sqlite3_column_bytes(s, 2));
            }
        }
    }
    // Anything but DONE means the rows broke off early, for example through a read error, and
    // Open() then discards what was loaded.
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_.get());
        return false;
    }
    return true;
}

Prefs::Statement Prefs::Prepare(std::string_view sql, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(db_.get());
        return nullptr;
    }
    return Statement(raw);
}

// Statements go before the connection: sqlite3_close refuses to close while any of them is
// unfinalized. Calling this with nothing open does nothing.
void Prefs::Close() {
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    erase_.reset();
    eraseAll_.reset();
    db_.reset();
}

// Floats by their bits, so -0 over 0 (or one NaN over another) is still written.
bool Prefs::Same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a)) return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

void Prefs::Set(const std::string& key, Value value) {
    // Writing takes over a row of unknown type. Load() kept that key out of values_, so the
    // comparison below cannot skip it and the row is replaced on save.
    unknown_.erase(key);
    auto it = values_.find(key);
    if (it != values_.end() && Same(it->second, value)) return;  // saves write only what changed
    values_.insert_or_assign(key, std::move(value));
    changed_.insert(key);
}
void Prefs::SetInt(const std::string& key, std::int32_t value) { Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void Prefs::SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }

std::int32_t Prefs::GetInt(const std::string& key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    const auto* v = it == values_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return v ? *v : defaultValue;
}
float Prefs::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    const auto* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    const auto* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}
bool Prefs::HasKey(const std::string& key) const { return values_.contains(key); }
const Prefs::Value* Prefs::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}
// Keys with a common prefix stand together in the sorted map: with a.1, a.2 and b, the prefix "a."
// starts at a.1 and stops at b. An empty prefix gives every key.
std::vector<std::string> Prefs::KeysWithPrefix(std::string_view prefix) const {
    std::vector<std::string> keys;
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it) keys.push_back(it->first);
    return keys;
}
std::optional<std::string> Prefs::UnknownRow(const std::string& key) const {
    auto it = unknown_.find(key);
    if (it == unknown_.end()) return std::nullopt;
    return it->second;
}

void Prefs::DeleteKey(const std::string& key) {
    if (unknown_.erase(key) > 0) changed_.insert(key);
    if (values_.erase(key) > 0) changed_.insert(key);
}
void Prefs::DeleteAll() {
    unknown_.clear();
    values_.clear();
    // The save empties the table before it handles changed_, so earlier entries are pointless. Set
    // a, DeleteAll, set b leaves only b here, and the save does one full delete and one insert.
    changed_.clear();
    clearAll_ = true;
}

// The message is copied before the reset, as later calls on the connection can replace it. The
// reset is needed before new values can be bound, and clearing the bindings drops pointers to text
// that may soon be gone.
bool Prefs::Exec(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) lastError_ = sqlite3_errmsg(db_.get());
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool Prefs::WriteChanges() {
    if (clearAll_ && !Exec(eraseAll_.get())) return false;
    for (const std::string& key : changed_) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            // SQLITE_STATIC makes SQLite read the string in place; it stays valid because neither
            // changed_ nor values_ is altered during the loop and Exec() drops the binding.
            sqlite3_bind_text(erase_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (!Exec(erase_.get())) return false;
            continue;
        }
        sqlite3_stmt* s = upsert_.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<std::int32_t>(&it->second)) {
            sqlite3_bind_int(s, 2, kInt);
            sqlite3_bind_int(s, 3, *i);
        } else if (const auto* f = std::get_if<float>(&it->second)) {
            sqlite3_bind_int(s, 2, kFloat);
            // Widening to double is exact, so 0.1f is stored as about 0.100000001 and comes back
            // as the same float.
            sqlite3_bind_double(s, 3, *f);
        } else {
            const auto& text = std::get<std::string>(it->second);
            sqlite3_bind_int(s, 2, kString);
            sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (!Exec(s)) return false;
    }
    return true;
}

bool Prefs::Save() {
    if (!db_) {
        if (!warnedMemory_) Log::Warning("Prefs.Save: no settings file is open; changes last only for this run");
        warnedMemory_ = true;
        return false;
    }
    if (changed_.empty() && !clearAll_) return true;
    // IMMEDIATE takes the write lock at once, so a file locked by another writer fails here,
    // before any row is touched.
    if (!Exec(begin_.get())) {
        Log::Error("Prefs.Save: cannot start writing to \"" + path_ + "\": " + lastError_);
        return false;
    }
    if (!WriteChanges() || !Exec(commit_.get())) {
        // Copied first, because the rollback goes through Exec() too and can overwrite lastError_,
        // for example when SQLite has already rolled back by itself.
        const std::string error = lastError_;
        Exec(rollback_.get());
        Log::Error("Prefs.Save: changes not written to \"" + path_ + "\": " + error);
        return false;
    }
    changed_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace engine
