/*
 * Checks the message that explains an output file shorter than what the encoder reported. The byte
 * counts, the free space before and after and the file-size limit go in together, and the result
 * is either no problem or a text naming the likeliest cause.
 */
#include "core/LostWrites.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr unsigned long long kMB = 1048576;

TEST(LostWritesTest, AShortFileIsNamedByItsCause) {
  struct Case {
    const char* what;
    WrittenOutput written;
    std::optional<std::string> problem;
  };
  // The values are bytes the encoder wrote, bytes in the file, free space before, free space after
  // and the size limit; {} marks an unknown value or no limit. In the fourth row 68049 bytes are
  // missing and 4096 are free, so the disk counts as full. A limit is blamed when the file size
  // has reached it, as with 204800, but not at 1000000.
  const Case cases[] = {
      {"a whole file is larger than its streams", {768049, 790312, 40 * kMB, 39 * kMB, {}}, {}},
      {"no closing lines, nothing to compare", {0, 4096, 40 * kMB, 40 * kMB, {}}, {}},
      {"the disk filled up",
       {768049, 204800, 3 * kMB / 10, 0, {}},
       "No space left on device: the output holds 204800 of the 768049 bytes the encoder "
       "wrote; free space 0.3 MB before the encoder started, 0.0 MB after"},
      {"less room left than is missing, free before unknown",
       {768049, 700000, {}, 4096, {}},
       "No space left on device: the output holds 700000 of the 768049 bytes the encoder wrote"
       "; free space 0.0 MB after"},
      {"the file stopped at the file-size limit",
       {768049, 204800, 900 * kMB, 900 * kMB, 204800},
       "File too large: the output stopped at the file-size limit of 204800 bytes; the output "
       "holds 204800 of the 768049 bytes the encoder wrote"},
      {"a limit the file never reached is not the cause",
       {768049, 204800, 2 * kMB, 0, 1000000},
       "No space left on device: the output holds 204800 of the 768049 bytes the encoder "
       "wrote; free space 2.0 MB before the encoder started, 0.0 MB after"},
      {"room enough, yet bytes are missing",
       {768049, 204800, 900 * kMB, 900 * kMB, {}},
       "a write to the output failed: the output holds 204800 of the 768049 bytes the encoder "
       "wrote; free space 900.0 MB before the encoder started, 900.0 MB after"},
      {"an empty file",
       {5000, 0, {}, {}, {}},
       "a write to the output failed: the output holds 0 of the 5000 bytes the encoder wrote"},
  };
  for (const auto& c : cases) EXPECT_EQ(lostWritesProblem(c.written), c.problem) << c.what;
}

}  // namespace
}  // namespace velmora
