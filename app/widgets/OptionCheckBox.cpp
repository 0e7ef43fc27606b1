/*
 * Lets QCheckBox finish the release, clicked() included, before mouseReleased() goes out, and
 * widens the clickable area.
 */
#include "app/widgets/OptionCheckBox.h"

namespace velmora {

void OptionCheckBox::mouseReleaseEvent(QMouseEvent* event) {
  QCheckBox::mouseReleaseEvent(event);
  emit mouseReleased();
}

bool OptionCheckBox::hitButton(const QPoint& position) const { return rect().contains(position); }

}  // namespace velmora
