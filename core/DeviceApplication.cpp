/*
 * Works out what choosing a device sets: its texts and pictures, the screen limits, the output
 * size and the slider settings. The profile and the chosen screen give the maximum size; the
 * source size is fitted to its width, and that maximum width also picks the quality defaults.
 */
#include "core/DeviceApplication.h"

#include "core/DeviceProfiles.h"
#include "core/LangTexts.h"
#include "core/Text.h"

namespace velmora {
namespace {

struct QualityDefaults {
  SliderSetting video;
  int audioMax = 0;
  std::optional<int> audioPosition;
  bool resetPictureSliders = false;
};

// First matching row wins; the rows are ordered from large screens down.
QualityDefaults qualityDefaults(const DeviceProfile& profile, int lMax) {
  if (lMax > 352) return {{199, 80}, 9, 7, true};
  if (lMax == 352) return {{36, 20}, 9, 6};
  if (lMax > 320) return {{36, 12}, 6, 1};
  // Reached only for widths up to 320, as wider screens of this make match a row above. It must
  // stay ahead of the 220 rows, which would otherwise take it.
  if (profile.shortName == "Archos") return {{80, 36}, 9, 7};
  // Has to precede the general row below, which also matches 220 and would give an audio maximum
  // of 6 instead of 7.
  if (lMax == 220 && profile.name == "iRiver H340") return {{20, 12}, 7, std::nullopt};
  if (lMax >= 220) return {{20, 12}, 6, 1};
  return {{12, 6}, 6, 2};
}

// Text that is no whole number counts as 0, like zero and negative values, so the caller needs
// only one test for an unknown size.
long long positiveOrZero(std::string_view text) {
  const auto value = parseWholeNumber(trim(text));
  return value && *value > 0 ? *value : 0;
}

// Integer division drops the odd unit: 135 / 2 * 2 gives 134.
int evenDown(long long value) { return static_cast<int>(value / 2 * 2); }

}  // namespace

DeviceApplication MAJDevice(const DeviceApplyInput& input) {
  const DeviceProfile& profile = deviceProfile(input.device);
  const PictureSize max = profile.maxSize[normalizeArchosScreen(input.archosScreen)];

  DeviceApplication out;
  out.device = std::string(profile.name);
  out.shortName = std::string(profile.shortName);
  out.picture = std::string(profile.picture);
  out.pictureOver = rolloverPicture(profile.picture);
  out.deviceLabel = Lang("Lang_DeviceType") + " " + out.device;
  out.playerLink = playerLinkText(out.device, input.french);
  out.LMax = max.width;
  out.HMax = max.height;

  const long long width = positiveOrZero(input.VidL);
  // Keeps the source's proportions at full screen width: 640x272 on a 320x240 screen gives 272 *
  // 320 / 640 = 136. An unknown width takes the full screen height, which also avoids dividing by
  // zero.
  long long height = width > 0 ? positiveOrZero(input.VidH) * max.width / width : max.height;
  // A tall source is limited in height only: 480x640 on 320x240 gives 426, cut to 240, while the
  // width stays 320.
  if (height > max.height) height = max.height;
  out.Crop1 = evenDown(max.width);
  out.Crop2 = evenDown(height);
  out.VidL = std::to_string(out.Crop1);
  out.VidH = std::to_string(out.Crop2);
  out.sizeLabel = Lang("Lang_VideoSize") + " : " + out.VidL + "x" + out.VidH;

  const QualityDefaults defaults = qualityDefaults(profile, max.width);
  out.video = defaults.video;
  out.audioMax = defaults.audioMax;
  out.audioPosition = defaults.audioPosition;
  // Only the row for screens wider than 352 sets this flag; for the others brightness and
  // saturation are not assigned here.
  if (defaults.resetPictureSliders) {
    out.brightness = 0;
    out.saturation = 36;
  }
  return out;
}

}  // namespace velmora
