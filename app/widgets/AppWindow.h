#pragma once

// What every window of the program shares: its controls are found by the
// object names its model, its language file and the tests know them by.

#include <QString>
#include <QWidget>

namespace velmora {

class AppWindow : public QWidget {
 public:
  using QWidget::QWidget;

  // A control by its object name (nullptr when the window has none).
  template <typename Widget = QWidget>
  Widget* control(const char* name) const {
    return findChild<Widget*>(QString::fromLatin1(name));
  }
};

}  // namespace velmora
