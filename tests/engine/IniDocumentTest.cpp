/*
 * Checks the ini reader and writer on text in memory: a document is parsed, read with typed
 * getters or changed, and compared through text(). Plain parsing is lenient and the getters return
 * the caller's default for a missing or unfit value, whereas strict parsing reports the first bad
 * line.
 */
#include "lists/IniDocument.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(IniDocumentTest, ReadsSectionsAndKeysWithoutRegardToCase) {
  const IniDocument d = IniDocument::parse(
      "; preset\r\n[options]\r\n  videoquality = 7 \r\nName=\"two words\"\r\nEmpty=\r\n"
      "[OPTIONS]\r\nVideoQuality=99\r\n[AdvancedOptions]\nDevice=PC\n");
  EXPECT_TRUE(d.hasSection("Options"));
  // Spaces around names and values are dropped, and the repeated section's 99 is not seen.
  EXPECT_EQ(d.readInteger("Options", "VideoQuality", 12), 7) << "the first section counts";
  EXPECT_EQ(d.readString("Options", "name", "-"), "two words");
  EXPECT_EQ(d.readString("Options", "Empty", "-"), "") << "present but empty is not missing";
  EXPECT_EQ(d.readString("Options", "Missing", "-"), "-");
  EXPECT_EQ(d.readString("advancedoptions", "DEVICE", "-"), "PC");
  EXPECT_EQ(d.readString("Nowhere", "Device", "-"), "-");
}

TEST(IniDocumentTest, IntegersAndTruthValuesFallBackOnAnythingElse) {
  const IniDocument d =
      IniDocument::parse("[S]\nA=-3\nB=abc\nC=1.5\nD=99999999999\nT=2\nF=0\nX=yes\n");
  EXPECT_EQ(d.readInteger("S", "A", 5), -3);
  EXPECT_EQ(d.readInteger("S", "B", 5), 5);
  EXPECT_EQ(d.readInteger("S", "C", 5), 5);
  EXPECT_EQ(d.readInteger("S", "D", 5), 5) << "too large for an int";
  EXPECT_TRUE(d.readBool("S", "T", false)) << "any whole number but 0 is true";
  EXPECT_FALSE(d.readBool("S", "F", true));
  // Read with both defaults, "yes" gives back whichever was passed, so it counts as unfit and not
  // as true.
  EXPECT_TRUE(d.readBool("S", "X", true));
  EXPECT_FALSE(d.readBool("S", "X", false));
}

TEST(IniDocumentTest, WritingUpdatesInPlaceAndKeepsEveryOtherLine) {
  IniDocument d =
      IniDocument::parse("; kept comment\n[Options]\nvideoquality=3\nCustom=x\n\n[Other]\nKey=1\n");
  // The line stays where it is but takes the writer's spelling of the key.
  d.writeInteger("Options", "VideoQuality", 9);
  // A new key goes after the section's last entry, before the blank line that parts it from the
  // next section.
  d.writeInteger("Options", "AudioQuality", 2);
  d.writeBool("AdvancedOptions", "VHQ", true);
  // Each CR and LF becomes a space, so a value cannot start a new line and open a section of its
  // own.
  d.writeString("AdvancedOptions", "Device", "bad\r\n[Options]\r\nx");
  EXPECT_EQ(
      d.text(),
      "; kept comment\n[Options]\nVideoQuality=9\nCustom=x\nAudioQuality=2\n\n[Other]\nKey=1\n"
      "[AdvancedOptions]\nVHQ=1\nDevice=bad  [Options]  x\n");
  EXPECT_EQ(IniDocument::parse(d.text()).readInteger("Options", "VideoQuality", 0), 9);
}

TEST(IniDocumentTest, NewDocumentsEndLinesWithCrLf) {
  IniDocument d;
  d.writeInteger("Options", "Sound", 4);
  EXPECT_EQ(d.text(), "[Options]\r\nSound=4\r\n");
}

TEST(IniDocumentTest, StrictParsingNamesTheFirstBadLine) {
  EXPECT_TRUE(IniDocument::parseStrict("# c\n[A]\nk=v\n\n; c\n").ok());
  const auto noSection = IniDocument::parseStrict("k=v\n[A]\n");
  ASSERT_FALSE(noSection.ok());
  EXPECT_NE(noSection.error().find("line 1"), std::string::npos) << noSection.error();
  // The literal is split because the E would otherwise be read as part of the hex escape.
  const auto garbage = IniDocument::parseStrict(
      "[A]\nk=v\n\x7f"
      "ELF binary\n");
  ASSERT_FALSE(garbage.ok());
  EXPECT_NE(garbage.error().find("line 3"), std::string::npos) << garbage.error();
  EXPECT_FALSE(IniDocument::parseStrict("[A]\n=v\n").ok()) << "a key needs a name";
}

}  // namespace
}  // namespace velmora
