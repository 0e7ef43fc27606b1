#include "platform/MediaMeasure.h"

#include "platform/PictureGrab.h"

namespace velmora {
namespace {

// The source's pictures around the asked start against the output's first
// picture, both brought to the output's picture through the task's geometry.
void compareFirstPicture(const OutputExpectation& e, MeasuredFacts& facts) {
  auto output = firstPicture(e.measuredFile());
  if (!output) {
    facts.pictureProblem = "the output's first picture does not decode (" + output.error() + ")";
    return;
  }
  // What the task drew on its output (subtitles) is left out of both.
  const PictureGeometry drawn = e.geometry.value_or(PictureGeometry{});
  const GreyPicture shown = thumbnail(comparedPart(*output, drawn));
  FirstPictureFacts picture;
  picture.askedStart = e.cutStart.value_or(0);
  picture.outputPlain = !similarity(shown, shown).has_value();
  // A copy keeps the source's picture; an encode scales it first.
  const int width = e.geometry ? e.geometry->scaleWidth : output->width;
  const int height = e.geometry ? e.geometry->scaleHeight : output->height;
  // One frame of any rate up to 60 fps past the start; the judge keeps
  // the ones within one frame of the source's own rate.
  auto frame = picturesBetween(
      e.sources.front(), picture.askedStart, picture.askedStart + 0.05, width, height,
      [&](double at, const GreyPicture& source) {
        const GreyPicture made = e.geometry ? afterScale(source, *e.geometry) : source;
        picture.scores.push_back({at, similarity(thumbnail(comparedPart(made, drawn)), shown)});
      });
  if (!frame) {
    facts.notMeasured = "first picture not compared (" + frame.error() + ")";
    return;
  }
  picture.frameSeconds = *frame;
  facts.firstPicture = picture;
}

}  // namespace

MeasuredFacts measureWithLibraries(const OutputExpectation& e) {
  MeasuredFacts facts;
  // A title set's parts are one stream read through a pipe: its length
  // comes from its time stamps, its pictures are not compared.
  if (e.sources.size() != 1) return facts;
  if (auto lengths = readStreamLengths(e.sources.front())) {
    facts.videoSeconds = lengths->videoSeconds;
    facts.audioSeconds = lengths->audioSeconds;
    facts.videoFrames = lengths->videoFrames;
  }
  if (e.cutLength && (e.geometry || e.videoCopy)) compareFirstPicture(e, facts);
  if (e.videoCopy) {
    auto decoded = decodeVideo(e.measuredFile(), kCopyDecodeSeconds);
    if (decoded)
      facts.copiedVideo =
          OutputMeasure::Decoded{decoded->frames, decoded->errors, decoded->firstError};
    else
      facts.copiedVideo = OutputMeasure::Decoded{0, 1, decoded.error()};
  }
  return facts;
}

}  // namespace velmora
