#pragma once

// The per-user store on disk: one SQLite database that the interface, the
// step runner and the encoder wrapper open at the same time, each in its own
// process.
//
// Same rules as every KeyValueStore (see KeyValueStore.h, and MemoryStore,
// which must keep behaving alike). On top of them:
//  - WAL journal with a busy limit, so readers never wait for a writer and a
//    writer waits (kBusyTimeoutMs at most) for another writer instead of
//    failing; a process that must say what it waits for, or must not wait
//    that long (one asked to stop), watches the waits (setWaitWatch);
//  - every write is its own transaction; one that reads before it writes
//    (create the key, then write the value) takes the write lock up front
//    (BEGIN IMMEDIATE), so two processes never interleave inside it;
//  - any failure (no database, disk full, lock not obtained in time) is the
//    silent no-op of the interface; lastError() keeps the reason for logs.
//
// One object per process and thread of use; it is guarded by a mutex, but a
// connection must never be carried across fork(): open a new store in the
// child.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/KeyValueStore.h"

struct sqlite3;

namespace velmora {

class SqliteStore final : public KeyValueStore {
 public:
  // Opens the database file at `path`, creating the file and its tables when
  // missing (its folder must exist). A file that cannot be opened gives a
  // store on which every operation fails; see isOpen().
  explicit SqliteStore(const std::string& path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // "<XDG config home>/velmora/registry.sqlite".
  static std::string userStorePath();
  // The current user's store at userStorePath(), its folder created (0700)
  // when missing. Never null; a store that could not be opened fails every
  // operation silently, as the rest of the system expects.
  static std::unique_ptr<SqliteStore> openUserStore();

  // How long one operation waits for another process's write lock. Writes
  // are a handful of rows, so anything near this means a stuck process, not
  // load.
  static constexpr int kBusyTimeoutMs = 8000;

  // Told, every few milliseconds of a wait for another process's lock, how
  // long this wait has lasted; false gives the wait up at once (the
  // operation then fails as after the busy limit). Called on the waiting
  // thread, inside the operation: it must not use the store.
  void setWaitWatch(std::function<bool(int waitedMs)> watch);

  // Whether a write could start now, without waiting: Busy while another
  // connection holds the write lock.
  enum class WriteAccess { Free, Busy, Failed };
  WriteAccess probeWrite();

  bool isOpen() const;
  const std::string& path() const { return path_; }
  std::string lastError() const;
  // What is wrong with the database file: "" when it can be opened and its
  // pages check out (SQLite's quick check), else the reason ("file is not a
  // database", "database disk image is malformed", the check's first line).
  std::string damage();

  bool keyExists(const std::string& key) override;
  bool createKey(const std::string& key) override;
  bool deleteKey(const std::string& key) override;
  std::optional<std::string> readString(const std::string& key, const std::string& name) override;
  std::optional<int32_t> readInt(const std::string& key, const std::string& name) override;
  bool writeString(const std::string& key, const std::string& name, const std::string& value,
                   bool create = true) override;
  bool writeInt(const std::string& key, const std::string& name, int32_t value,
                bool create = true) override;
  bool deleteValue(const std::string& key, const std::string& name) override;
  std::vector<std::string> valueNames(const std::string& key) override;

 private:
  class Statement;
  enum class Kind : int { kString = 1, kInt = 2 };

  bool open();
  bool prepareSchema();
  bool execute(const char* sql);
  template <typename Body>
  bool inWriteTransaction(Body body);
  bool insertKeyWithParents(const std::string& canonicalKey);
  bool canonicalKeyExists(const std::string& canonicalKey);
  bool writeValue(const std::string& key, const std::string& name, Kind kind,
                  const std::string* text, int32_t number, bool create);
  bool remember(int code);
  bool mayRetry(std::chrono::steady_clock::time_point start) const;
  static int onBusy(void* self, int count);

  std::string path_;
  sqlite3* db_ = nullptr;
  mutable std::mutex mutex_;
  std::string lastError_;
  std::function<bool(int)> waitWatch_;
  std::chrono::steady_clock::time_point busySince_;
  bool waitGivenUp_ = false;  // the watch gave the current operation's wait up
};

}  // namespace velmora
