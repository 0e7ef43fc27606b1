#include "platform/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "core/Text.h"
#include "platform/StoreKeyPath.h"
#include "platform/XdgPaths.h"

namespace velmora {
namespace {

// A few statements (switching to WAL, first-time recovery) report "busy"
// without going through the busy handler; they are retried until the busy
// limit has passed since the first attempt. A "busy" after the handler's own
// wait is final: retrying it would wait that long again, and a process
// stopped in a write (Ctrl-Z) would hold every other one for many minutes.
constexpr auto kBusyPause = std::chrono::milliseconds(50);
// The busy handler's step.
constexpr auto kBusyStep = std::chrono::milliseconds(5);
constexpr int kSchemaVersion = 1;

bool isBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

// One prepared statement, finalized on scope exit.
class SqliteStore::Statement {
 public:
  Statement(SqliteStore& store, const char* sql) : store_(store), db_(store.db_) {
    store.waitGivenUp_ = false;
    prepareCode_ = sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr);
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
      if (!isBusy(code_) || hadRow_ || !store_.mayRetry(start)) return code_;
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
  SqliteStore& store_;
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

void SqliteStore::setWaitWatch(std::function<bool(int waitedMs)> watch) {
  std::lock_guard lock(mutex_);
  waitWatch_ = std::move(watch);
}

// Retries of a "busy" that did not go through the busy handler: within the
// busy limit, and never after the watch gave the wait up.
bool SqliteStore::mayRetry(std::chrono::steady_clock::time_point start) const {
  return !waitGivenUp_ && std::chrono::steady_clock::now() - start + kBusyPause <
                              std::chrono::milliseconds(kBusyTimeoutMs);
}

// SQLite's busy handler: called again and again while another connection
// holds the lock, `count` the calls so far for this wait; 0 gives up.
int SqliteStore::onBusy(void* self, int count) {
  auto* store = static_cast<SqliteStore*>(self);
  const auto now = std::chrono::steady_clock::now();
  if (count == 0) store->busySince_ = now;
  const auto waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(now - store->busySince_).count();
  if (store->waitWatch_ && !store->waitWatch_(static_cast<int>(waited))) {
    store->waitGivenUp_ = true;
    return 0;
  }
  if (waited >= kBusyTimeoutMs) return 0;
  std::this_thread::sleep_for(kBusyStep);
  return 1;
}

SqliteStore::WriteAccess SqliteStore::probeWrite() {
  std::lock_guard lock(mutex_);
  if (!db_) return WriteAccess::Failed;
  sqlite3_busy_handler(db_, nullptr, nullptr);
  const int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_busy_handler(db_, &SqliteStore::onBusy, this);
  if (code == SQLITE_OK) return WriteAccess::Free;
  if (isBusy(code)) return WriteAccess::Busy;
  remember(code);
  return WriteAccess::Failed;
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
  Statement check(*this, "PRAGMA quick_check(1)");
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
  sqlite3_busy_handler(db_, &SqliteStore::onBusy, this);
  // WAL lets the interface poll while the encoder writes; NORMAL sync is
  // durable enough for progress figures and avoids an fsync per write.
  return execute("PRAGMA journal_mode=WAL") && execute("PRAGMA synchronous=NORMAL") &&
         prepareSchema();
}

bool SqliteStore::execute(const char* sql) {
  waitGivenUp_ = false;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (!isBusy(code) || !mayRetry(start)) return remember(code);
    std::this_thread::sleep_for(kBusyPause);
  }
}

bool SqliteStore::prepareSchema() {
  {
    Statement version(*this, "PRAGMA user_version");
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
  Statement query(*this, "SELECT 1 FROM keys WHERE path = ?1");
  const int code = query.bind(1, canonicalKey).step();
  remember(code);
  return code == SQLITE_ROW;
}

bool SqliteStore::insertKeyWithParents(const std::string& canonicalKey) {
  std::vector<std::string> paths = parentKeyPaths(canonicalKey);
  paths.push_back(canonicalKey);
  for (const auto& path : paths) {
    Statement insert(*this, "INSERT OR IGNORE INTO keys(path) VALUES(?1)");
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
    Statement keys(*this, deleteKeys);
    Statement values(*this, deleteValues);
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
  Statement query(*this, "SELECT value FROM vals WHERE key = ?1 AND lname = ?2 AND kind = ?3");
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
  Statement query(*this, "SELECT value FROM vals WHERE key = ?1 AND lname = ?2 AND kind = ?3");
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
    Statement upsert(*this,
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
  Statement erase(*this, "DELETE FROM vals WHERE key = ?1 AND lname = ?2");
  erase.bind(1, canonicalKeyPath(key)).bind(2, toLowerAscii(name));
  return remember(erase.run()) && erase.changes() > 0;
}

std::vector<std::string> SqliteStore::valueNames(const std::string& key) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  if (!db_) return names;
  Statement query(*this, "SELECT name FROM vals WHERE key = ?1 ORDER BY lname");
  query.bind(1, canonicalKeyPath(key));
  int code;
  while ((code = query.step()) == SQLITE_ROW) names.push_back(query.text(0));
  remember(code);
  return names;
}

}  // namespace velmora
