// The texts of every window fit their fixed boxes in every interface
// language, at the window font's size: each window is put in the states a
// user meets (tests/gui/OpenWindows.h) and every control showing a language
// text is measured. A text that does not fit is reported with its language,
// window, control and the width it needs, so that the translators can
// shorten it; nothing is clipped silently.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <algorithm>

#include "core/LanguageChoice.h"
#include "tests/gui/OpenWindows.h"

namespace velmora {
namespace {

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
    const int indent = label->indent() > 0 ? label->indent() : 0;
    return {metrics.horizontalAdvance(label->text()) + indent, room.width()};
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
  if (auto* link = qobject_cast<QToolButton*>(&widget)) {
    if (link->toolButtonStyle() == Qt::ToolButtonIconOnly && !link->icon().isNull()) return {};
    return {metrics.horizontalAdvance(link->text()), link->contentsRect().width()};
  }
  if (auto* box = qobject_cast<QGroupBox*>(&widget)) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    return {metrics.horizontalAdvance(box->title()) + label.left(), box->width()};
  }
  if (auto* list = qobject_cast<QComboBox*>(&widget)) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, list);
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
      widest = std::max(widest, metrics.horizontalAdvance(list->itemText(i)));
    return {widest, field.width()};
  }
  return {0, 0};
}

class TextFitTest : public test::OpenWindowsFixture {
 protected:
  // Every text of every window in `code` that needs more room than it has.
  std::vector<std::string> overflows(const std::string& code) {
    program_->language().ComboBox1Change(code);
    std::vector<std::string> found;
    for (const WindowState& state : windowStates()) {
      QWidget* window = (this->*state.show)();
      for (QWidget* widget : window->findChildren<QWidget*>()) {
        const std::string name = widget->objectName().toStdString();
        if (name.empty() || state.notTranslated.count(name) ||
            (!state.hiddenToo && !widget->isVisibleTo(window)))
          continue;
        const Fit fit = fitOf(*widget);
        if (fit.needed > fit.available)
          found.push_back(code + " " + state.name + " " + name + ": needs " +
                          std::to_string(fit.needed) + ", has " + std::to_string(fit.available));
      }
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
