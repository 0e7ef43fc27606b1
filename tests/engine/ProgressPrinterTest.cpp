// The run's progress on the command line: a bar redrawn in place on a
// terminal, plain lines at most once a second otherwise.

#include "cli/ProgressPrinter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "tests/support/FakeClock.h"
#include "tests/support/TestEnvironment.h"

namespace velmora::cli {
namespace {

// Checks the progress output by capturing what a printer writes to a temporary file and comparing
// it with text built by lineText. Each test passes a body that feeds figures to the printer and
// advances the shared fake clock, so the timing rules run without real waiting. The line format
// itself is checked directly, without a printer.
class ProgressPrinterTest : public ::testing::Test {
 protected:
  std::string printed(bool terminal, const std::function<void(ProgressPrinter&)>& body) {
    const std::string path = test::makeTempDir("progress") + "/out.txt";
    std::FILE* out = std::fopen(path.c_str(), "w");
    ProgressPrinter printer(out, terminal, clock);
    body(printer);
    // Closing flushes the buffered output, so the file must be closed before it is read back.
    std::fclose(out);
    return test::readFile(path);
  }

  static ProgressFigures at(int percent) {
    return {percent, "Encoding PASS 1 (12.00%)", "Speed: 98 fps", "00:00:12"};
  }

  test::FakeClock clock;
};

TEST_F(ProgressPrinterTest, LineShowsBarStepSpeedAndRemainingTime) {
  EXPECT_EQ(ProgressPrinter::lineText(at(50), true),
            "[############------------]  50%  Encoding PASS 1 (12.00%)  Speed: 98 fps  00:00:12");
  EXPECT_EQ(ProgressPrinter::lineText({100, "", "", ""}, false), "100%");
  // The bar has 24 cells, so 26 characters with its brackets; 140 percent fills it and goes no
  // further.
  EXPECT_EQ(ProgressPrinter::lineText({140, "", "", ""}, true).substr(0, 26),
            "[########################]")
      << "clamped";
}

TEST_F(ProgressPrinterTest, PlainOutputAtMostOneLineASecondAndTheLastOneKept) {
  const std::string text = printed(false, [&](ProgressPrinter& p) {
    p.update(at(1));
    clock.advanceMs(300);
    p.update(at(2));  // held back
    // Now 1100 ms after the first line, so 3 percent is printed at once and the held 2 percent
    // never appears.
    clock.advanceMs(800);
    p.update(at(3));
    p.update(at(3));  // unchanged
    clock.advanceMs(100);
    p.update(at(4));  // held back, shown at the end
    p.finish();
  });
  EXPECT_EQ(text, ProgressPrinter::lineText(at(1), false) + "\n" +
                      ProgressPrinter::lineText(at(3), false) + "\n" +
                      ProgressPrinter::lineText(at(4), false) + "\n");
}

TEST_F(ProgressPrinterTest, TerminalRedrawsOneLineInPlace) {
  const std::string text = printed(true, [&](ProgressPrinter& p) {
    p.update(at(10));
    clock.advanceMs(150);
    p.update({20, "", "", ""});  // shorter: the rest of the old line is blanked
    p.finish();
  });
  const std::string first = ProgressPrinter::lineText(at(10), true);
  std::string second = ProgressPrinter::lineText({20, "", "", ""}, true);
  // Padding to the old length overwrites leftovers, since a carriage return alone erases nothing.
  second.resize(first.size(), ' ');
  EXPECT_EQ(text, "\r" + first + "\r" + second + "\n");
  // The only newline comes from finish, at the very end.
  EXPECT_EQ(text.find('\n'), text.size() - 1);
}

TEST_F(ProgressPrinterTest, TheLastStateIsShownWhateverTheInterval) {
  const std::string text = printed(false, [&](ProgressPrinter& p) {
    p.update(at(97));
    clock.advanceMs(10);
    p.update(at(99));  // held back, replaced by the end
    p.finishWith({100, "", "", ""});
  });
  EXPECT_EQ(text, ProgressPrinter::lineText(at(97), false) + "\n100%\n");
}

}  // namespace
}  // namespace velmora::cli
