/*
 * Checks the two layers of escaping in desktop entries: shell-like quoting of the words of an Exec
 * line, and the string escapes of the values in the file. The second test writes an entry, looks
 * at the raw text, then reads it back, so writer and reader are held to the same rules.
 */
#include "platform/DesktopEntry.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DesktopEntryTest, ExecLineQuotesEachWordThatNeedsIt) {
  struct Case {
    std::vector<std::string> words;
    const char* fieldCodes;
    const char* exec;
  };
  // A percent sign is doubled but needs no quotes by itself, a space or an apostrophe does, and an
  // empty word becomes a quoted pair so the argument is not lost. The field code follows unquoted.
  const Case cases[] = {
      {{"/usr/bin/velmora"}, "%f", "/usr/bin/velmora %f"},
      {{"/opt/my app/velmora", "-play"}, "%f", "\"/opt/my app/velmora\" -play %f"},
      {{"/opt/it's/velmora"}, "", "\"/opt/it's/velmora\""},
      {{"/opt/a\"b/v$x`y"}, "%f", "\"/opt/a\\\"b/v\\$x\\`y\" %f"},
      {{"/opt/back\\slash/velmora"}, "", "\"/opt/back\\\\slash/velmora\""},
      {{"/opt/100%/velmora"}, "%f", "/opt/100%%/velmora %f"},
      {{"/opt/50% off/velmora"}, "%f", "\"/opt/50%% off/velmora\" %f"},
      {{""}, "", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(desktopExecLine(c.words, c.fieldCodes), c.exec) << c.exec;
}

TEST(DesktopEntryTest, ValuesReadBackAsWritten) {
  DesktopEntryText entry;
  entry.group("Desktop Entry");
  entry.add("Name", "Velmora");
  // The single backslash of the folder becomes two by Exec quoting and four in the file; reading
  // back undoes only the file's layer and gives two.
  entry.add("Exec", desktopExecLine({"/opt/a\\b c/velmora"}, "%f"));
  entry.add("Comment", "two\nlines\tand a \\");
  entry.addList("MimeType", {"video/mp4", "odd;type"});
  entry.group("Desktop Action play");
  entry.add("Name", "Lire avec Velmora");
  entry.add("Name[fr]", "ignored: another key");

  const std::string& text = entry.text();
  EXPECT_NE(text.find("MimeType=video/mp4;odd\\;type;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n\n[Desktop Action play]\n"), std::string::npos) << text;
  // Exec keeps its quoting; the string escape doubles the backslash once more.
  EXPECT_NE(text.find("Exec=\"/opt/a\\\\\\\\b c/velmora\" %f\n"), std::string::npos) << text;

  EXPECT_EQ(desktopEntryValue(text, "Desktop Entry", "Comment"), "two\nlines\tand a \\");
  EXPECT_EQ(desktopEntryValue(text, "Desktop Entry", "Exec"), "\"/opt/a\\\\b c/velmora\" %f");
  EXPECT_EQ(desktopEntryValue(text, "Desktop Action play", "Name"), "Lire avec Velmora");
  // Group names must match whole: this one is only the start of "Desktop Action play".
  EXPECT_EQ(desktopEntryValue(text, "Desktop Action", "Name"), std::nullopt);
  EXPECT_EQ(desktopEntryValue(text, "Desktop Entry", "Icon"), std::nullopt);
  EXPECT_EQ(
      desktopEntryValue("# only a comment\nName=outside any group\n", "Desktop Entry", "Name"),
      std::nullopt);
}

}  // namespace
}  // namespace velmora
