#pragma once

// The arithmetic of the resize and crop window: how far the size track bars
// reach, and how a size label reads. Track bars hold half the output size, so
// the output moves in steps of 2 pixels.

#include <string>

namespace velmora {

struct TrackBarMaxima {
  int width = 1;   // TrackBar1: half the widest output offered
  int height = 1;  // TrackBar2: half the tallest
};

// Half the source size, raised until twice the maximum exceeds the device's
// largest output by `margin` (160 when resizing, 60 when cutting), keeping
// the source's proportions when a side had to be raised. The source size
// must be positive.
TrackBarMaxima trackBarMaxima(int sourceWidth, int sourceHeight, int LMax, int HMax, int margin);

// The label of one output side: `half` x 2 when the visible area
// (`visibleScreenPixels` of the device picture, `coeff` of them per 1000
// output pixels) shows all of it, else "visible/whole", the visible part
// rounded down to an even number.
std::string sizeLabel(int half, int visibleScreenPixels, int coeff);

// Output pixels shown by `screenPixels` of the device picture.
int outputPixels(int screenPixels, int coeff);

}  // namespace velmora
