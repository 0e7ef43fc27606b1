/*
 * Spells subtitle choices as encoder option text, letting the task line's own parser judge the
 * forms that carry a path, and cuts the stream id out of an audio chooser item.
 */
#include "core/StreamChoices.h"

#include "core/LangTexts.h"
#include "core/Sarouk.h"
#include "core/TaskLine.h"
#include "core/Text.h"

namespace velmora {
namespace {

// What the task line would refuse is refused here, before it becomes a job.
Result<std::string> checked(std::string text) {
  // The parsed result is dropped; both callers replace the empty message with their own.
  if (!parseSubtitleOptions(text)) return fail("");
  return text;
}

}  // namespace

Result<std::string> dvdSubtitleOption(std::string_view ifoPath, int position) {
  auto option = checked(" -ifo \"" + std::string(ifoPath) + "\" -sid " + std::to_string(position));
  if (!option)
    return fail("The title set's information file \"" + std::string(ifoPath) +
                "\" cannot be given to the encoder: its path holds a double quote.");
  return option;
}

std::string embeddedSubtitleOption(int position) {
  return "-sid " + std::to_string(position) + " ";
}

Result<std::string> subtitleFileOption(std::string_view path) {
  auto option = checked(" -sub \"" + std::string(path) + "\" ");
  if (option) return option;
  if (path.find('"') != std::string_view::npos)
    return fail(Lang("Lang_SubtitleQuote") + "\r" + std::string(path));
  return fail("No usable subtitle file name was given.");
}

std::string audioStreamId(std::string_view item) {
  // The prefix goes first, or the first word would be "Stream": "Stream 128: eng" leaves "128:
  // eng", then "128:", then "128".
  const std::string rest = trim(replaceAllIgnoreCase(item, "Stream ", ""));
  return trim(replaceAll(Sar_ExtraitMot(rest, 1, ' '), ":", ""));
}

}  // namespace velmora
