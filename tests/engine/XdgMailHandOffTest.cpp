// The mail composer is reached through a stand-in for xdg-email that records
// its arguments and ends as told: nothing is mailed.

#include "dialogs/XdgMailHandOff.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// A composer that writes its arguments, one a line, to `record`, then runs
// `ending` ("exit 0", "exit 4", "sleep 5"). Each ending has its own script.
std::string composer(const std::string& dir, const std::string& record, const std::string& ending) {
  std::string name = "composer-" + ending;
  std::replace(name.begin(), name.end(), ' ', '-');
  const std::string script = dir + "/" + name;
  test::writeFile(script,
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + record + "\"\n" + ending + "\n");
  ::chmod(script.c_str(), 0755);
  return script;
}

MailMessage message() {
  MailMessage m;
  m.recipientAddress = "bugs@velmora.invalid";
  m.subject = "Bug report - Log file attached";
  m.note = "Velmora (0.3.92) - Problem description : ";
  m.attachment = "/tmp/work dir/Log.txt";
  return m;
}

TEST(XdgMailHandOffTest, TheMessageReachesTheComposerFieldByField) {
  const std::string dir = test::makeTempDir("mail");
  XdgMailHandOff mail(composer(dir, dir + "/args", "exit 0"));
  EXPECT_EQ(mail.send(message()), 0);
  EXPECT_EQ(test::readFile(dir + "/args"),
            "--utf8\n--subject\nBug report - Log file attached\n--body\n"
            "Velmora (0.3.92) - Problem description : \n--attach\n/tmp/work dir/Log.txt\n"
            "bugs@velmora.invalid\n");
}

TEST(XdgMailHandOffTest, FailuresGiveTheirMailCodes) {
  const std::string dir = test::makeTempDir("mail");
  const struct {
    const char* name;
    std::string program;
    std::string address;
    int code;
  } cases[] = {
      {"the composer failed", composer(dir, dir + "/args", "exit 4"), "bugs@velmora.invalid", 2},
      {"no composer", dir + "/no-such-composer", "bugs@velmora.invalid", 26},
      {"an address read as an option", composer(dir, dir + "/args", "exit 0"), "--help", 25},
      {"no address", composer(dir, dir + "/args", "exit 0"), "", 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MailMessage m = message();
    m.recipientAddress = c.address;
    EXPECT_EQ(XdgMailHandOff(c.program).send(m), c.code);
  }
}

// A composer that stays open has the message: the hand-off does not wait
// for it to end.
TEST(XdgMailHandOffTest, AComposerThatStaysOpenHasTheMessage) {
  const std::string dir = test::makeTempDir("mail");
  XdgMailHandOff mail(composer(dir, dir + "/args", "sleep 5"), 300);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(mail.send(message()), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

}  // namespace
}  // namespace velmora
