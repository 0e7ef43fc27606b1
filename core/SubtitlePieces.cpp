#include "core/SubtitlePieces.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "core/Text.h"

namespace velmora {
namespace {

// The encoder's subtitle clock counts centiseconds: no piece is shorter.
constexpr long long kShortestPieceMs = 10;
// A line that lasts days (a damaged time) would come out in millions of
// pieces: a text whose pieces would pass kCutTextGrowth times its size
// and kCutTextFloor is left as it is. A film's subtitles, cut, make 10 to
// 20 times their size (lines of 2 to 5 s, 10 to 25 pieces each).
constexpr size_t kCutTextGrowth = 64;
constexpr size_t kCutTextFloor = 256 * 1024;

struct Span {
  long long start = 0;  // ms
  long long end = 0;
};

struct Lines {
  std::vector<std::string> lines;
  std::string end = "\n";  // the text's line end
  std::string mark;        // a leading UTF-8 mark
  size_t largestCut = 0;   // the most bytes the cut text may hold
};

Lines splitLines(std::string_view text) {
  Lines out;
  out.largestCut = kCutTextFloor + kCutTextGrowth * text.size();
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    out.mark = text.substr(0, 3);
    text.remove_prefix(3);
  }
  const size_t firstEnd = text.find('\n');
  if (firstEnd != std::string_view::npos && firstEnd > 0 && text[firstEnd - 1] == '\r')
    out.end = "\r\n";
  size_t start = 0;
  while (start < text.size()) {
    size_t stop = text.find('\n', start);
    if (stop == std::string_view::npos) stop = text.size();
    std::string_view line = text.substr(start, stop - start);
    // Every CR before the LF is the line's end (a CR CR LF: an editor's
    // CR LF written once more in text mode); kept, one would become text.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.lines.emplace_back(line);
    start = stop + 1;
  }
  return out;
}

bool blank(std::string_view line) { return trim(line).empty(); }

// Reads a whole number at `at` in `text`, moving past it.
std::optional<long long> number(std::string_view text, size_t& at, size_t maxDigits = 9) {
  const size_t from = at;
  while (at < text.size() && at - from < maxDigits && text[at] >= '0' && text[at] <= '9') ++at;
  if (at == from) return std::nullopt;
  return parseWholeNumber(text.substr(from, at - from));
}

bool skip(std::string_view text, size_t& at, std::string_view chars) {
  if (at < text.size() && chars.find(text[at]) != std::string_view::npos) {
    ++at;
    return true;
  }
  return false;
}

void skipSpaces(std::string_view text, size_t& at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
}

// The first time past the clock's nine digits of hours.
constexpr long long kClockEndMs = 1'000'000'000LL * 3'600'000;

// "H:MM:SS<sep>F" in ms; F counts `fractionUnitMs` each (1 for SubRip's
// milliseconds, 10 for SubStation's centiseconds).
std::optional<long long> clockTime(std::string_view text, size_t& at, std::string_view separators,
                                   long long fractionUnitMs) {
  const auto hours = number(text, at);
  if (!hours || !skip(text, at, ":")) return std::nullopt;
  const auto minutes = number(text, at, 2);
  if (!minutes || !skip(text, at, ":")) return std::nullopt;
  const auto seconds = number(text, at, 2);
  if (!seconds || !skip(text, at, separators)) return std::nullopt;
  const auto fraction = number(text, at, 3);
  if (!fraction) return std::nullopt;
  const long long ms =
      ((*hours * 60 + *minutes) * 60 + *seconds) * 1000 + *fraction * fractionUnitMs;
  // Minutes and seconds past 59 carry into the hours; a time whose hours
  // then pass nine digits would be written as one that does not read.
  if (ms >= kClockEndMs) return std::nullopt;
  return ms;
}

std::string clockText(long long ms, bool subRip) {
  char text[48];
  const long long h = ms / 3600000, m = ms / 60000 % 60, s = ms / 1000 % 60;
  if (subRip)
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld,%03lld", h, m, s, ms % 1000);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%02lld", h, m, s, ms % 1000 / 10);
  return text;
}

// The pieces of `span`, cut at the grid's lines inside it.
std::vector<Span> piecesOf(Span span) {
  std::vector<Span> pieces;
  long long from = span.start;
  long long cut =
      (from + kShortestPieceMs + kSubtitlePieceMs - 1) / kSubtitlePieceMs * kSubtitlePieceMs;
  for (; cut <= span.end - kShortestPieceMs; cut += kSubtitlePieceMs) {
    pieces.push_back({from, cut});
    from = cut;
  }
  pieces.push_back({from, span.end});
  return pieces;
}

// Which spans overlap another one.
std::vector<bool> overlapping(const std::vector<Span>& spans) {
  std::vector<size_t> order(spans.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return spans[a].start < spans[b].start; });
  std::vector<bool> overlaps(spans.size(), false);
  std::optional<size_t> reaching;  // the span reaching furthest so far
  for (size_t index : order) {
    if (reaching && spans[index].start < spans[*reaching].end)
      overlaps[index] = overlaps[*reaching] = true;
    if (!reaching || spans[index].end > spans[*reaching].end) reaching = index;
  }
  return overlaps;
}

std::vector<Span> splitUnlessOverlapping(const Span& span, bool overlaps) {
  return overlaps ? std::vector<Span>{span} : piecesOf(span);
}

// How many pieces piecesOf(span) makes, without making them.
long long pieceCount(const Span& span, bool overlaps) {
  const long long first =
      (span.start + kShortestPieceMs + kSubtitlePieceMs - 1) / kSubtitlePieceMs * kSubtitlePieceMs;
  const long long last = span.end - kShortestPieceMs;
  if (overlaps || first > last) return 1;
  return (last - first) / kSubtitlePieceMs + 2;
}

// Whether the pieces of every span, `pieceBytes[i]` bytes each, stay within
// `largest` bytes.
bool cutTextFits(const std::vector<Span>& spans, const std::vector<bool>& overlaps,
                 const std::vector<size_t>& pieceBytes, size_t largest) {
  size_t total = 0;
  for (size_t i = 0; i < spans.size(); ++i) {
    const long long count = pieceCount(spans[i], overlaps[i]);
    if (count > static_cast<long long>(largest)) return false;
    total += static_cast<size_t>(count) * pieceBytes[i];
    if (total > largest) return false;
  }
  return true;
}

// ---- SubRip -----------------------------------------------------------------

struct SubRipBlock {
  Span span;
  std::string suffix;  // what follows the end time on its line (positions)
  std::vector<std::string> text;
};

std::optional<SubRipBlock> subRipTimes(std::string_view line) {
  size_t at = 0;
  skipSpaces(line, at);
  SubRipBlock block;
  const auto start = clockTime(line, at, ",.:", 1);
  skipSpaces(line, at);
  if (!start || line.substr(at, 3) != "-->") return std::nullopt;
  at += 3;
  skipSpaces(line, at);
  const auto end = clockTime(line, at, ",.:", 1);
  if (!end) return std::nullopt;
  block.span = {*start, *end};
  block.suffix = std::string(line.substr(at));
  return block;
}

std::optional<std::vector<SubRipBlock>> readSubRip(const std::vector<std::string>& lines) {
  std::vector<SubRipBlock> blocks;
  for (size_t i = 0; i < lines.size();) {
    if (blank(lines[i])) {
      ++i;
      continue;
    }
    size_t timeLine = i;
    if (isDigits(trim(lines[i])) && i + 1 < lines.size()) timeLine = i + 1;
    auto block = subRipTimes(lines[timeLine]);
    if (!block) return std::nullopt;
    i = timeLine + 1;
    for (; i < lines.size() && !blank(lines[i]); ++i) block->text.push_back(lines[i]);
    blocks.push_back(std::move(*block));
  }
  if (blocks.empty()) return std::nullopt;
  return blocks;
}

std::optional<SubtitlePieces> writeSubRip(const std::vector<SubRipBlock>& blocks,
                                          const Lines& source) {
  std::vector<Span> spans;
  std::vector<size_t> pieceBytes;
  for (const SubRipBlock& block : blocks) {
    spans.push_back(block.span);
    // Its number and times (at most 60 bytes), then its own text.
    size_t bytes = 60 + block.suffix.size() + 3 * source.end.size();
    for (const std::string& line : block.text) bytes += line.size() + source.end.size();
    pieceBytes.push_back(bytes);
  }
  const std::vector<bool> overlaps = overlapping(spans);
  if (!cutTextFits(spans, overlaps, pieceBytes, source.largestCut)) return std::nullopt;
  SubtitlePieces out;
  out.text = source.mark;
  for (size_t i = 0; i < blocks.size(); ++i) {
    for (const Span& piece : splitUnlessOverlapping(blocks[i].span, overlaps[i])) {
      out.text += std::to_string(++out.pieces) + source.end;
      out.text += clockText(piece.start, true) + " --> " + clockText(piece.end, true) +
                  blocks[i].suffix + source.end;
      for (const std::string& line : blocks[i].text) out.text += line + source.end;
      out.text += source.end;
    }
  }
  out.lines = static_cast<int>(blocks.size());
  return out;
}

// ---- SubStation ---------------------------------------------------------------

struct Dialogue {
  size_t line = 0;     // its index in the text
  std::string before;  // "Dialogue: 0," (the marker and the first field)
  Span span;
  std::string after;  // ",Default,,0,0,0,,Text" (every later field)
};

bool isDialogue(std::string_view line) {
  size_t at = 0;
  skipSpaces(line, at);
  return startsWith(toLowerAscii(line.substr(at, 9)), "dialogue:");
}

std::optional<Dialogue> readDialogue(const std::string& line, size_t index) {
  const size_t first = line.find(',');
  if (first == std::string::npos) return std::nullopt;
  size_t at = first + 1;
  skipSpaces(line, at);
  const auto start = clockTime(line, at, ".", 10);
  if (!start || !skip(line, at, ",")) return std::nullopt;
  skipSpaces(line, at);
  const auto end = clockTime(line, at, ".", 10);
  if (!end || at >= line.size() || line[at] != ',') return std::nullopt;
  return Dialogue{index, line.substr(0, first + 1), {*start, *end}, line.substr(at)};
}

std::optional<SubtitlePieces> subStationInPieces(const Lines& source) {
  const bool events = std::any_of(source.lines.begin(), source.lines.end(), [](const auto& line) {
    return toLowerAscii(trim(line)) == "[events]";
  });
  if (!events) return std::nullopt;
  std::vector<Dialogue> dialogues;
  for (size_t i = 0; i < source.lines.size(); ++i) {
    if (!isDialogue(source.lines[i])) continue;
    auto dialogue = readDialogue(source.lines[i], i);
    if (!dialogue) return std::nullopt;
    dialogues.push_back(std::move(*dialogue));
  }
  if (dialogues.empty()) return std::nullopt;
  std::vector<Span> spans;
  std::vector<size_t> pieceBytes;
  for (const Dialogue& dialogue : dialogues) {
    spans.push_back(dialogue.span);
    pieceBytes.push_back(dialogue.before.size() + 50 + dialogue.after.size() + source.end.size());
  }
  const std::vector<bool> overlaps = overlapping(spans);
  if (!cutTextFits(spans, overlaps, pieceBytes, source.largestCut)) return std::nullopt;
  SubtitlePieces out;
  out.text = source.mark;
  size_t next = 0;
  for (size_t i = 0; i < source.lines.size(); ++i) {
    if (next < dialogues.size() && dialogues[next].line == i) {
      const Dialogue& dialogue = dialogues[next];
      for (const Span& piece : splitUnlessOverlapping(dialogue.span, overlaps[next])) {
        out.text += dialogue.before + clockText(piece.start, false) + "," +
                    clockText(piece.end, false) + dialogue.after + source.end;
        ++out.pieces;
      }
      ++next;
      continue;
    }
    out.text += source.lines[i] + source.end;
  }
  out.lines = static_cast<int>(dialogues.size());
  return out;
}

}  // namespace

std::optional<SubtitlePieces> subtitleInPieces(std::string_view text) {
  const Lines source = splitLines(text);
  if (auto subStation = subStationInPieces(source)) return subStation;
  if (auto blocks = readSubRip(source.lines)) return writeSubRip(*blocks, source);
  return std::nullopt;
}

}  // namespace velmora
