/*
 * Checks the percent-encoding and the mailto link built with it, where unencoded text from a path
 * could be read as part of the link's own syntax.
 */
#include "dialogs/MailLink.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(MailLinkTest, PercentEncodesEverythingButUnreservedCharacters) {
  EXPECT_EQ(percentEncode("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(percentEncode("a b&c=d?e#f%"), "a%20b%26c%3Dd%3Fe%23f%25");
  EXPECT_EQ(percentEncode("/x/\xC3\xA9"), "%2Fx%2F%C3%A9");
  // The second argument lists extra characters to leave as they are; other reserved bytes become %
  // and two uppercase hex digits.
  EXPECT_EQ(percentEncode("a@b", "@"), "a@b");
  EXPECT_EQ(percentEncode(""), "");
}

TEST(MailLinkTest, BugReportLinkNamesTheLogFile) {
  EXPECT_EQ(bugReportMailLink("bugs@velmora.invalid", "/tmp/w x/Log.txt"),
            "mailto:bugs@velmora.invalid?subject=Velmora%20Bug%20Report"
            "&body=Please%20attach%20the%20file%20%2Ftmp%2Fw%20x%2FLog.txt%2C%20thank%20you%20%21");
  // A path cannot add fields of its own to the link.
  EXPECT_EQ(bugReportMailLink("a@b", "/t/&cc=x@y/Log.txt").find("&cc="), std::string::npos);
}

}  // namespace
}  // namespace velmora
