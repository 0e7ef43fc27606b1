// Who holds an SQLite store's write lock, read from the kernel's list of
// locks: the holder is named, this process's own locks are not taken for
// another's, and looking never drops a lock this process holds on the
// store (closing a descriptor of the WAL index would).

#include "platform/StoreWriter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <string>

#include "core/ScriptDialect.h"
#include "platform/SqliteStore.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

TEST(StoreWriterTest, LinesOfTheKernelsLockListAreRead) {
  const struct {
    const char* line;
    bool read, posix = false, write = false;
    pid_t pid = 0;
    unsigned long long inode = 0, start = 0;
    std::optional<unsigned long long> end = std::nullopt;
  } cases[] = {
      {"1: POSIX  ADVISORY  WRITE 12345 fe:00:10961169 120 120", true, true, true, 12345, 10961169,
       120, 120},
      {"2: POSIX  ADVISORY  READ 24767 08:01:77 128 128", true, true, false, 24767, 77, 128, 128},
      {"3: OFDLCK ADVISORY  WRITE -1 00:2a:5 0 EOF", true, false, true, -1, 5, 0, std::nullopt},
      {"4: FLOCK  ADVISORY  WRITE 99 fe:00:12 0 EOF", true, false, true, 99, 12, 0, std::nullopt},
      // A process waiting for the lock holds nothing.
      {"1: -> POSIX  ADVISORY  WRITE 555 fe:00:10961169 120 120", false},
      {"", false},
      {"5: POSIX  ADVISORY  WRITE 12 fe:zz:1 120 120", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<KernelLock> lock = parseKernelLock(c.line);
    ASSERT_EQ(lock.has_value(), c.read);
    if (!lock) continue;
    EXPECT_EQ(lock->posix, c.posix);
    EXPECT_EQ(lock->write, c.write);
    EXPECT_EQ(lock->pid, c.pid);
    EXPECT_EQ(lock->inode, c.inode);
    EXPECT_EQ(lock->start, c.start);
    EXPECT_EQ(lock->end, c.end);
  }
  const std::optional<KernelLock> device = parseKernelLock("1: POSIX ADVISORY WRITE 1 fe:1a:3 0 1");
  ASSERT_TRUE(device);
  EXPECT_EQ(device->major, 0xfeu);
  EXPECT_EQ(device->minor, 0x1au);
}

// Whether another process could begin a write on the store now (an
// `sqlite3` shell that tries and says so).
bool anotherProcessCanWrite(const std::string& path) {
  const std::string said =
      test::shellOutput("printf 'BEGIN IMMEDIATE;\\nROLLBACK;\\n' | sqlite3 -batch " +
                        ScriptDialect::posix().quote(path) + " 2>&1");
  return said.find("locked") == std::string::npos;
}

TEST(StoreWriterTest, LookingForTheWriterKeepsThisProcesssOwnLocks) {
  const std::string path = test::makeTempDir("store") + "/registry.sqlite";
  ASSERT_TRUE(SqliteStore(path).writeInt("", "Made", 1));  // the file, in WAL mode
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_FALSE(anotherProcessCanWrite(path));
  EXPECT_EQ(storeWriterDescription(path), "") << "this process's own lock is nobody else's";
  EXPECT_FALSE(anotherProcessCanWrite(path)) << "looking dropped this process's write lock";
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_TRUE(anotherProcessCanWrite(path));
}

}  // namespace
}  // namespace velmora
