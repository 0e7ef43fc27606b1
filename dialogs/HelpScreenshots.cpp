/*
 * Holds the fixed table of pictures for the help page. Two helpers shorten the entries that show a
 * single control; whole windows and button glyphs are written out in full because the helpers
 * always select the control's area. The table's order is the capture order, since the page writer
 * walks it from first to last.
 */
#include "dialogs/HelpScreenshots.h"

namespace velmora {
namespace {

using Area = HelpScreenshot::Area;
using Arrangement = HelpScreenshot::Arrangement;

HelpScreenshot control(std::string name, std::string window, std::string control,
                       Arrangement arrangement = Arrangement::AsShown) {
  return {std::move(name), std::move(window), std::move(control), Area::Control, arrangement};
}

// A button of the main window, saved under its own name.
HelpScreenshot ownName(const std::string& button) {
  // The button's name serves as both control and file name: "Button1" gives "Button1.bmp".
  // Renaming a button here therefore renames its picture too.
  return control(button + ".bmp", "Form1", button);
}

}  // namespace

const std::vector<HelpScreenshot>& helpScreenshots() {
  // Built on the first call and shared by reference afterwards. Each name is a file in the working
  // directory, so a name used twice would let the later picture overwrite the earlier one.
  static const std::vector<HelpScreenshot> shots = {
      {"0.bmp", "Form1", "", Area::Window, Arrangement::AsShown},
      control("1.bmp", "Form1", "Shape1"),
      control("2.bmp", "Form1", "Shape2"),
      control("3.bmp", "Form1", "Shape3"),
      control("3_1.bmp", "Form1", "Panel8", Arrangement::AudioPanelOpen),
      control("4.bmp", "Form1", "Shape5"),
      control("4_1.bmp", "Form1", "dxButton7"),
      control("4_2.bmp", "Form1", "dxButton10"),
      control("4_3.bmp", "Form1", "dxButton8"),
      control("4_4.bmp", "Form1", "dxButton9"),
      control("4_5.bmp", "Form1", "dxButton4"),
      control("5.bmp", "Form1", "Shape4"),
      control("5_1.bmp", "Form1", "dxButton12"),
      control("5_2.bmp", "Form1", "dxButton13"),
      control("6.bmp", "Form1", "Shape6", Arrangement::TaskListPanelHidden),
      control("6_1.bmp", "Form1", "dxButton14"),
      control("8.bmp", "Form1", "dxButton15"),
      ownName("Button1"),
      ownName("dxButton3"),
      ownName("dxButton6"),
      ownName("dxButton11"),
      ownName("dxButton16"),
      ownName("dxButton17"),
      ownName("dxButton21"),
      ownName("dxButton1"),
      {"9.bmp", "Form1", "dxButton15", Area::Glyph, Arrangement::AsShown},
      {"10.bmp", "Form1", "dxButton22", Area::Glyph, Arrangement::AsShown},
      {"7.bmp", "Form7", "", Area::Window, Arrangement::AsShown},
      control("8_6.bmp", "Form8", "dxButton17"),
      {"Form12.bmp", "Form12", "", Area::Window, Arrangement::ResizeRole},
      control("8_2.bmp", "Form6", "dxButton4"),
      control("8_3.bmp", "Form6", "dxButton3"),
  };
  return shots;
}

}  // namespace velmora
