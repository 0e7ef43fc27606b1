#include "gui/widgets/StatusPanels.h"

#include <QLabel>
#include <algorithm>

namespace velmora {

StatusPanels::StatusPanels(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  for (int i = 0; i < kPanels; ++i) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QString("StatusBar1Panel%1").arg(i));
    panel->setProperty("statusPanel", true);
    panels_[i] = panel;
  }
  runLine_ = new QLabel(this);
  runLine_->setObjectName("StatusBar1Run");
  runLine_->setProperty("statusPanel", true);
  runLine_->hide();
}

// Each panel is shown at its given width. A text that needs more room (a
// longer language, a wider font than the panels were measured for) takes it
// from the bar's room left over at the right and, when that is not enough,
// from panels whose texts leave part of their width empty. What still does
// not fit is cut off; the panel's hint holds the whole text.
void StatusPanels::setPanels(const std::array<StatusPanelState, kPanels>& panels) {
  std::array<int, kPanels> widths{};
  std::array<int, kPanels> needs{};
  int missing = 0;
  int spare = width();
  for (int i = 0; i < kPanels; ++i) {
    panels_[i]->setText(QString::fromStdString(panels[i].text));
    widths[i] = std::max(0, panels[i].width);
    needs[i] = widths[i] > 0 ? panels_[i]->sizeHint().width() : 0;
    missing += std::max(0, needs[i] - widths[i]);
    spare -= widths[i];
  }
  spare = std::max(0, spare);
  for (int i = 0; i < kPanels && missing > spare; ++i) {
    const int given = std::min(missing - spare, std::max(0, widths[i] - needs[i]));
    widths[i] -= given;
    spare += given;
  }
  for (int i = 0; i < kPanels && spare > 0; ++i) {
    const int more = std::min(spare, std::max(0, needs[i] - widths[i]));
    widths[i] += more;
    spare -= more;
  }
  int left = 0;
  for (int i = 0; i < kPanels; ++i) {
    QLabel* label = panels_[i];
    const int shown = std::max(0, std::min(widths[i], width() - left));
    label->setVisible(shown > 0 && runLine_->isHidden());
    label->setGeometry(left, 0, shown, height());
    label->setToolTip(label->text());
    left += shown;
  }
}

void StatusPanels::setRunLine(const QString& line) {
  runLine_->setText(line);
  runLine_->setGeometry(0, 0, width(), height());
  runLine_->setVisible(!line.isEmpty());
  for (QLabel* panel : panels_) panel->setVisible(line.isEmpty() && panel->width() > 0);
}

QString StatusPanels::panelText(int index) const { return panels_.at(index)->text(); }

int StatusPanels::panelWidth(int index) const {
  return panels_.at(index)->isVisibleTo(this) ? panels_.at(index)->width() : 0;
}

QString StatusPanels::runLine() const {
  return runLine_->isVisibleTo(this) ? runLine_->text() : "";
}

}  // namespace velmora
