#pragma once

// The main window's status bar StatusBar1: ten panels side by side, each a
// text at its width; a panel of width 0 is not shown. While a run goes on
// without a progress window, one line about the run takes the bar's place.

#include <QFrame>
#include <array>
#include <string>

#include "app/StatusPanelState.h"

class QLabel;

namespace velmora {

class StatusPanels final : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kPanels = 10;

  explicit StatusPanels(QWidget* parent = nullptr);

  void setPanels(const std::array<StatusPanelState, kPanels>& panels);
  // "" shows the panels again.
  void setRunLine(const QString& line);

  QString panelText(int index) const;
  int panelWidth(int index) const;  // 0 when hidden
  QString runLine() const;

 private:
  std::array<QLabel*, kPanels> panels_{};
  QLabel* runLine_ = nullptr;
};

}  // namespace velmora
