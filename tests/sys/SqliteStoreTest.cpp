// What the on-disk store adds to the shared contract (see
// KeyValueStoreContractTest): where it lives, that other processes see its
// values, that it survives a reopen, fails quietly, and that several
// processes writing at once lose nothing.

#include "platform/SqliteStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

TEST(SqliteStore, UserStoreLivesInThePrivateConfigFolder) {
  const std::string saved = std::getenv("XDG_CONFIG_HOME");
  const std::string config = test::makeTempDir("xdg-config");
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(SqliteStore::userStorePath(), config + "/velmora/registry.sqlite");

  auto store = SqliteStore::openUserStore();
  ASSERT_TRUE(store->isOpen()) << store->lastError();
  ASSERT_TRUE(store->writeString(kVelmoraKey, "Langue", "fr"));
  EXPECT_TRUE(test::fileExists(config + "/velmora/registry.sqlite"));
  struct stat st {};
  ASSERT_EQ(::stat((config + "/velmora").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

TEST(SqliteStore, ValuesSurviveAReopen) {
  const std::string path = test::makeTempDir("store") + "/registry.sqlite";
  {
    SqliteStore store(path);
    ASSERT_TRUE(store.writeString(kVelmoraKey, "TempRep", "/tmp/w/"));
    ASSERT_TRUE(store.writeInt("", "MencoderPos", 10000));
  }
  SqliteStore again(path);
  EXPECT_EQ(again.readString(kVelmoraKey, "tempREP"), "/tmp/w/");
  EXPECT_EQ(again.readInt("", "MencoderPos"), 10000);
}

TEST(SqliteStore, AnUnreachableDatabaseMakesEveryOperationANoOp) {
  SqliteStore store(test::makeTempDir("store") + "/no/such/folder/registry.sqlite");
  EXPECT_FALSE(store.isOpen());
  EXPECT_FALSE(store.lastError().empty());
  EXPECT_FALSE(store.writeString(kVelmoraKey, "Etat", "40"));
  EXPECT_FALSE(store.writeInt("", "MencoderPos", 1));
  EXPECT_EQ(store.readString(kVelmoraKey, "Etat"), std::nullopt);
  EXPECT_EQ(store.readInt("", "MencoderPos"), std::nullopt);
  EXPECT_FALSE(store.deleteValue(kVelmoraKey, "Etat"));
  EXPECT_FALSE(store.deleteKey(kVelmoraKey));
  EXPECT_FALSE(store.createKey(kVelmoraKey));
  EXPECT_FALSE(store.keyExists(""));
  EXPECT_TRUE(store.valueNames("").empty());
}

// "p<id>_<i>" and "<id>:<i>", built by appending (GCC 12 warns falsely on
// chains of string "+" here).
std::string valueName(int id, int i) {
  std::string name = "p";
  name.append(std::to_string(id)).append("_").append(std::to_string(i));
  return name;
}
std::string valueText(int id, int i) {
  std::string text = std::to_string(id);
  text.append(":").append(std::to_string(i));
  return text;
}

// One writer process: its own values, read back at once, and reads of the
// values the others publish (which may or may not be there yet, but must never
// fail in a way that gives a wrong value). Returns the number of faults.
int writerProcess(const std::string& path, int id, int rounds) {
  SqliteStore store(path);
  if (!store.isOpen()) return 1000;
  int faults = 0;
  const std::string own = std::to_string(id);
  for (int i = 0; i < rounds; ++i) {
    const std::string name = valueName(id, i);
    if (!store.writeInt("", name, i)) ++faults;
    if (!store.writeString(kVelmoraKey, name, valueText(id, i))) ++faults;
    // The single shared value every process overwrites, as the encoder and
    // the step runner do with theirs.
    if (!store.writeString(kVelmoraKey, "Etat", own)) ++faults;
    if (store.readInt("", name) != i) ++faults;
    if (store.readString(kVelmoraKey, name) != valueText(id, i)) ++faults;
    const std::string other = valueName((id + 1) % 3, i);
    if (auto value = store.readInt("", other); value && *value != i) ++faults;
    if (auto etat = store.readString(kVelmoraKey, "Etat"); !etat || etat->size() != 1) ++faults;
    if (i % 10 == 9 && !store.deleteValue("", name)) ++faults;
  }
  return faults;
}

TEST(SqliteStore, ThreeProcessesWritingAtOnceLoseNothingAndNeverFail) {
  // A database that does not exist yet: the three also race to create it.
  const std::string path = test::makeTempDir("concurrent") + "/registry.sqlite";
  constexpr int kRounds = 250;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int id = 0; id < 3; ++id) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(gate[1]);
      char byte;
      (void)::read(gate[0], &byte, 1);  // all start together when the gate closes
      ::_exit(std::min(writerProcess(path, id, kRounds), 255));
    }
    children.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "faults in writer " << child;
  }

  SqliteStore store(path);
  for (int id = 0; id < 3; ++id)
    for (int i = 0; i < kRounds; ++i) {
      const std::string name = valueName(id, i);
      const bool deleted = i % 10 == 9;
      EXPECT_EQ(store.readInt("", name), deleted ? std::nullopt : std::optional<int32_t>(i))
          << name;
      EXPECT_EQ(store.readString(kVelmoraKey, name), valueText(id, i));
    }
  EXPECT_EQ(store.valueNames("").size(), 3u * (kRounds - kRounds / 10));
}

// A process stopped in the middle of a write (Ctrl-Z) keeps the write lock.
// The others may read on, and a write of theirs fails after the busy wait
// instead of holding them for many minutes.
TEST(SqliteStore, AWriterStoppedInItsTransactionHoldsOtherWritersForTheBusyWaitOnly) {
  const std::string path = test::makeTempDir("stopped") + "/registry.sqlite";
  {
    SqliteStore store(path);
    ASSERT_TRUE(store.writeInt("", "Before", 1));
  }
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    sqlite3* db = nullptr;
    const bool held = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO keys(path) VALUES('held');",
                                   nullptr, nullptr, nullptr) == SQLITE_OK;
    (void)!::write(ready[1], held ? "y" : "n", 1);
    ::raise(SIGSTOP);
    ::_exit(0);
  }
  ::close(ready[1]);
  char answer = 'n';
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(answer, 'y') << "the holder could not take the write lock";

  SqliteStore store(path);
  EXPECT_EQ(store.readInt("", "Before"), 1) << "a reader is not held";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(store.writeInt("", "During", 2));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_LT(waited, std::chrono::seconds(30)) << "the write waited far past the busy wait";

  ::kill(holder, SIGKILL);
  ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
  EXPECT_TRUE(store.writeInt("", "After", 3)) << store.lastError();
}

}  // namespace
}  // namespace velmora
