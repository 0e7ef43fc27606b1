#pragma once

// A button that shows a picture, and another while the pointer is over it
// or while it has the keyboard focus: the device, orientation, resolution
// class and list buttons. A real button to the keyboard and to assistive
// technology: it takes the focus with Tab, presses with Space, and is named
// by its hint (the tooltip) when it has no text of its own.

#include <QAbstractButton>
#include <QPixmap>

namespace velmora {

class PictureButton final : public QAbstractButton {
  Q_OBJECT

 public:
  explicit PictureButton(QWidget* parent = nullptr);

  // The two pictures; a null "over" picture keeps the normal one on hover.
  void setPictures(const QPixmap& normal, const QPixmap& over);
  const QPixmap& picture() const { return normal_; }
  const QPixmap& pictureOver() const { return over_; }
  // What is painted now: the "over" picture while hovered or focused.
  bool showingOver() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QPixmap normal_;
  QPixmap over_;
  bool hovered_ = false;
};

}  // namespace velmora
