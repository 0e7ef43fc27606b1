/*
 * Feeds a stream to the splitter in pieces and compares the lines it hands to a callback. Lines
 * may span several feeds, so a final finish call is needed to release text with no line end after
 * it.
 */
#include "core/LineSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

std::vector<std::string> splitInChunks(const std::string& stream, size_t chunkSize) {
  LineSplitter splitter;
  std::vector<std::string> lines;
  auto collect = [&](std::string_view line) { lines.emplace_back(line); };
  for (size_t i = 0; i < stream.size(); i += chunkSize)
    splitter.feed(std::string_view(stream).substr(i, chunkSize), collect);
  splitter.finish(collect);
  return lines;
}

TEST(LineSplitterTest, CarriageReturnsAndLineFeedsBothEndLinesWhateverTheChunking) {
  const std::string stream =
      "MEncoder 1.5\nPos:   0.0s      1f ( 2%)\rPos:   0.1s      2f ( 3%)\r\n"
      "\nVideo stream: 3.0 secs\nlast";
  const std::vector<std::string> expected = {"MEncoder 1.5", "Pos:   0.0s      1f ( 2%)",
                                             "Pos:   0.1s      2f ( 3%)", "Video stream: 3.0 secs",
                                             "last"};
  // With one-byte chunks the "\r\n" pair is split across two feeds, yet no empty line appears
  // between its halves. The blank line is dropped too.
  for (size_t chunk : {1u, 2u, 7u, 1000u}) EXPECT_EQ(splitInChunks(stream, chunk), expected);
}

TEST(LineSplitterTest, DropsARunawayLineInsteadOfGrowingWithoutBound) {
  // The overlong line is discarded whole, and reading resumes after its line feed.
  const std::string stream = std::string(LineSplitter::kMaxLineLength + 10, 'x') + "\nok\n";
  EXPECT_EQ(splitInChunks(stream, 4096), std::vector<std::string>{"ok"});
}

}  // namespace
}  // namespace velmora
