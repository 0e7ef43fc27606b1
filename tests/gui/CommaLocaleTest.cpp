// A user whose locale writes numbers with a decimal comma (German here):
// the program's numbers keep the point, so a frame rate never becomes
// "25,000", which would split a task line's field in two.

#include <QLineEdit>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "app/SettingsStore.h"
#include "platform/SqliteStore.h"
#include "tests/gui/ProgramFixture.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

class CommaLocaleTest : public test::ProgramFixture {
 protected:
  // Before the fixture makes the application object, which adopts the
  // environment's locale as the program's does.
  static void SetUpTestSuite() {
    if (!QCoreApplication::instance()) ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  }
};

TEST_F(CommaLocaleTest, AVideoFileArgumentIsIdentifiedWithPointsInItsNumbers) {
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  if (std::string(messages).rfind("de_DE", 0) != 0)
    GTEST_SKIP() << "the application object was made before this test could choose the locale";
  ASSERT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)).rfind("de_DE", 0), 0u)
      << "the locale de_DE.UTF-8 is missing (scripts/install-deps.sh generates it)";
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", 23.976);
  EXPECT_STREQ(text, "23.976");

  {
    auto store = SqliteStore::openUserStore();
    ASSERT_TRUE(store->writeString(kVelmoraKey, "Device", "PDA"));
  }
  const std::string dir = test::makeTempDir("Films");
  const std::string source = dir + "/Clip.mpg";
  test::writeFile(source, test::readFile(test::media::mpeg2ProgramStream()));
  start({source});
  ASSERT_TRUE(test::waitFor([&] {
    return !program_->selection().busy() && !find<QLineEdit>("Edit5")->text().isEmpty();
  }));
  EXPECT_EQ(model().settings().Edit2, dir + "/Clip_PocketPC.avi");
  EXPECT_EQ(find<QLineEdit>("Edit4")->text().toStdString(), source);
  EXPECT_EQ(model().settings().Framerate, "25.000");

  click("dxButton3");
  ASSERT_EQ(model().ListBox1().size(), 1u)
      << (dialogs_.messages.empty() ? "" : dialogs_.messages[0]);
  const std::string& line = model().ListBox1()[0];
  EXPECT_NE(line.find("-25.000-"), std::string::npos) << line;
  EXPECT_EQ(line.find("25,000"), std::string::npos) << line;
}

}  // namespace
}  // namespace velmora
