#pragma once

// What the measuring helper (velmora-measure) finds for one output check,
// with the media libraries (platform/PictureGrab.h): the source's streams'
// own lengths; for a cut or a preview, the output's first picture against
// the source's pictures from the keyframe at or before the asked start to
// one frame after it; for a copied video, its first kCopyDecodeSeconds
// decoded (a stream AVI cannot carry fails from its first frames; frames
// dropped later show in the index, which costs nothing to count). What
// cannot be read is named in notMeasured (a source the libraries cannot
// open is not the output's fault); an output whose first picture does not
// decode is a problem.

#include "core/MeasureLines.h"
#include "core/OutputCheck.h"

namespace velmora {

// Decoding a copy whole takes longer than the copy itself (a 60 s 720p
// H.264 copy: 0.6 s on 15 cores, 1.6 s on 2, against 1.3 s for the whole
// job); its first three seconds take about 0.1 s, and hold the frames
// MEncoder's A/V correction used to drop.
inline constexpr double kCopyDecodeSeconds = 3;

MeasuredFacts measureWithLibraries(const OutputExpectation& expectation);

}  // namespace velmora
