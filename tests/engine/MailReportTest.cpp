/*
 * Checks how sendMail() completes a message, hands it to a mail client and turns a failure into
 * readable text. FakeMailClient takes the client's place: it keeps the last message and returns a
 * code chosen by the test, where 0 means success and getMAPIError() supplies the wording for a
 * failure.
 */
#include "dialogs/MailReport.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class FakeMailClient final : public MailHandOff {
 public:
  int send(const MailMessage& m) override {
    ++calls;
    last = m;
    return result;
  }
  int result = 0;
  int calls = 0;
  MailMessage last;
};

const std::string kPrefix = "Unable to send email message.\n\nReason: ";

TEST(MailReportTest, DescribesMailErrorCodes) {
  EXPECT_EQ(getMAPIError(1), "User cancelled request");
  EXPECT_EQ(getMAPIError(18), "Text too large.");
  EXPECT_EQ(getMAPIError(26), "Not supported");
  EXPECT_EQ(getMAPIError(7), "Unknown Error Code: 7");
  // 0 is success to sendMail(), so it has no text of its own here and falls back to the number.
  EXPECT_EQ(getMAPIError(0), "Unknown Error Code: 0");
  EXPECT_EQ(getMAPIError(-3), "Unknown Error Code: -3");
}

TEST(MailReportTest, HandsOverTheMessageWithItsFallbacks) {
  FakeMailClient client;
  Status s = sendMail(client, "", "a@b.org", "", "me@c.org", "", "", "/w/Log.txt");
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(client.last.recipientName, "a@b.org");
  EXPECT_EQ(client.last.recipientAddress, "a@b.org");
  // Each name falls back to its address. The SMTP: prefix goes on the originator's address but not
  // on the recipient's, and it stays even when the originator's address is empty, as in the second
  // call.
  EXPECT_EQ(client.last.originatorName, "me@c.org");
  EXPECT_EQ(client.last.originatorAddress, "SMTP:me@c.org");
  EXPECT_EQ(client.last.subject, "<Unspecified Subject>");
  EXPECT_EQ(client.last.note, "Please see the attached file.");
  EXPECT_EQ(client.last.attachment, "/w/Log.txt");
  EXPECT_TRUE(client.last.showDialog);

  ASSERT_TRUE(sendMail(client, "Author", "a@b.org", "Me", "", "Subj", "Body", "", false).ok());
  EXPECT_EQ(client.last.recipientName, "Author");
  EXPECT_EQ(client.last.originatorName, "Me");
  EXPECT_EQ(client.last.originatorAddress, "SMTP:");
  EXPECT_EQ(client.last.note, "Body");
  EXPECT_EQ(client.last.attachment, "");
  EXPECT_FALSE(client.last.showDialog);
}

TEST(MailReportTest, FailuresCarryTheirReasons) {
  FakeMailClient client;
  Status noAddress = sendMail(client, "x", "", "", "", "s", "c", "");
  EXPECT_EQ(noAddress.error(), kPrefix + "Target email address not specified.");
  Status empty = sendMail(client, "x", "a@b.org", "", "", "s", "", "");
  EXPECT_EQ(empty.error(), kPrefix + "Tried to send an empty message (no content or attachment).");
  // Both checks run before the hand-off, so the client is not called for a message that cannot be
  // sent.
  EXPECT_EQ(client.calls, 0);

  client.result = 1;  // the user cancelled the client's dialog: a failure too
  Status cancelled = sendMail(client, "x", "a@b.org", "", "", "s", "c", "");
  EXPECT_EQ(cancelled.error(), kPrefix + "MAPI triggered an error (User cancelled request).");
  client.result = 7;
  EXPECT_EQ(sendMail(client, "x", "a@b.org", "", "", "s", "c", "").error(),
            kPrefix + "MAPI triggered an error (Unknown Error Code: 7).");
}

}  // namespace
}  // namespace velmora
