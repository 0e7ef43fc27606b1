/*
 * Checks the two routes of a bug report: the edited log is saved in the working directory and
 * attached to a mail, or, when the mail client returns a failure code or there is no recipient, a
 * mail link is opened through the dialogs. The tests pass a fake client and fake dialogs to
 * sendBugReport() and read what these recorded. A log that cannot be written gives an error and
 * opens no link.
 */
#include "dialogs/BugReport.h"

#include <gtest/gtest.h>

#include "platform/MemoryStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMailClient.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using test::FakeMailClient;

BugReportRequest request(const std::string& dir) {
  BugReportRequest r;
  r.logText = "line 1\nedited by the user\n";
  r.workDir = dir + "/";
  r.mainTitle = "Velmora 1.0";
  r.buttonCaption = "Bug report";
  return r;
}

TEST(BugReportTest, SavesTheLogAndHandsItToTheMailClient) {
  const std::string dir = test::makeTempDir("bug");
  FakeMailClient client;
  test::FakeDialogs dialogs;
  auto route = sendBugReport(request(dir), client, dialogs);
  ASSERT_TRUE(route.ok()) << route.error();
  EXPECT_EQ(*route, BugReportRoute::MailClient);
  EXPECT_EQ(test::readFile(dir + "/Log.txt"), "line 1\nedited by the user\n");
  EXPECT_EQ(client.last.recipientName, "Velmora author");
  // request() leaves the addresses alone, so this is the default recipient.
  EXPECT_EQ(client.last.recipientAddress, "bugs@velmora.invalid");
  EXPECT_EQ(client.last.subject, "Bug report - Log file attached");
  EXPECT_EQ(client.last.note, "Velmora 1.0 - Problem description : ");
  EXPECT_EQ(client.last.attachment, dir + "/Log.txt");
  EXPECT_TRUE(client.last.showDialog);
  EXPECT_TRUE(dialogs.addresses.empty());
}

TEST(BugReportTest, AnyMailFailureOpensTheMailLink) {
  const std::string dir = test::makeTempDir("bug");
  // Client and dialogs are new for each code, so exactly one link per failure can be counted.
  for (int code : {1, 2, 26}) {
    FakeMailClient client;
    client.result = code;
    test::FakeDialogs dialogs;
    auto route = sendBugReport(request(dir), client, dialogs);
    ASSERT_TRUE(route.ok());
    EXPECT_EQ(*route, BugReportRoute::MailLink);
    ASSERT_EQ(dialogs.addresses.size(), 1u);
    EXPECT_NE(dialogs.addresses[0].find("Log.txt"), std::string::npos);
  }
  // This client keeps its default result, which succeeds in the test above, so the empty recipient
  // alone leads to the link.
  auto noAddress = request(dir);
  noAddress.addresses.recipient = "";
  FakeMailClient client;
  test::FakeDialogs dialogs;
  EXPECT_EQ(*sendBugReport(noAddress, client, dialogs), BugReportRoute::MailLink);
}

TEST(BugReportTest, UnwritableLogSendsNothing) {
  FakeMailClient client;
  test::FakeDialogs dialogs;
  auto r = request("/nonexistent-dir-for-velmora");
  EXPECT_FALSE(sendBugReport(r, client, dialogs).ok());
  EXPECT_TRUE(dialogs.addresses.empty());
}

// The addresses are settings; an absent or empty one keeps its default.
TEST(BugReportTest, AddressesComeFromTheSettings) {
  MemoryStore store;
  const std::string key = "Software/Test";
  EXPECT_EQ(readBugReportAddresses(store, key).recipient, BugReportAddresses{}.recipient);
  ASSERT_TRUE(store.writeString(key, "BugReportRecipient", "me@example.org"));
  ASSERT_TRUE(store.writeString(key, "BugReportFallback", ""));
  // One changed and one empty value in the same read show that each address falls back on its own.
  const BugReportAddresses read = readBugReportAddresses(store, key);
  EXPECT_EQ(read.recipient, "me@example.org");
  EXPECT_EQ(read.fallback, BugReportAddresses{}.fallback);
}

}  // namespace
}  // namespace velmora
