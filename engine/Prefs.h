#pragma once
// Stored settings: int, float and text values by key, kept in one SQLite file of the data folder.
// Writes change the values in memory at once; Save() writes every change since the last save in
// one transaction, so a process killed at any moment leaves either the old or the new values.
// Reading a key with another type than it was stored with gives the default.
//
// A file that cannot be opened or read (missing folder rights, not a database, damaged) is logged
// and left untouched; the store then lives in memory for the run and Save() reports false.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Prefs {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Opens (or creates) the file and loads its values; false when it fell back to memory.
    bool Open(const std::string& path);
    // True while the values are backed by a file.
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }

    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;
    // The value under key whatever its type; null when absent.
    const Value* Find(const std::string& key) const;
    // The keys that start with prefix, in order.
    std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;
    // The stored text of a row whose type this build does not know (such rows are not loaded as
    // values, and stay in the file until the key is written or deleted).
    std::optional<std::string> UnknownRow(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the changes; false (and logged) when nothing could be written. A failed save keeps
    // the changes, so a later save writes them.
    bool Save();

    // The store of the running engine; the engine context owns it. Before one is set, a store
    // in memory serves.
    static Prefs& Current();
    static void SetCurrent(Prefs* prefs);

private:
    struct DbClose { void operator()(sqlite3* db) const; };
    struct StmtFinalize { void operator()(sqlite3_stmt* stmt) const; };
    using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

    bool OpenFile(const std::string& path, std::string& error);
    bool Load(std::string& error);
    Statement Prepare(std::string_view sql, std::string& error);
    bool Exec(sqlite3_stmt* stmt);
    bool WriteChanges();
    void Close();
    void Set(const std::string& key, Value value);
    static bool Same(const Value& a, const Value& b);

    std::string path_;
    std::string lastError_;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, std::string, std::less<>> unknown_;  // rows of an unknown type, as text
    std::set<std::string, std::less<>> changed_;  // keys written or deleted since the last save
    bool clearAll_ = false;                          // DeleteAll since the last save
    bool warnedMemory_ = false;

    std::unique_ptr<sqlite3, DbClose> db_;
    Statement begin_, commit_, rollback_, upsert_, erase_, eraseAll_;
};

}  // namespace engine
