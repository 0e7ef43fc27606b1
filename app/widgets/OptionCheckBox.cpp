#include "app/widgets/OptionCheckBox.h"

namespace velmora {

void OptionCheckBox::mouseReleaseEvent(QMouseEvent* event) {
  QCheckBox::mouseReleaseEvent(event);
  emit mouseReleased();
}

}  // namespace velmora
