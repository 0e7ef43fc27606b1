#include "core/OutputSizeFit.h"

#include <gtest/gtest.h>

namespace velmora {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's own namespace,
// outside the unnamed one.
void PrintTo(const FittedSize& size, std::ostream* out) { *out << size.VidL << "x" << size.VidH; }

namespace {

struct FitCase {
  const char* why;
  const char* width;
  const char* height;
  int LMax;
  int HMax;
  const char* device;
  FittedSize expected;
};

TEST(OutputSizeFitTest, FitsTheSourceIntoTheDevice) {
  const FitCase cases[] = {
      {"4:3 scaled down", "640", "480", 320, 240, "PDA", {"320", "240"}},
      {"16:9 display height", "720", "405", 320, 240, "PDA", {"320", "180"}},
      {"never enlarged", "176", "144", 320, 240, "PDA", {"176", "144"}},
      {"too high: width follows the height", "480", "640", 320, 240, "PDA", {"180", "240"}},
      {"height within 8 of the maximum snaps", "640", "472", 320, 240, "PDA", {"320", "240"}},
      {"both sides lowered to the source", "175", "99", 320, 240, "PDA", {"175", "99"}},
      {"short texts count as the maximum", "0", "", 320, 240, "PDA", {"320", "240"}},
      {"sixteen multiples, past the source size",
       "176",
       "144",
       320,
       240,
       "Archos AV100/AV300 series",
       {"288", "240"}},
      {"sixteen multiples round to nearest",
       "720",
       "405",
       352,
       288,
       "Archos JBMM10/20 series",
       {"352", "192"}},
      {"wide HD into HDTV", "1920", "1080", 1080, 720, "High Definition TV", {"1080", "606"}},
      // Sizes of one digit are sizes too: never enlarged, and brought only
      // to the 16x16 the encoder needs, with their aspect.
      {"a one-pixel source", "1", "1", 320, 240, "PDA", {"16", "16"}},
      {"a tiny wide source keeps its aspect", "8", "4", 320, 240, "PDA", {"32", "16"}},
      {"a tiny tall source keeps its aspect",
       "3",
       "9",
       1080,
       720,
       "High Definition TV",
       {"16", "48"}},
      {"the smallest picture stays as it is", "16", "16", 320, 240, "PDA", {"16", "16"}},
      {"a thin strip is as wide as the device allows", "2000", "2", 320, 240, "PDA", {"320", "16"}},
      {"sixteen multiples stay within the maximum",
       "1920",
       "1080",
       1080,
       720,
       "Archos AV100/AV300 series",
       {"1072", "608"}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.why);
    auto fitted = fitOutputSize(c.width, c.height, c.LMax, c.HMax, c.device);
    ASSERT_TRUE(fitted.ok()) << fitted.error();
    EXPECT_EQ(*fitted, c.expected);
  }
}

TEST(OutputSizeFitTest, SizesThatAreNotPixelCountsAreErrors) {
  // "00" is refused although a lone "0" counts as the maximum in the test above.
  for (const char* bad : {"abc", "-640", "00", "12.5"}) {
    SCOPED_TRACE(bad);
    auto fitted = fitOutputSize(bad, "480", 320, 240, "PDA");
    ASSERT_FALSE(fitted.ok());
    EXPECT_NE(fitted.error().find(bad), std::string::npos);
  }
}

}  // namespace
}  // namespace velmora
