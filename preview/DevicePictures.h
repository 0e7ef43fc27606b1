#pragma once

// The device pictures of the preview window: which picture shows the chosen
// device, where it sits in the window, where the device's screen lies on it,
// and how many screen pixels of that picture stand for 1000 output pixels
// (coeff1 across, coeff2 down). Positions are pixels of the window's client
// area, as the pictures the application carries are drawn.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool operator==(const Rect&) const = default;
};

struct DevicePicture {
  std::string picture;  // file of the working directory ("Fond_PocketPC.jpg")
  int pictureTop = 0;
  int pictureLeft = 0;
  Rect screen;     // the device's screen on the picture, window coordinates
  int coeff1 = 0;  // screen pixels per 1000 output pixels, across
  int coeff2 = 0;  // the same, down
};

// The picture for `device` (normalised first, so stored former names work)
// in resolution class `archosScreen`, whose largest output is LMax x HMax.
// The rows are tried in a fixed order and the first that matches wins; a
// device without a row of its own gets the generic handheld picture.
DevicePicture devicePicture(std::string_view device, int archosScreen, int LMax, int HMax);

// The darkened copy drawn around the screen: every colour channel becomes
// channel x 95 / 256, the alpha channel stays. `pixels` are 32-bit 0xAARRGGBB
// words (the layout of an RGB32 or ARGB32 image), changed in place.
void darkenPixels(std::span<std::uint32_t> pixels);

}  // namespace velmora
