/*
 * Derives the ticks and enabled states by passing one outcome through the video, audio and
 * exclusion steps. The input ticks are copied in first and then changed in place, so later steps
 * see what a device has forced. Either the copy rules or the encoding rules run for video, never
 * both.
 */
#include "core/CheckboxRules.h"

#include "core/DeviceProfiles.h"

namespace velmora {
namespace {

constexpr const char* kH340 = "iRiver H340";

// A copied video stream is not re-encoded, so no video option applies.
void applyVideoCopy(CheckboxOutcome& out) {
  auto& e = out.enabled;
  e.videoSliders = e.twoPass = e.vhq = e.ivtc = e.xvid = e.bFrames = false;
  e.deinterlace = e.forcedFramerate = e.framerateField = false;
  e.resizeButton = e.subtitleButton = false;
  out.showSourceSizeAsFinalSize = true;
}

void applyVideoEncoding(const CheckboxInput& in, CheckboxOutcome& out) {
  auto& e = out.enabled;
  auto& s = out.switches;
  e.videoSliders = e.twoPass = e.vhq = e.ivtc = e.deinterlace = true;
  // The H340 plays XviD at 10 frames per second only.
  const bool h340 = in.device == kH340;
  if (h340) {
    // The ticks are forced here and their controls disabled below, so the user cannot undo them.
    // With video copy on, this step does not run and the ticks stay as they were.
    s.xvid = s.forcedFramerate = true;
    out.framerateText = "10.000";
  }
  e.xvid = e.forcedFramerate = e.framerateField = !h340;
  if (locksBFramesOff(in.device)) s.bFrames = false;
  e.bFrames = !locksBFramesOff(in.device);
  e.resizeButton = true;
  e.subtitleButton = !in.sourceFieldEmpty;
}

void applyAudio(const CheckboxInput& in, CheckboxOutcome& out) {
  auto& e = out.enabled;
  const bool noEncodedAudio = out.switches.audioCopy || out.switches.noAudio;
  if (noEncodedAudio) {
    e.audioQuality = e.volume = e.audioPanelToggle = e.live = e.normalize = false;
    out.foldAudioPanel = true;
    // Returning here also keeps the device from forcing a slider position while no audio is
    // encoded.
    return;
  }
  if (in.device == kH340) out.audioQualityPosition = 7;
  e.audioQuality = in.device != kH340;
  e.volume = e.audioPanelToggle = e.live = e.normalize = true;
}

// No audio wins over audio copy: the two can never stay ticked together.
void applyAudioExclusion(CheckboxOutcome& out) {
  auto& s = out.switches;
  // The order decides the winner. With both ticked, audioCopy is cleared first, so the second test
  // finds it off and leaves noAudio on; swapped, audio copy would win.
  if (s.noAudio) s.audioCopy = false;
  out.enabled.audioCopy = !s.noAudio;
  if (s.audioCopy) s.noAudio = false;
  out.enabled.noAudio = !s.audioCopy;
}

}  // namespace

CheckboxOutcome MAJCheckboxes(const CheckboxInput& input) {
  CheckboxOutcome out;
  out.switches = input.switches;
  if (out.switches.videoCopy)
    applyVideoCopy(out);
  else
    applyVideoEncoding(input, out);
  applyAudio(input, out);
  applyAudioExclusion(out);
  // Read after the video rules, because they may tick forcedFramerate: on the H340 the field is
  // then visible though disabled.
  out.framerateFieldVisible = out.switches.forcedFramerate;
  out.hideOrientationButtons = !isPdaType(input.device);
  out.hideResolutionButtons = !isArchosType(input.device);
  return out;
}

}  // namespace velmora
