// The preview window on a real X server (Xvfb) with the real player drawing
// into its video panel: the test runs itself again on an X server of its own
// on the xcb platform, opens the preview of a plain-coloured clip from the main
// window, grabs the screen, crops the picture, marks a cut and encodes both.

#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/ScriptDialect.h"
#include "dialogs/widgets/LogWindow.h"
#include "tests/gui/PreviewFixture.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/ProgramProcess.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

constexpr unsigned kColour = test::media::kPlainClipColour;

std::string shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    if (::pclose(pipe) != 0) out += "\n(exit status not 0)";
  }
  return out;
}

double mediaSeconds(const std::string& path) {
  const std::string out = shell("ffprobe -v error -show_entries format=duration -of csv=p=0 " +
                                ScriptDialect::posix().quote(path) + " 2>/dev/null");
  return std::atof(out.c_str());
}

bool nearColour(QRgb pixel, unsigned colour) {
  const auto near = [](int a, int b) { return std::abs(a - b) <= 40; };
  return near(qRed(pixel), static_cast<int>((colour >> 16) & 0xff)) &&
         near(qGreen(pixel), static_cast<int>((colour >> 8) & 0xff)) &&
         near(qBlue(pixel), static_cast<int>(colour & 0xff));
}

// The share of the pixels of `area` near `colour`.
double shareOfColour(const QImage& image, const QRect& area, unsigned colour) {
  int hits = 0;
  int all = 0;
  for (int y = area.top(); y <= area.bottom(); y += 2)
    for (int x = area.left(); x <= area.right(); x += 2, ++all)
      if (nearColour(image.pixel(x, y), colour)) ++hits;
  return all ? double(hits) / all : 0;
}

class PreviewOnXServerTest : public test::PreviewFixture {
 protected:
  static bool onXServer() { return QGuiApplication::platformName() == "xcb"; }

  // This test again, in a process of its own on a fresh X server.
  static void runUnderXvfb(const char* test) {
    if (!test::onPath("Xvfb") || !test::onPath("mplayer"))
      GTEST_SKIP() << "Xvfb or mplayer is not installed";
    const ScriptDialect& sh = ScriptDialect::posix();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string output = shell(
        "sh " + sh.quote(test::xSessionScript()) + " env QT_QPA_PLATFORM=xcb " + sh.quote(self) +
        " " + sh.quote(std::string("--gtest_filter=PreviewOnXServerTest.") + test) + " 2>&1");
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  }

  // The preview window as the screen shows it.
  QImage grab() {
    PreviewWindow& window = preview();
    const QPoint at = window.mapToGlobal(QPoint(0, 0));
    return window.screen()
        ->grabWindow(0, at.x(), at.y(), window.width(), window.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // The window's geometry of a control of the preview window.
  QRect inWindow(const char* name) {
    QWidget* widget = previewControl(name);
    return QRect(widget->mapTo(&preview(), QPoint(0, 0)), widget->size());
  }

  // The share of the device picture's sampled pixels, away from its screen
  // and the dark band around it, that the screen shows unchanged.
  double shareOfDevicePicture(const QImage& shown) {
    auto* image1 = previewControl<QLabel>("Image1");
    const QImage device = image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect screen = inWindow("Panel2").adjusted(-4, -4, 4, 4);
    const QRect band = inWindow("Panel3").adjusted(-4, -4, 4, 4);
    int same = 0;
    int all = 0;
    for (int y = 4; y < device.height() - 4; y += 16) {
      for (int x = 4; x < device.width() - 4; x += 16) {
        const QPoint at = image1->pos() + QPoint(x, y);
        if (screen.contains(at) || band.contains(at) || !shown.rect().contains(at)) continue;
        ++all;
        if (shown.pixel(at) == device.pixel(x, y)) ++same;
      }
    }
    return all ? double(same) / all : 0;
  }

  // Makes sure the preview window is the active one (the player is asked
  // for its position only then); a bare X server has no window manager.
  void bringPreviewToFront() {
    if (!test::waitFor([this] { return preview().isForeground(); }, 2s)) {
      preview().activateWindow();
      ASSERT_TRUE(test::waitFor([this] { return preview().isForeground(); }));
    }
  }
};

TEST_F(PreviewOnXServerTest, TheClipPlaysInsideTheDeviceScreenAndTheEncodeKeepsTheCropAndTheCut) {
  if (!onXServer())
    return runUnderXvfb("TheClipPlaysInsideTheDeviceScreenAndTheEncodeKeepsTheCropAndTheCut");
  const std::string source = startWithSource(test::media::mpeg2PlainColour());
  ASSERT_FALSE(source.empty());
  Core& player = program_->previewPlayer();

  // Resize: the clip's colour fills the device's screen, the device picture
  // is around it.
  click("dxButton6");
  ASSERT_TRUE(preview().isVisible());
  const auto& words = player.commandLine();
  EXPECT_NE(std::find(words.begin(), words.end(), "-wid"), words.end());
  // The clip (160 x 120) at its own size, in the middle of the screen.
  const QRect video = inWindow("Panel1");
  ASSERT_EQ(video.size(), QSize(160, 120));
  QImage shown;
  const bool playing = test::waitFor(
      [&] {
        shown = grab();
        return shareOfColour(shown, video.adjusted(6, 6, -6, -6), kColour) > 0.9;
      },
      30s);
  shown.save(QString::fromStdString(test::outputDir("preview") + "/resize.png"));
  ASSERT_TRUE(playing) << "the clip's colour never filled the screen; see "
                       << test::outputDir("preview") << "/resize.png";
  const QRect screen = inWindow("Panel2");
  const QRect leftOfVideo(screen.left() + 4, screen.top() + 4, video.left() - screen.left() - 8,
                          screen.height() - 8);
  EXPECT_LT(shareOfColour(shown, leftOfVideo, kColour), 0.05) << "the picture spills out";
  EXPECT_GT(shareOfDevicePicture(shown), 0.95);

  // Narrowed by a held arrow and applied: the encode below keeps the
  // visible part.
  previewControl<QSlider>("TrackBar1")->setValue(160);  // as wide as the screen
  ASSERT_NO_FATAL_FAILURE(bringPreviewToFront());
  QWidget* narrow = previewControl("futureImage2");
  QTest::mousePress(narrow, Qt::LeftButton, {}, narrow->rect().center());
  ASSERT_TRUE(test::waitFor([&] { return previewControl("Panel4")->width() <= 290; }));
  QTest::mouseRelease(narrow, Qt::LeftButton, {}, narrow->rect().center());
  const long long resizePlayer = player.processId();
  clickInPreview("dxButton1");
  const std::string width = model().settings().VidL;
  const std::string height = model().settings().VidH;
  EXPECT_LT(std::stoi(width), model().settings().Crop1) << "the arrow crops the width";
  ASSERT_TRUE(playerEnds());
  EXPECT_NE(::kill(static_cast<pid_t>(resizePlayer), 0), 0);
  ASSERT_TRUE(test::waitFor([&] { return window_->isEnabled(); }));

  // Cut: a start mark after a second, an end mark two seconds later.
  click("dxButton11");
  ASSERT_NO_FATAL_FAILURE(bringPreviewToFront());
  const PreviewModel& cut = program_->preview();
  ASSERT_TRUE(test::waitFor([&] { return cut.Position() >= 1; }, 20s)) << cut.Position();
  clickInPreview("dxButton2");
  const int start = cut.Selection1();
  ASSERT_TRUE(test::waitFor([&] { return cut.Position() >= start + 2; }, 20s)) << cut.Position();
  const long long cutPlayer = player.processId();
  clickInPreview("dxButton2");
  const int length = cut.Selection2() - start;
  EXPECT_FALSE(preview().isVisible());
  EXPECT_EQ(model().settings().Coup1, std::to_string(start));
  EXPECT_EQ(model().settings().Coup2, std::to_string(length));
  EXPECT_EQ(model().controls().Label14.text, "Duration : " + Core::SecondsToString(length));
  ASSERT_TRUE(playerEnds());
  EXPECT_NE(::kill(static_cast<pid_t>(cutPlayer), 0), 0);
  ASSERT_TRUE(test::waitFor([&] { return window_->isEnabled(); }));

  // The encode keeps exactly the visible part of the picture and the marked
  // part of the clip.
  click("dxButton1");
  ASSERT_TRUE(test::waitFor([&] { return program_->logWindow()->isVisible(); }, 90s))
      << "the run did not end";
  QTest::mouseClick(program_->logWindow()->control("dxButton5"), Qt::LeftButton);
  EXPECT_TRUE(window_->isEnabled()) << "closing the log gives the main window back";
  const std::string output =
      std::filesystem::path(source).replace_filename("holiday_PocketPC.avi").string();
  ASSERT_TRUE(test::fileExists(output)) << (dialogs_.messages.empty() ? "" : dialogs_.messages[0]);
  EXPECT_NEAR(mediaSeconds(output), length, 0.5);
  const std::string size =
      shell("ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0 " +
            ScriptDialect::posix().quote(output) + " 2>/dev/null");
  EXPECT_EQ(size, width + "," + height + "\n");
}

}  // namespace
}  // namespace velmora
