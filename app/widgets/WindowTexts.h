#pragma once

// Showing a language's texts on a window: every window calls
// applyWindowTexts() with its table when it is built and whenever the
// interface language was applied again.
//
// Controls are found by object name, letter case ignored (the language file
// writes sCheckbox1 where the window has sCheckBox1). A caption becomes the
// window title for the window itself, else the widget's "text" property
// (labels, buttons, check boxes) or its "title" property (group boxes). A
// hint becomes the tooltip and the accessible description; a button showing
// only a picture also takes it as its accessible name. Texts of controls the
// window does not have (its file dialogs, above all) are left to the window,
// which passes them to applyFileDialogTexts() when it opens the dialog.

#include "app/LanguageTexts.h"

class QFileDialog;
class QWidget;

namespace velmora {

void applyWindowTexts(QWidget& window, const WindowTexts& texts);

// Title, filters and proposed file name of a file dialog.
void applyFileDialogTexts(QFileDialog& dialog, const ControlTexts& texts);

}  // namespace velmora
