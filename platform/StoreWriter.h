#pragma once

// Which process holds the write lock of an SQLite store in WAL mode: a
// POSIX lock on the writer byte of its WAL index ("<db>-shm"), as the
// kernel lists it in /proc/locks. The list is read, the WAL index is never
// opened: closing any descriptor of that file would drop every POSIX lock
// this process holds on it, those of its own connection to the store too
// (another process could then write under our reads).

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct StoreWriter {
  pid_t pid = 0;
  std::string name;  // the kernel's short name of the program, "" when it is gone
};

// One line of /proc/locks as far as the question needs it.
struct KernelLock {
  bool posix = false;  // a POSIX (fcntl) lock, granted (not a waiter's "->" line)
  bool write = false;
  pid_t pid = 0;
  unsigned major = 0, minor = 0;  // the file's device
  unsigned long long inode = 0;
  unsigned long long start = 0;
  std::optional<unsigned long long> end;  // nullopt: "EOF"
};
std::optional<KernelLock> parseKernelLock(std::string_view line);

// The holder of the write lock of the store at `path`, other than this
// process; nullopt when there is none or it cannot be told.
std::optional<StoreWriter> storeWriter(const std::string& path);

// The same as "process 1234 (sqlite3)"; "" for none.
std::string storeWriterDescription(const std::string& path);

}  // namespace velmora
