/*
 * Takes pictures of live windows and controls and returns them as BMP bytes. The calls belong in
 * the order begin(), capture() for each picture, end(), since begin() makes the main window
 * visible and enabled for the grabs. A missing window or control, or a picture that cannot be
 * encoded, gives no value.
 */
#include "dialogs/widgets/WindowScreenshots.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCoreApplication>

#include "app/widgets/PictureButton.h"

namespace velmora {
namespace {

using Area = HelpScreenshot::Area;
using Arrangement = HelpScreenshot::Arrangement;

std::optional<std::string> bmpBytes(const QPixmap& picture) {
  if (picture.isNull()) return std::nullopt;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // RGB888 has no alpha channel, so the file is written with three colour bytes per pixel.
  if (!picture.toImage().convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
    return std::nullopt;
  return bytes.toStdString();
}

// Takes the button's own image without its frame or background. A control with neither picture nor
// icon gives a null pixmap, which bmpBytes() turns into no value.
QPixmap glyphOf(QWidget* control) {
  if (auto* picture = qobject_cast<PictureButton*>(control)) return picture->picture();
  if (auto* button = qobject_cast<QAbstractButton*>(control); button && !button->icon().isNull())
    return button->icon().pixmap(button->iconSize());
  return {};
}

// Undoes an arrangement of the widgets when the grab is over.
class Arranged {
 public:
  Arranged(QWidget& window, Arrangement arrangement) {
    if (arrangement == Arrangement::AudioPanelOpen) {
      if ((panel_ = window.findChild<QWidget*>("Panel8"))) {
        place_ = panel_->pos();
        // Changes x alone: a panel at -180,40 goes to 0,40, and the destructor moves it back.
        panel_->move(0, place_.y());
        panel_->raise();
      }
    } else if (arrangement == Arrangement::TaskListPanelHidden) {
      // A panel that was already hidden is forgotten, so the destructor does not show it.
      if ((hidden_ = window.findChild<QWidget*>("Panel10")) && hidden_->isVisible())
        hidden_->hide();
      else
        hidden_ = nullptr;
    }
  }
  ~Arranged() {
    if (panel_) panel_->move(place_);
    if (hidden_) hidden_->show();
  }
  // A copy would undo the same arrangement a second time.
  Arranged(const Arranged&) = delete;
  Arranged& operator=(const Arranged&) = delete;

 private:
  QWidget* panel_ = nullptr;
  QPoint place_;
  QWidget* hidden_ = nullptr;
};

}  // namespace

void WindowScreenshots::begin() {
  if (QWidget* help = windows_("Form6")) help->hide();
  if (QWidget* main = windows_("Form1")) {
    main->setEnabled(true);
    main->show();
    main->raise();
  }
  // Lets the pending show and layout events take effect before the first grab.
  QCoreApplication::processEvents();
}

std::optional<std::string> WindowScreenshots::capture(const HelpScreenshot& shot) {
  QWidget* window = windows_(shot.window);
  if (!window) return std::nullopt;
  // This role is laid out by the supplied function, not by Arranged, and the whole window is
  // grabbed whatever area was asked for. The function it returns must be callable, as it is run
  // without a check.
  if (shot.arrangement == Arrangement::ResizeRole) {
    if (!resizeRole_) return std::nullopt;
    const std::function<void()> putBack = resizeRole_();
    auto picture = bmpBytes(window->grab());
    putBack();
    return picture;
  }
  // Must stay a named local: its destructor restores the widgets after the return value has been
  // made, on each way out below.
  Arranged arranged(*window, shot.arrangement);
  if (shot.area == Area::Window) return bmpBytes(window->grab());
  QWidget* control = window->findChild<QWidget*>(QString::fromStdString(shot.control));
  if (!control) return std::nullopt;
  if (shot.area == Area::Glyph) return bmpBytes(glyphOf(control));
  return bmpBytes(control->grab());
}

void WindowScreenshots::end() {
  if (QWidget* main = windows_("Form1")) {
    // Disabled again before the help window comes back to the front.
    main->setEnabled(false);
    main->lower();
  }
  if (QWidget* help = windows_("Form6")) {
    help->show();
    help->raise();
    help->activateWindow();
  }
}

}  // namespace velmora
