// Subtitle files handed to the encoder: cut into pieces of the grid.
//
// Two readings of every input: the input as a file (no crash, the result is
// a file the cutter reads as cut already), and the input as the recipe of a
// file of known lines (the bytes give each line's times and text, the file
// is written in one of the two formats), whose cut must give each line's
// times back in pieces on the grid, in the same format.

#include "fuzz/SubtitleFuzz.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/SubtitlePieces.h"

namespace velmora::fuzz {
namespace {

// ---- the input as a file --------------------------------------------------

std::string cutTwice(std::string_view input) {
  const std::optional<SubtitlePieces> cut = subtitleInPieces(input);
  if (!cut) return "";
  if (cut->lines <= 0 || cut->pieces < cut->lines) return "fewer pieces than lines";
  const std::optional<SubtitlePieces> again = subtitleInPieces(cut->text);
  if (!again) return "the cut text is no subtitle file the cutter reads";
  if (again->lines != cut->pieces) return "the cut text reads as another number of lines";
  if (again->text != cut->text) return "a cut text changes when cut again";
  return "";
}

// ---- the input as a recipe ------------------------------------------------

struct Line {
  long long start = 0;  // ms
  long long end = 0;
  std::string text;
};

struct Recipe {
  bool subStation = false;
  bool crlf = false;
  bool mark = false;
  bool numbered = true;
  std::vector<Line> lines;
};

class Bytes {
 public:
  explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
  bool empty() const { return at_ >= bytes_.size(); }
  unsigned next() { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : 0; }
  unsigned next16() {
    const unsigned low = next();
    return low | next() << 8;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// A line of 6 bytes: its start after the previous line's (or before it:
// lines overlap) by a gap of milliseconds to thousands of hours, its length
// (10 ms to 20 s) and its text. SubStation counts centiseconds.
Recipe recipeOf(std::string_view input) {
  Bytes bytes(input);
  Recipe recipe;
  const unsigned flags = bytes.next();
  recipe.subStation = flags & 1;
  recipe.crlf = flags & 2;
  recipe.mark = flags & 4;
  recipe.numbered = !(flags & 8);
  const long long unit = recipe.subStation ? 10 : 1;
  long long previous = 0;
  while (!bytes.empty() && recipe.lines.size() < 40) {
    const unsigned shape = bytes.next();
    const long long scale = (shape & 3) == 3 ? 360000 : (shape & 3) == 2 ? 100 : 1;
    const long long gap = static_cast<long long>(bytes.next16()) * scale;
    const long long length = 10 + static_cast<long long>(bytes.next16() % 20000);
    Line line;
    line.start = (shape & 4 ? std::max(0LL, previous - gap) : previous + gap) / unit * unit;
    line.end = line.start + length / unit * unit;
    const unsigned word = bytes.next();
    line.text = std::string(1 + word % 5, static_cast<char>('a' + word % 26));
    if (shape & 8) line.text += " <i>" + line.text + "</i>";
    previous = line.start;
    recipe.lines.push_back(line);
  }
  return recipe;
}

std::string clock(long long ms, bool subStation) {
  char text[48];
  const long long h = ms / 3600000, m = ms / 60000 % 60, s = ms / 1000 % 60;
  if (subStation)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%02lld", h, m, s, ms % 1000 / 10);
  else
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld,%03lld", h, m, s, ms % 1000);
  return text;
}

const char* kScriptHead[] = {
    "[Script Info]",
    "ScriptType: v4.00+",
    "",
    "[V4+ Styles]",
    "Format: Name, Fontname, Fontsize",
    "Style: Default,Arial,16",
    "",
    "[Events]",
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text"};

// A dialogue's fields after its times, up to its text.
constexpr std::string_view kFields = ",Default,,0,0,0,,";

std::string fileOf(const Recipe& recipe) {
  const std::string end = recipe.crlf ? "\r\n" : "\n";
  std::string text = recipe.mark ? "\xEF\xBB\xBF" : "";
  if (recipe.subStation) {
    for (const char* line : kScriptHead) text += line + end;
    for (const Line& line : recipe.lines)
      text += "Dialogue: 0," + clock(line.start, true) + "," + clock(line.end, true) +
              std::string(kFields) + line.text + end;
    return text;
  }
  for (size_t i = 0; i < recipe.lines.size(); ++i) {
    const Line& line = recipe.lines[i];
    if (recipe.numbered) text += std::to_string(i + 1) + end;
    text +=
        clock(line.start, false) + " --> " + clock(line.end, false) + end + line.text + end + end;
  }
  return text;
}

// The lines of the cut text, in the format it was written in: SubStation's
// dialogues, SubRip's blocks (numbered from 1, a time line, one text line).
// nullopt when the text is not so written.
std::optional<std::vector<Line>> cutLines(const std::string& text, const Recipe& recipe) {
  const std::string end = recipe.crlf ? "\r\n" : "\n";
  std::string_view rest = text;
  const std::string_view mark = recipe.mark ? "\xEF\xBB\xBF" : "";
  if (rest.substr(0, mark.size()) != mark) return std::nullopt;
  rest.remove_prefix(mark.size());
  std::vector<std::string> lines;
  while (!rest.empty()) {
    const size_t stop = rest.find(end);
    if (stop == std::string_view::npos) return std::nullopt;  // every line ends as the file's do
    lines.emplace_back(rest.substr(0, stop));
    rest.remove_prefix(stop + end.size());
  }
  auto readClock = [&](std::string_view clockText) -> std::optional<long long> {
    long long h = 0, m = 0, s = 0, f = 0;
    const std::string copy(clockText);
    char tail = 0;
    const char* format = recipe.subStation ? "%lld:%lld:%lld.%lld%c" : "%lld:%lld:%lld,%lld%c";
    if (std::sscanf(copy.c_str(), format, &h, &m, &s, &f, &tail) != 4) return std::nullopt;
    if (clock(((h * 60 + m) * 60 + s) * 1000 + f * (recipe.subStation ? 10 : 1),
              recipe.subStation) != copy)
      return std::nullopt;  // not in the format's own spelling
    return ((h * 60 + m) * 60 + s) * 1000 + f * (recipe.subStation ? 10 : 1);
  };
  std::vector<Line> out;
  size_t i = 0;
  if (recipe.subStation) {
    for (const char* head : kScriptHead)
      if (i >= lines.size() || lines[i++] != head) return std::nullopt;
    for (; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      const size_t a = line.find(','), b = line.find(',', a + 1), c = line.find(',', b + 1);
      if (line.rfind("Dialogue: 0,", 0) != 0 || c == std::string::npos) return std::nullopt;
      const auto start = readClock(std::string_view(line).substr(a + 1, b - a - 1));
      const auto stop = readClock(std::string_view(line).substr(b + 1, c - b - 1));
      const std::string_view tail = std::string_view(line).substr(c);
      if (!start || !stop || tail.substr(0, kFields.size()) != kFields) return std::nullopt;
      out.push_back({*start, *stop, std::string(tail.substr(kFields.size()))});
    }
    return out;
  }
  for (; i < lines.size(); i += 4) {
    if (i + 3 >= lines.size() || lines[i] != std::to_string(out.size() + 1) ||
        !lines[i + 3].empty())
      return std::nullopt;
    const std::string& times = lines[i + 1];
    const size_t arrow = times.find(" --> ");
    if (arrow == std::string::npos) return std::nullopt;
    const auto start = readClock(std::string_view(times).substr(0, arrow));
    const auto stop = readClock(std::string_view(times).substr(arrow + 5));
    if (!start || !stop) return std::nullopt;
    out.push_back({*start, *stop, lines[i + 2]});
  }
  return out;
}

bool overlapsAnother(const std::vector<Line>& lines, size_t index) {
  for (size_t j = 0; j < lines.size(); ++j)
    if (j != index &&
        std::max(lines[j].start, lines[index].start) < std::min(lines[j].end, lines[index].end))
      return true;
  return false;
}

// The pieces a line must come out as: whole when it overlaps another, else
// cut at every line of the grid at least 10 ms inside it.
std::vector<Line> expectedPieces(const std::vector<Line>& lines, size_t index) {
  const Line& line = lines[index];
  if (overlapsAnother(lines, index)) return {line};
  std::vector<Line> pieces;
  long long from = line.start;
  for (long long grid = (line.start / kSubtitlePieceMs + 1) * kSubtitlePieceMs;
       grid <= line.end - 10; grid += kSubtitlePieceMs) {
    if (grid < line.start + 10) continue;
    pieces.push_back({from, grid, line.text});
    from = grid;
  }
  pieces.push_back({from, line.end, line.text});
  return pieces;
}

std::string describe(const Line& line) {
  return std::to_string(line.start) + "-" + std::to_string(line.end) + " \"" + line.text + "\"";
}

std::string cutRecipe(std::string_view input) {
  const Recipe recipe = recipeOf(input);
  if (recipe.lines.empty()) return "";
  const std::optional<SubtitlePieces> cut = subtitleInPieces(fileOf(recipe));
  if (!cut) return "a file of readable lines is not cut";
  if (cut->lines != static_cast<int>(recipe.lines.size())) return "lines lost or added";
  const std::optional<std::vector<Line>> pieces = cutLines(cut->text, recipe);
  if (!pieces) return "the cut file is not written in its own format";
  if (static_cast<int>(pieces->size()) != cut->pieces) return "the count of pieces is wrong";
  size_t at = 0;
  for (size_t i = 0; i < recipe.lines.size(); ++i)
    for (const Line& piece : expectedPieces(recipe.lines, i)) {
      if (at >= pieces->size()) return "pieces missing for line " + describe(recipe.lines[i]);
      const Line& got = (*pieces)[at++];
      if (got.start != piece.start || got.end != piece.end || got.text != piece.text)
        return "line " + describe(recipe.lines[i]) + ": piece " + describe(got) + " instead of " +
               describe(piece);
    }
  if (at != pieces->size()) return "pieces beyond the file's lines";
  return "";
}

}  // namespace

std::string subtitleFile(std::string_view input) {
  if (std::string problem = cutTwice(input); !problem.empty()) return problem;
  return cutRecipe(input);
}

}  // namespace velmora::fuzz
