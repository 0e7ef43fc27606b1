#pragma once

// A check box that also reports the release of the mouse button that
// clicked it, after the click: an option box runs its model's click handler
// on the click and again on the release. The keyboard's Space clicks it once.
// The whole box answers a click, not only its mark and text: the boxes sit in
// fixed places wider than their shorter texts.

#include <QCheckBox>

namespace velmora {

class OptionCheckBox final : public QCheckBox {
  Q_OBJECT

 public:
  using QCheckBox::QCheckBox;

 signals:
  // A mouse button pressed on the box was released, after clicked() when it
  // was a click.
  void mouseReleased();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool hitButton(const QPoint& position) const override;
};

}  // namespace velmora
