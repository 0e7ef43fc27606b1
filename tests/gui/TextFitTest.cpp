// The main window's texts fit their fixed boxes in every interface language,
// at the window font's size. A text that does not fit is reported with its
// language, control and the width it needs, so that the translators can
// shorten it; nothing is clipped silently.

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <set>

#include "core/LanguageChoice.h"
#include "tests/gui/ProgramFixture.h"

namespace velmora {
namespace {

// Controls whose texts the language does not give: values, the status bar,
// the size estimate, the audio panel's toggle.
const std::set<std::string> kNotTranslated = {
    "Label5",  "Label8",  "Label9",  "Label13", "Label18",     "Label21",     "Label25",
    "Label29", "Label30", "Label32", "Label33", "StaticText1", "StaticText2", "StaticText3"};

// The room a control gives its text, and the room its text takes.
struct Fit {
  int needed = 0;
  int available = 0;
};

Fit fitOf(QWidget& widget) {
  const QFontMetrics metrics = widget.fontMetrics();
  if (auto* label = qobject_cast<QLabel*>(&widget)) {
    const QRect room = label->contentsRect();
    if (label->wordWrap()) {
      const QRect used =
          metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, label->text());
      return {used.height(), room.height()};
    }
    return {metrics.horizontalAdvance(label->text()), room.width()};
  }
  if (auto* box = qobject_cast<QCheckBox*>(&widget)) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    return {metrics.horizontalAdvance(box->text()), text.width()};
  }
  if (auto* button = qobject_cast<QPushButton*>(&widget)) {
    QStyleOptionButton option;
    option.initFrom(button);
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return {metrics.horizontalAdvance(button->text()) + icon, button->width() - 2 * margin};
  }
  return {0, 0};
}

class TextFitTest : public test::ProgramFixture {
 protected:
  // Every text of the main window in `code` that needs more room than it has.
  std::vector<std::string> overflows(const std::string& code) {
    program_->language().ComboBox1Change(code);
    std::vector<std::string> found;
    for (QWidget* widget : window_->findChildren<QWidget*>()) {
      const std::string name = widget->objectName().toStdString();
      if (name.empty() || kNotTranslated.count(name) || widget->parent() == nullptr) continue;
      if (qobject_cast<QToolButton*>(widget)) continue;  // picture-only list buttons
      const Fit fit = fitOf(*widget);
      if (fit.needed > fit.available)
        found.push_back(code + " " + name + ": needs " + std::to_string(fit.needed) + ", has " +
                        std::to_string(fit.available));
    }
    return found;
  }
};

TEST_F(TextFitTest, TheScriptsOfEveryLanguageHaveAFont) {
  test::programApplication();
  for (auto system : {QFontDatabase::Thai, QFontDatabase::Japanese, QFontDatabase::Korean,
                      QFontDatabase::Cyrillic, QFontDatabase::Hebrew})
    EXPECT_FALSE(QFontDatabase::families(system).isEmpty())
        << "no font for writing system " << system << " (scripts/install-deps.sh installs them)";
}

TEST_F(TextFitTest, GermanRussianAndThaiTextsFitTheirBoxes) {
  start();
  std::vector<std::string> all;
  for (const char* code : {"de", "ru", "th"}) {
    const auto found = overflows(code);
    all.insert(all.end(), found.begin(), found.end());
  }
  for (const std::string& overflow : all) ADD_FAILURE() << overflow;
}

TEST_F(TextFitTest, EveryOtherLanguageFitsToo) {
  start();
  std::vector<std::string> all;
  for (std::string_view code : kLanguageCodes) {
    if (code == "test" || code == "de" || code == "ru" || code == "th") continue;
    const auto found = overflows(std::string(code));
    all.insert(all.end(), found.begin(), found.end());
  }
  for (const std::string& overflow : all) ADD_FAILURE() << overflow;
}

}  // namespace
}  // namespace velmora
