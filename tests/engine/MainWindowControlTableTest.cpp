// The table of the main window's option controls: the model, the window and
// the command line all look controls up in it, so a control missing from it
// or two controls sharing a name, a setting or an option would silently
// drive the wrong control.

#include "app/MainWindowControlTable.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// Whether two entries of one table share anything that must be their own.
bool shareAnything(const CheckBoxControl& a, const CheckBoxControl& b) {
  return std::string(a.objectName) == b.objectName || std::string(a.option) == b.option ||
         a.tick == b.tick || a.state == b.state;
}

bool shareAnything(const SliderControl& a, const SliderControl& b) {
  return std::string(a.objectName) == b.objectName || std::string(a.option) == b.option ||
         a.state == b.state || a.change == b.change;
}

template <typename Table>
void expectEveryEntryItsOwn(const Table& table) {
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_NE(std::string(table[i].meaning), "") << table[i].objectName;
    for (size_t j = i + 1; j < table.size(); ++j)
      EXPECT_FALSE(shareAnything(table[i], table[j]))
          << table[i].objectName << " and " << table[j].objectName;
  }
}

TEST(MainWindowControlTableTest, EveryCheckBoxHasOneEntryWithItsOwnNameSettingAndOption) {
  expectEveryEntryItsOwn(kCheckBoxControls);
  // The enumeration has as many values as the table has entries; each finds its own.
  for (size_t i = 0; i < kCheckBoxControls.size(); ++i) {
    const auto box = static_cast<OptionBox>(i);
    EXPECT_EQ(controlOf(box).box, box) << i;
  }
}

TEST(MainWindowControlTableTest, EverySliderHasOneEntryWithItsOwnNameHandlerAndOption) {
  expectEveryEntryItsOwn(kSliderControls);
  for (size_t i = 0; i < kSliderControls.size(); ++i) {
    const auto slider = static_cast<Slider>(i);
    EXPECT_EQ(controlOf(slider).slider, slider) << i;
  }
}

}  // namespace
}  // namespace velmora
