/*
 * Checks how the two script dialects spell program names, quoted values and whole scripts: batch
 * doubles percent signs and ends lines with CR LF, sh leaves them alone and uses LF.
 */
#include "core/ScriptDialect.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ScriptDialectTest, BatchSpellsWindowsScripts) {
  const auto& d = ScriptDialect::batch();
  EXPECT_EQ(d.program("mencoder"), ".\\mencoder.exe");
  EXPECT_EQ(d.quote("C:\\Out\\a b.avi"), "\"C:\\Out\\a b.avi\"");
  EXPECT_EQ(d.scriptText({"echo 50%", "x"}), "echo 50%%\r\nx\r\n");
  EXPECT_FALSE(d.isPosix());
}

TEST(ScriptDialectTest, PosixQuotesEveryValueAsOneWord) {
  const auto& d = ScriptDialect::posix();
  EXPECT_EQ(d.program("VidIzo"), "./VidIzo");
  EXPECT_EQ(d.quote("/a b/c.avi"), "'/a b/c.avi'");
  // The quote is closed, an escaped quote added, then reopened.
  EXPECT_EQ(d.quote("it's"), "'it'\\''s'");
  EXPECT_EQ(d.quote(""), "''");
  EXPECT_EQ(d.scriptText({"echo 50%", "x"}), "echo 50%\nx\n");
  EXPECT_TRUE(d.isPosix());
}

}  // namespace
}  // namespace velmora
