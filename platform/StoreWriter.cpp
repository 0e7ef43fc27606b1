/*
 * Finds the process that holds a store's write lock by matching the lines of /proc/locks against
 * the device and inode of the database's "-shm" file. Each line is split into words and parsed
 * into a KernelLock, and the first lock of another process that covers the writer byte gives the
 * answer. The result is a snapshot: the lock may be released before the caller uses it.
 */
#include "platform/StoreWriter.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <vector>

#include "platform/ProcStat.h"

namespace velmora {
namespace {

// The first byte of the WAL index's lock bytes (offset 120, SQLite's file
// format): the one a writer locks (WAL_WRITE_LOCK).
constexpr unsigned long long kWalWriterByte = 120;

// Runs of spaces count as one separator. The views point into `line`, which must outlive them.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t end = line.find(' ', i);
    const size_t stop = end == std::string_view::npos ? line.size() : end;
    if (stop > i) out.push_back(line.substr(i, stop - i));
    i = stop;
  }
  return out;
}

template <typename Number>
bool readNumber(std::string_view text, Number& out, int base = 10) {
  // The whole text must be a number: "12x", an empty text and an overflow all fail.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  return error == std::errc() && end == text.data() + text.size();
}

// "fe:00:10961169": major and minor in hexadecimal, the inode in decimal.
bool readFileId(std::string_view text, KernelLock& lock) {
  const size_t first = text.find(':');
  // Without a first colon `second` is npos too, so one test covers both.
  const size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos) return false;
  return readNumber(text.substr(0, first), lock.major, 16) &&
         readNumber(text.substr(first + 1, second - first - 1), lock.minor, 16) &&
         readNumber(text.substr(second + 1), lock.inode);
}

}  // namespace

// "1: POSIX  ADVISORY  WRITE 12345 fe:00:10961169 120 120"; a waiter's line
// has "->" after the number.
std::optional<KernelLock> parseKernelLock(std::string_view line) {
  const std::vector<std::string_view> w = words(line);
  if (w.size() != 8) return std::nullopt;  // a waiter's line has nine
  KernelLock lock;
  lock.posix = w[1] == "POSIX";
  lock.write = w[3] == "WRITE";
  if (!readNumber(w[4], lock.pid) || !readFileId(w[5], lock) || !readNumber(w[6], lock.start))
    return std::nullopt;
  // "EOF" leaves `end` unset, meaning that the lock has no upper bound.
  if (w[7] != "EOF") {
    unsigned long long end = 0;
    if (!readNumber(w[7], end)) return std::nullopt;
    lock.end = end;
  }
  return lock;
}

std::optional<StoreWriter> storeWriter(const std::string& path) {
  struct stat index {};
  // In WAL mode writers lock the index, not the database file; without an index no holder can be
  // told.
  if (::stat((path + "-shm").c_str(), &index) != 0) return std::nullopt;
  std::ifstream locks("/proc/locks");
  const pid_t self = ::getpid();
  for (std::string line; std::getline(locks, line);) {
    const std::optional<KernelLock> lock = parseKernelLock(line);
    if (!lock || !lock->posix || !lock->write || lock->pid <= 0 || lock->pid == self) continue;
    if (lock->major != ::major(index.st_dev) || lock->minor != ::minor(index.st_dev) ||
        lock->inode != index.st_ino)
      continue;
    // Both ends are inclusive: 120 to 120 matches, while 123 to 123 starts too late and 100 to 119
    // ends too early.
    if (lock->start > kWalWriterByte || (lock->end && *lock->end < kWalWriterByte)) continue;
    // The process may have ended since its line was read; its number is then returned with an
    // empty name.
    const auto process = readProcStat(lock->pid);
    return StoreWriter{lock->pid, process ? process->name : std::string()};
  }
  return std::nullopt;
}

std::string storeWriterDescription(const std::string& path) {
  const std::optional<StoreWriter> writer = storeWriter(path);
  if (!writer) return "";
  return "process " + std::to_string(writer->pid) +
         (writer->name.empty() ? "" : " (" + writer->name + ")");
}

}  // namespace velmora
