#include "app/widgets/WindowTexts.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QHash>
#include <QMetaProperty>
#include <QWidget>

namespace velmora {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// A caption goes into the first writable text property the widget has.
void setCaption(QWidget& widget, const QString& caption) {
  for (const char* name : {"text", "title"}) {
    const int index = widget.metaObject()->indexOfProperty(name);
    if (index >= 0 && widget.metaObject()->property(index).isWritable()) {
      widget.setProperty(name, caption);
      return;
    }
  }
}

void setHint(QWidget& widget, const QString& hint) {
  widget.setToolTip(hint);
  widget.setAccessibleDescription(hint);
  // A picture button says nothing else about itself.
  if (auto* button = qobject_cast<QAbstractButton*>(&widget); button && button->text().isEmpty())
    button->setAccessibleName(hint);
}

// The window's controls by object name in lower case (the first of a name,
// should two share it). Windows opened from this one are not its controls.
QHash<QString, QWidget*> widgetsByName(QWidget& window) {
  QHash<QString, QWidget*> widgets;
  for (QWidget* child : window.findChildren<QWidget*>()) {
    const QString name = child->objectName().toLower();
    if (!name.isEmpty() && !child->isWindow() && !widgets.contains(name))
      widgets.insert(name, child);
  }
  return widgets;
}

}  // namespace

void applyWindowTexts(QWidget& window, const WindowTexts& texts) {
  if (texts.caption) window.setWindowTitle(qt(*texts.caption));
  const QHash<QString, QWidget*> widgets = widgetsByName(window);
  for (const auto& [name, control] : texts.controls) {
    QWidget* widget = widgets.value(qt(name).toLower());
    if (!widget) continue;
    if (control.caption) setCaption(*widget, qt(*control.caption));
    if (control.hint) setHint(*widget, qt(*control.hint));
  }
}

void applyFileDialogTexts(QFileDialog& dialog, const ControlTexts& texts) {
  if (texts.title) dialog.setWindowTitle(qt(*texts.title));
  if (texts.filter) {
    QStringList filters;
    for (const std::string& entry : nameFilters(*texts.filter)) filters << qt(entry);
    dialog.setNameFilters(filters);
  }
  if (texts.fileName) dialog.selectFile(qt(*texts.fileName));
}

}  // namespace velmora
