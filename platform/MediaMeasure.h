#pragma once

// What the measuring helper (velmora-measure) finds for one output check,
// with the media libraries (platform/PictureGrab.h): the source's streams'
// own lengths; for a cut or a preview, the output's first picture against
// the source's pictures from the keyframe at or before the asked start to
// one frame after it; for a copied video, the copy decoded whole. What
// cannot be read is named in notMeasured (a source the libraries cannot
// open is not the output's fault); an output whose first picture does not
// decode is a problem.

#include "core/MeasureLines.h"
#include "core/OutputCheck.h"

namespace velmora {

MeasuredFacts measureWithLibraries(const OutputExpectation& expectation);

}  // namespace velmora
