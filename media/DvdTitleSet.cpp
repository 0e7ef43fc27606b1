/*
 * Finds the VOB parts of a DVD title set, renumbers them on disk to close gaps, and parses the
 * information text that may lie beside them. closeUpTitleSetParts takes its prefix from prefixOf,
 * counts upward from part 2 and calls closeGap at the first missing number; the count and the
 * failed moves gather in one TitleSetParts.
 */
#include "media/DvdTitleSet.h"

#include <fstream>
#include <sstream>

#include "core/Sarouk.h"
#include "core/SourceNames.h"
#include "core/Text.h"
#include "media/CaseBlindFiles.h"

namespace velmora {
namespace {

constexpr int kLastInfoNumber = 36;
constexpr int kLastMovedPart = 20;
constexpr std::string_view kPartOneEnding = "_1.vob";

std::string prefixOf(const std::string& source) {
  const std::string folder = Sar_ReductionChemin(source);
  std::string prefix = vobPrefix(source);
  // There is no early exit, so the last match wins: with information files 01 and 03 present, the
  // prefix becomes that of 03.
  for (int number = 0; number <= kLastInfoNumber; ++number)
    if (fileExistsIgnoringCase(titleSetPrefix(folder, number) + "_INFO.txt"))
      prefix = titleSetPrefix(folder, number);
  // Take the letter case of the files themselves, so the names built from
  // the prefix are the names on disk.
  const std::string first = findFileIgnoringCase(vobPartName(prefix, 1));
  // Cuts the six characters of "_1.vob" in whatever case the disk has them: "/dvd/VTS_01_1.VOB"
  // gives "/dvd/VTS_01".
  if (!first.empty()) prefix = first.substr(0, first.size() - kPartOneEnding.size());
  return prefix;
}

// Moves the parts above the gap at `missing` down, in ascending order.
void closeGap(TitleSetParts& parts, int missing) {
  // The next free number, advanced after a successful move. With parts 1, 2, 4 and 6, missing is
  // 3: part 4 becomes 3, part 6 becomes 4, and nbVobs goes from 2 to 4. Ascending order keeps each
  // target number already vacated or absent.
  int target = missing;
  for (int number = missing; number <= kLastMovedPart; ++number) {
    const std::string from = findFileIgnoringCase(vobPartName(parts.fich_vob, number));
    if (from.empty()) continue;
    const std::string extension = from.substr(from.size() - 4);  // ".vob" or ".VOB"
    const std::string to = removeExtension(vobPartName(parts.fich_vob, target)) + extension;
    if (Status moved = moveWithoutReplacing(from, to); !moved) {
      parts.problems.push_back(moved.error());
      return;
    }
    ++parts.nbVobs;
    ++target;
  }
}

}  // namespace

bool isTitleSetSource(const std::string& source) {
  return looksLikeFirstVobPart(source) && fileExistsIgnoringCase(titleSetIfoCandidate(source));
}

std::string titleSetIfoFile(const std::string& source) {
  const std::string spelled = titleSetIfoPath(source);
  const std::string found = findFileIgnoringCase(spelled);
  return found.empty() ? spelled : found;
}

TitleSetParts closeUpTitleSetParts(const std::string& source) {
  TitleSetParts parts;
  parts.fich_vob = prefixOf(source);
  // The loop ends at the first absent number, even when that is simply the one after the last
  // part; closeGap then finds nothing to move.
  for (int number = 2;; ++number) {
    if (fileExistsIgnoringCase(vobPartName(parts.fich_vob, number))) {
      ++parts.nbVobs;
      continue;
    }
    closeGap(parts, number);
    return parts;
  }
}

Result<TitleSetInfo> parseTitleSetInfo(const std::string& text, const std::string& path) {
  std::vector<std::string> lines = split(text, '\n');
  // One empty last element, as left by a final newline, does not count towards the seven lines.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (std::string& line : lines)
    if (endsWith(line, "\r")) line.pop_back();
  if (lines.size() < 7)
    return fail("The DVD information file \"" + path + "\" has fewer than 7 lines.");
  const std::string frames = trim(replaceAllIgnoreCase(lines[6], "Frames: ", ""));
  const auto count = parseWholeNumber(frames);
  if (!isDigits(frames) || !count)
    return fail("The DVD information file \"" + path + "\": \"" + frames +
                "\" is not a number of frames.");
  return TitleSetInfo{replaceAllIgnoreCase(lines[4], "Name: ", ""), *count};
}

Result<TitleSetInfo> readTitleSetInfo(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("The DVD information file \"" + path + "\" cannot be read.");
  std::ostringstream text;
  text << in.rdbuf();
  return parseTitleSetInfo(text.str(), path);
}

}  // namespace velmora
