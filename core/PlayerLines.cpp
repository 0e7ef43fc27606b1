#include "core/PlayerLines.h"

#include <utility>

#include "core/Sarouk.h"
#include "core/Text.h"

namespace velmora {
namespace {

bool hasControlCharacter(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20) return true;
  return false;
}

// A piece holding a line break would start a line of its own, so such
// pieces are replaced before the text is cut into lines.
std::string blankOutSource(std::string_view output, std::string_view sourcePath) {
  std::string text(output);
  if (sourcePath.empty()) return text;
  const std::pair<std::string, const char*> pieces[] = {
      {std::string(sourcePath), "<source>"},
      {Sar_ReductionChemin(sourcePath), "<folder>"},
      {Sar_NomFichier(sourcePath), "<name>"},
  };
  for (const auto& [piece, placeholder] : pieces)
    if (!piece.empty() && hasControlCharacter(piece)) text = replaceAll(text, piece, placeholder);
  return text;
}

}  // namespace

std::vector<std::string> playerOwnLines(std::string_view output, std::string_view sourcePath) {
  std::vector<std::string> lines;
  bool inTagValue = false;
  for (std::string& line : split(blankOutSource(output, sourcePath), '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (startsWith(line, "ID_CLIP_INFO_NAME") || startsWith(line, "ID_CLIP_INFO_N="))
      inTagValue = false;
    else if (inTagValue)
      continue;
    else if (startsWith(line, "ID_CLIP_INFO_VALUE"))
      inTagValue = true;
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace velmora
