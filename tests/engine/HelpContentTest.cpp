// The help, readmes and change log shipped with Velmora: the page built from
// each help source must show only pictures that exist beside it, link every
// index entry to an anchor, and give each chapter its screenshot.

#include <gtest/gtest.h>

#include <QString>
#include <regex>
#include <set>

#include "app/EmbeddedFiles.h"
#include "app/ShellIntegration.h"
#include "core/HelpLinks.h"
#include "core/HelpPage.h"
#include "core/Text.h"
#include "dialogs/HelpScreenshots.h"
#include "lists/TaskListFile.h"

namespace velmora {
namespace {

const HelpPageTexts kTexts{"Velmora help", "Help index", "Back", "TIP", "WARNING"};

std::string embedded(const char* resource) {
  const auto bytes = embeddedData(resource);
  EXPECT_TRUE(bytes.has_value()) << resource;
  return bytes.value_or("");
}

bool isUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUtf8() ==
             QByteArray(text.data(), static_cast<qsizetype>(text.size())) &&
         !QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
              .contains(QChar::ReplacementCharacter);
}

std::vector<std::string> matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
    found.push_back((*it)[1]);
  return found;
}

// The pictures the page may show: those written into the working directory
// at start, and the screenshots taken for the page.
std::set<std::string> availablePictures() {
  std::set<std::string> names;
  for (const WorkingFile& file : workingFiles()) names.insert(toLowerAscii(file.fileName));
  for (const HelpScreenshot& shot : helpScreenshots()) names.insert(toLowerAscii(shot.name));
  return names;
}

// Items per chapter (index 0: before the first chapter).
std::vector<int> itemsPerChapter(const std::vector<std::string>& lines) {
  std::vector<int> items{0};
  for (const std::string& line : lines) {
    if (containsIgnoreCase(line, "<TITRE1>")) items.push_back(0);
    if (containsIgnoreCase(line, "<PUCE1>")) ++items.back();
  }
  return items;
}

TEST(HelpContentTest, EachHelpPageShowsOnlyExistingPicturesAndLinksEveryEntry) {
  const std::set<std::string> pictures = availablePictures();
  std::set<std::string> screenshots;
  for (const HelpScreenshot& shot : helpScreenshots()) screenshots.insert(shot.name);

  for (const char* resource : {"VLMen_txt", "VLM_txt"}) {
    SCOPED_TRACE(resource);
    const std::string source = embedded(resource);
    EXPECT_TRUE(isUtf8(source));
    const std::vector<std::string> lines = splitTaskListText(source);
    std::string page;
    for (const std::string& line : buildHelpPage(lines, kTexts)) page += line + "\n";

    const std::vector<std::string> shown =
        matches(page, std::regex("SRC=([^ >]+)", std::regex::icase));
    EXPECT_GT(shown.size(), 60u);
    for (const std::string& name : shown)
      EXPECT_TRUE(pictures.count(toLowerAscii(name))) << "missing picture " << name;

    const std::vector<std::string> anchors = matches(page, std::regex("<A name=([0-9_]+)>"));
    const std::set<std::string> anchorSet(anchors.begin(), anchors.end());
    EXPECT_EQ(anchorSet.size(), anchors.size()) << "an anchor is defined twice";
    const auto links = matches(page, std::regex("<A href=Help\\.htm#([0-9_]+)>"));
    EXPECT_GT(links.size(), 40u);
    for (const std::string& link : links)
      EXPECT_TRUE(anchorSet.count(link)) << "no anchor for the index link " << link;

    // One chapter per area of the main window, each showing its screenshot.
    const std::vector<int> items = itemsPerChapter(lines);
    ASSERT_EQ(items.size(), 9u);
    for (int chapter = 1; chapter <= 8; ++chapter) {
      EXPECT_TRUE(screenshots.count(std::to_string(chapter) + ".bmp"));
      EXPECT_GT(items[chapter], 0) << "chapter " << chapter << " has no item";
    }

    // An item's heading ends at its one ":", "?" or "!"; a second one would
    // close the heading twice.
    for (const std::string& line : lines) {
      if (!containsIgnoreCase(line, "<PUCE1>")) continue;
      const auto marks = std::count_if(line.begin(), line.end(),
                                       [](char c) { return c == ':' || c == '?' || c == '!'; });
      EXPECT_EQ(marks, 1) << line;
    }
    EXPECT_EQ(source.find('&'), std::string::npos) << "write HTML entities, not a bare &";
  }
}

TEST(HelpContentTest, FrenchAndEnglishHelpHaveTheSameChaptersAndItems) {
  EXPECT_EQ(itemsPerChapter(splitTaskListText(embedded("VLM_txt"))),
            itemsPerChapter(splitTaskListText(embedded("VLMen_txt"))));
}

TEST(HelpContentTest, ReadmesAndChangeLogShowTheirVersionAndAreComplete) {
  std::set<std::string> texts;
  for (const char* resource :
       {"readme_en_txt", "readme_fr_txt", "readme_pt_br_txt", "readme_it_txt", "changelog"}) {
    SCOPED_TRACE(resource);
    const std::string text = embedded(resource);
    EXPECT_TRUE(isUtf8(text));
    EXPECT_NE(text.find("##VERSION##"), std::string::npos);
    // Every mark sits where it is replaced.
    EXPECT_EQ(replaceVersionMark(text, "1.2.3").find("##VERSION##"), std::string::npos);
    EXPECT_EQ(text.find("placeholder"), std::string::npos);
    EXPECT_TRUE(texts.insert(text).second) << "same text as another language";
  }
}

TEST(HelpContentTest, ThisProgramAndItsIconAreWhatTheDesktopEntriesUse) {
  const ShellIntegrationConfig config = ShellIntegrationConfig::forThisProgram();
  EXPECT_TRUE(endsWith(config.program, "/engine_tests")) << config.program;
  EXPECT_TRUE(startsWith(config.iconPng, "\x89PNG\r\n\x1A\n"));
}

}  // namespace
}  // namespace velmora
