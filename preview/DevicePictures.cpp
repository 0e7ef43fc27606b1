/*
 * Picks a picture row for a device from fixed tables, turns it into positions and scales, and
 * darkens pixels for the area around the screen. The device name is normalised once and then
 * compared exactly, first with the special cases and then with the rows in table order. The row's
 * screen size divided by the largest output size gives the scales, except for a few devices on the
 * generic row, which take theirs from a table.
 */
#include "preview/DevicePictures.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "core/DeviceProfiles.h"

namespace velmora {
namespace {

// Mind the order: a row gives the picture's place as top, left, but the screen as left, top,
// width, height.
struct PictureRow {
  std::initializer_list<std::string_view> devices;
  std::string_view picture;
  int top;
  int left;
  Rect screen;
};

// The Archos players whose very-high class shows the PC screen picture.
constexpr std::array<std::string_view, 6> kArchosOnPcScreen = {"Archos AV500/Gmini500 series",
                                                               "Archos Gmini400",
                                                               "Archos AV700 series",
                                                               "Archos 404 series",
                                                               "Archos 504 series",
                                                               "Archos 604 series"};

const PictureRow kPcRow{{"PC"}, "Fond_PC.jpg", -24, 8, {94, 36, 512, 384}};

const std::array<PictureRow, 13> kRows = {{
    {{"HomeCinema", "High Definition TV"}, "Fond_HomeCinema.jpg", 1, 51, {89, 44, 512, 320}},
    {{"Archos AV500/Gmini500 series"}, "Fond_AV500.jpg", 0, 0, {54, 106, 480, 272}},
    {{"Archos AV700 series"}, "Fond_AV700.jpg", 24, 0, {117, 78, 480, 272}},
    {{"Archos 404 series"}, "Fond_404.jpg", 32, 132, {162, 65, 320, 240}},
    {{"Archos 504 series", "Archos 604 series"}, "Fond_504_604.jpg", 16, 20, {66, 54, 480, 272}},
    {{"Archos AV100/AV300 series"}, "Fond_AV300.jpg", 49, 99, {164, 102, 320, 240}},
    {{"Archos AV400/PMA400 series"}, "Fond_AV400.jpg", 48, 72, {139, 102, 320, 240}},
    {{"Archos Gmini400"}, "Fond_Gmini400.jpg", 32, 56, {242, 108, 220, 176}},
    {{"PDA"}, "Fond_PocketPC.jpg", 65, 59, {186, 103, 320, 240}},
    {{"Smartphone"}, "Fond_Smartphone.jpg", 65, 59, {283, 113, 220, 176}},
    {{"iRiver PMP100"}, "Fond_iRiver.jpg", 38, 48, {210, 111, 320, 240}},
    {{"Palm Tungsten"}, "Fond_Tungsten.jpg", 49, 75, {204, 120, 320, 213}},
    {{"VGA (e800)"}, "Fond_PDA_VGA.jpg", 57, 59, {215, 108, 320, 240}},
}};

// Names no device, since it serves those found nowhere else. devicePicture recognises it by
// address, so it must be handed on by reference, not copied.
const PictureRow kOtherRow{{}, "EcranPDA.jpg", 56, 96, {210, 111, 320, 240}};

// Devices of the generic picture whose screen scale is fixed rather than
// derived from their largest output.
struct FixedScale {
  std::string_view device;
  int coeff1;
  int coeff2;
};
// On the generic 320 x 240 screen the first pair equals the scales of a 352 x 288 output: 320000 /
// 352 = 909 and 240000 / 288 = 833.
constexpr std::array<FixedScale, 3> kFixedScales = {{
    {"Archos JBMM10/20 series", 909, 833},
    {"Gemsoc Media Jukebox", 909, 1000},
    {"iRiver H340", 1454, 1363},
}};

template <typename Names>
bool contains(const Names& names, std::string_view name) {
  return std::ranges::find(names, name) != std::ranges::end(names);
}

const PictureRow& rowFor(std::string_view device, int archosScreen) {
  if (device == "PC") return kPcRow;
  // Tested before the table, because these six players also have rows of their own there, which
  // would otherwise win.
  if (archosScreen == 2 && contains(kArchosOnPcScreen, device)) return kPcRow;
  for (const PictureRow& row : kRows)
    if (contains(row.devices, device)) return row;
  return kOtherRow;
}

}  // namespace

DevicePicture devicePicture(std::string_view device, int archosScreen, int LMax, int HMax) {
  const std::string name = normalizeDevice(device);
  const PictureRow& row = rowFor(name, archosScreen);
  DevicePicture out;
  out.picture = std::string(row.picture);
  out.pictureTop = row.top;
  out.pictureLeft = row.left;
  out.screen = row.screen;
  // Integer division rounds down: a 480 x 272 screen with a 720 x 480 output gives 666 and 566. A
  // size of 0 or less gives 1000, one screen pixel per output pixel, and avoids dividing by zero.
  out.coeff1 = LMax > 0 ? row.screen.width * 1000 / LMax : 1000;
  out.coeff2 = HMax > 0 ? row.screen.height * 1000 / HMax : 1000;
  if (&row == &kOtherRow)
    for (const FixedScale& fixed : kFixedScales)
      if (fixed.device == name) {
        out.coeff1 = fixed.coeff1;
        out.coeff2 = fixed.coeff2;
      }
  return out;
}

void darkenPixels(std::span<std::uint32_t> pixels) {
  for (std::uint32_t& pixel : pixels) {
    const std::uint32_t alpha = pixel & 0xFF000000u;
    std::uint32_t rgb = 0;
    // Rounds down per channel: 255 becomes 255 x 95 / 256 = 94, so opaque white 0xFFFFFFFF turns
    // into 0xFF5E5E5E.
    for (int shift : {0, 8, 16}) rgb |= (((pixel >> shift) & 0xFFu) * 95 >> 8) << shift;
    pixel = alpha | rgb;
  }
}

}  // namespace velmora
