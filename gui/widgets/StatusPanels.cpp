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

void StatusPanels::setPanels(const std::array<StatusPanelState, kPanels>& panels) {
  int left = 0;
  for (int i = 0; i < kPanels; ++i) {
    QLabel* label = panels_[i];
    label->setText(QString::fromStdString(panels[i].text));
    const int width = std::max(0, std::min(panels[i].width, this->width() - left));
    label->setVisible(width > 0 && runLine_->isHidden());
    label->setGeometry(left, 0, width, height());
    left += width;
  }
}

void StatusPanels::setRunLine(const QString& line) {
  runLine_->setText(line);
  runLine_->setGeometry(0, 0, width(), height());
  runLine_->setVisible(!line.isEmpty());
  for (QLabel* panel : panels_)
    panel->setVisible(line.isEmpty() && panel->width() > 0);
}

QString StatusPanels::panelText(int index) const { return panels_.at(index)->text(); }

int StatusPanels::panelWidth(int index) const {
  return panels_.at(index)->isVisibleTo(this) ? panels_.at(index)->width() : 0;
}

QString StatusPanels::runLine() const { return runLine_->isVisibleTo(this) ? runLine_->text() : ""; }

}  // namespace velmora
