#include "dialogs/XdgOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// An opener that writes its argument count and arguments, one a line, to
// `record` (through a rename, so the file appears whole).
std::string recordingOpener(const std::string& dir, const std::string& record) {
  const std::string script = dir + "/opener";
  test::writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record +
                              ".part\" && mv \"" + record + ".part\" \"" + record + "\"\n");
  ::chmod(script.c_str(), 0755);
  return script;
}

// The recorded arguments, once the detached opener has written them.
std::string waitForRecord(const std::string& record) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!test::fileExists(record) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return test::readFile(record);
}

TEST(XdgOpenerTest, AddressReachesTheOpenerAsOneArgument) {
  const std::string dir = test::makeTempDir("opener");
  const std::string record = dir + "/args";
  XdgOpener opener(recordingOpener(dir, record));
  opener.open("/work dir/Help.htm?a=1&b=$HOME;`x`");
  EXPECT_EQ(waitForRecord(record), "1\n/work dir/Help.htm?a=1&b=$HOME;`x`\n");
}

TEST(XdgOpenerTest, OptionLikeAddressesAndMissingOpenersDoNothing) {
  const std::string dir = test::makeTempDir("opener");
  const std::string record = dir + "/args";
  XdgOpener opener(recordingOpener(dir, record));
  opener.open("--help");
  opener.open("");
  opener.open("https://velmora.example");  // the marker that the two above were dropped
  EXPECT_EQ(waitForRecord(record), "1\nhttps://velmora.example\n");

  XdgOpener missing(dir + "/no-such-opener");
  missing.open("https://velmora.example");  // nothing to run, nothing to report
}

}  // namespace
}  // namespace velmora
