#include "platform/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "core/Text.h"
#include "platform/StoreKeyPath.h"
#include "platform/XdgPaths.h"

namespace velmora {
namespace {

// How long one operation waits for another process's write lock. Writes are
// a handful of rows, so anything near this means a stuck process, not load.
constexpr int kBusyTimeoutMs = 8000;
// A few statements (switching to WAL, first-time recovery) report "busy"
// without going through the busy handler; they are retried until the same
// time has passed since the first attempt. A "busy" after the handler's own
// wait is final: retrying it would wait that long again, and a process
// stopped in a write (Ctrl-Z) would hold every other one for many minutes.
constexpr auto kBusyLimit = std::chrono::milliseconds(kBusyTimeoutMs);
constexpr auto kBusyPause = std::chrono::milliseconds(50);

// Whether a "busy" answer may still be retried, `start` being the first
// attempt's time.
bool mayRetry(std::chrono::steady_clock::time_point start) {
  return std::chrono::steady_clock::now() - start + kBusyPause < kBusyLimit;
}
constexpr int kSchemaVersion = 1;

bool isBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

// One prepared statement, finalized on scope exit.
class SqliteStore::Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    prepareCode_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    code_ = prepareCode_;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool prepared() const { return prepareCode_ == SQLITE_OK && stmt_; }
  int code() const { return code_; }

  Statement& bind(int index, const std::string& text) {
    if (prepared())
      sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int index, long long number) {
    if (prepared()) sqlite3_bind_int64(stmt_, index, number);
    return *this;
  }

  // SQLITE_ROW, SQLITE_DONE or an error code. A "busy" that the busy handler
  // did not absorb is retried for a bounded time, but only before the first
  // row (a restart later would hand out rows twice).
  int step() {
    if (!prepared()) return prepareCode_ == SQLITE_OK ? SQLITE_MISUSE : prepareCode_;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      code_ = sqlite3_step(stmt_);
      if (code_ == SQLITE_ROW) hadRow_ = true;
      if (!isBusy(code_) || hadRow_ || !mayRetry(start)) return code_;
      sqlite3_reset(stmt_);
      std::this_thread::sleep_for(kBusyPause);
    }
  }
  int run() {
    int code = step();
    return code == SQLITE_DONE || code == SQLITE_ROW ? SQLITE_OK : code;
  }

  long long integer(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string text(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return bytes ? std::string(bytes, sqlite3_column_bytes(stmt_, column)) : std::string();
  }
  int changes() const { return sqlite3_changes(db_); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int prepareCode_ = SQLITE_OK;
  int code_ = SQLITE_OK;
  bool hadRow_ = false;
};

SqliteStore::SqliteStore(const std::string& path) : path_(path) {
  std::lock_guard lock(mutex_);
  if (!open()) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

SqliteStore::~SqliteStore() { sqlite3_close_v2(db_); }

std::string SqliteStore::userStorePath() { return XdgPaths::appConfigDir() + "/registry.sqlite"; }

std::unique_ptr<SqliteStore> SqliteStore::openUserStore() {
  // A folder that cannot be made leaves a closed store: the callers' rule is
  // that a store they cannot reach makes their reads and writes no-ops.
  (void)XdgPaths::ensureDirectory(XdgPaths::appConfigDir());
  return std::make_unique<SqliteStore>(userStorePath());
}

bool SqliteStore::isOpen() const {
  std::lock_guard lock(mutex_);
  return db_ != nullptr;
}

std::string SqliteStore::lastError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

std::string SqliteStore::damage() {
  std::lock_guard lock(mutex_);
  if (!db_) return lastError_.empty() ? std::string("the store is not open") : lastError_;
  Statement check(db_, "PRAGMA quick_check(1)");
  const int code = check.step();
  if (code != SQLITE_ROW) return std::string(sqlite3_errstr(code)) + ": " + sqlite3_errmsg(db_);
  const std::string verdict = check.text(0);
  return verdict == "ok" ? std::string() : verdict;
}

bool SqliteStore::remember(int code) {
  if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) return true;
  lastError_ =
      std::string(sqlite3_errstr(code)) + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : "");
  return false;
}

bool SqliteStore::open() {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (!remember(sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr))) return false;
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // WAL lets the interface poll while the encoder writes; NORMAL sync is
  // durable enough for progress figures and avoids an fsync per write.
  return execute("PRAGMA journal_mode=WAL") && execute("PRAGMA synchronous=NORMAL") &&
         prepareSchema();
}

bool SqliteStore::execute(const char* sql) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (!isBusy(code) || !mayRetry(start)) return remember(code);
    std::this_thread::sleep_for(kBusyPause);
  }
}

bool SqliteStore::prepareSchema() {
  {
    Statement version(db_, "PRAGMA user_version");
    if (version.step() == SQLITE_ROW && version.integer(0) == kSchemaVersion) return true;
  }
  // Key paths and lower-cased names are stored canonical, so lookups are plain
  // equality; `name` keeps the spelling of the first write, as the registry
  // shows it.
  return inWriteTransaction([&] {
    return execute(
        "CREATE TABLE IF NOT EXISTS keys(path TEXT PRIMARY KEY) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS vals(key TEXT NOT NULL, lname TEXT NOT NULL,"
        " name TEXT NOT NULL, kind INTEGER NOT NULL, value,"
        " PRIMARY KEY(key, lname)) WITHOUT ROWID;"
        "INSERT OR IGNORE INTO keys(path) VALUES('');"
        "PRAGMA user_version=1;");
  });
}

template <typename Body>
bool SqliteStore::inWriteTransaction(Body body) {
  if (!db_ || !execute("BEGIN IMMEDIATE")) return false;
  if (body() && execute("COMMIT")) return true;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool SqliteStore::canonicalKeyExists(const std::string& canonicalKey) {
  Statement query(db_, "SELECT 1 FROM keys WHERE path = ?1");
  const int code = query.bind(1, canonicalKey).step();
  remember(code);
  return code == SQLITE_ROW;
}

bool SqliteStore::insertKeyWithParents(const std::string& canonicalKey) {
  std::vector<std::string> paths = parentKeyPaths(canonicalKey);
  paths.push_back(canonicalKey);
  for (const auto& path : paths) {
    Statement insert(db_, "INSERT OR IGNORE INTO keys(path) VALUES(?1)");
    if (!remember(insert.bind(1, path).run())) return false;
  }
  return true;
}

bool SqliteStore::keyExists(const std::string& key) {
  std::lock_guard lock(mutex_);
  return db_ && canonicalKeyExists(canonicalKeyPath(key));
}

bool SqliteStore::createKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  return inWriteTransaction([&] { return insertKeyWithParents(canonicalKeyPath(key)); });
}

bool SqliteStore::deleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  const std::string k = canonicalKeyPath(key);
  // The root cannot go away: deleting it empties it.
  const char* deleteKeys = k.empty() ? "DELETE FROM keys WHERE path <> ''"
                                     : "DELETE FROM keys WHERE path = ?1 OR "
                                       "substr(path, 1, length(?1) + 1) = ?1 || '\\'";
  const char* deleteValues = k.empty() ? "DELETE FROM vals"
                                       : "DELETE FROM vals WHERE key = ?1 OR "
                                         "substr(key, 1, length(?1) + 1) = ?1 || '\\'";
  return inWriteTransaction([&] {
    if (!canonicalKeyExists(k)) return false;
    Statement keys(db_, deleteKeys);
    Statement values(db_, deleteValues);
    if (!k.empty()) {
      keys.bind(1, k);
      values.bind(1, k);
    }
    return remember(keys.run()) && remember(values.run());
  });
}

std::optional<std::string> SqliteStore::readString(const std::string& key,
                                                   const std::string& name) {
  std::lock_guard lock(mutex_);
  if (!db_) return std::nullopt;
  Statement query(db_, "SELECT value FROM vals WHERE key = ?1 AND lname = ?2 AND kind = ?3");
  query.bind(1, canonicalKeyPath(key)).bind(2, toLowerAscii(name));
  query.bind(3, static_cast<long long>(Kind::kString));
  const int code = query.step();
  remember(code);
  if (code != SQLITE_ROW) return std::nullopt;
  return query.text(0);
}

std::optional<int32_t> SqliteStore::readInt(const std::string& key, const std::string& name) {
  std::lock_guard lock(mutex_);
  if (!db_) return std::nullopt;
  Statement query(db_, "SELECT value FROM vals WHERE key = ?1 AND lname = ?2 AND kind = ?3");
  query.bind(1, canonicalKeyPath(key)).bind(2, toLowerAscii(name));
  query.bind(3, static_cast<long long>(Kind::kInt));
  const int code = query.step();
  remember(code);
  if (code != SQLITE_ROW) return std::nullopt;
  return static_cast<int32_t>(query.integer(0));
}

bool SqliteStore::writeValue(const std::string& key, const std::string& name, Kind kind,
                             const std::string* text, int32_t number, bool create) {
  std::lock_guard lock(mutex_);
  const std::string k = canonicalKeyPath(key);
  return inWriteTransaction([&] {
    if (create ? !insertKeyWithParents(k) : !canonicalKeyExists(k)) return false;
    // The spelling of the name stays that of the first write.
    Statement upsert(db_,
                     "INSERT INTO vals(key, lname, name, kind, value) VALUES(?1, ?2, ?3, ?4, ?5) "
                     "ON CONFLICT(key, lname) DO UPDATE SET kind = excluded.kind, "
                     "value = excluded.value");
    upsert.bind(1, k).bind(2, toLowerAscii(name)).bind(3, name);
    upsert.bind(4, static_cast<long long>(kind));
    if (text)
      upsert.bind(5, *text);
    else
      upsert.bind(5, static_cast<long long>(number));
    return remember(upsert.run());
  });
}

bool SqliteStore::writeString(const std::string& key, const std::string& name,
                              const std::string& value, bool create) {
  return writeValue(key, name, Kind::kString, &value, 0, create);
}

bool SqliteStore::writeInt(const std::string& key, const std::string& name, int32_t value,
                           bool create) {
  return writeValue(key, name, Kind::kInt, nullptr, value, create);
}

bool SqliteStore::deleteValue(const std::string& key, const std::string& name) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  Statement erase(db_, "DELETE FROM vals WHERE key = ?1 AND lname = ?2");
  erase.bind(1, canonicalKeyPath(key)).bind(2, toLowerAscii(name));
  return remember(erase.run()) && erase.changes() > 0;
}

std::vector<std::string> SqliteStore::valueNames(const std::string& key) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  if (!db_) return names;
  Statement query(db_, "SELECT name FROM vals WHERE key = ?1 ORDER BY lname");
  query.bind(1, canonicalKeyPath(key));
  int code;
  while ((code = query.step()) == SQLITE_ROW) names.push_back(query.text(0));
  remember(code);
  return names;
}

}  // namespace velmora
