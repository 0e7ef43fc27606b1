/*
 * Chooses a source for a device and prints what is then known about it, without making a job. The
 * settings file, the device and the source are applied to the session's model in that order, since
 * each may affect the next. The printing afterwards only reads the model. applyJob is not called,
 * so size, cut, slider and switch options do not show in the output.
 */
#include "cli/IdentifyCommand.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/JobOptionApplier.h"
#include "cli/SettingsFileLoader.h"
#include "cli/SourceChoice.h"
#include "core/Text.h"

namespace velmora::cli {
namespace {

using Field = std::pair<const char*, std::string>;

// One value per line: a line break inside a value (a hostile file name) is
// written as "\n" so the output stays one record per line.
void printField(std::FILE* out, const Field& field) {
  // Backslashes are doubled first; done last, this would also double the ones the line-break
  // escapes add. A real line break comes out as one backslash and "n", while a backslash followed
  // by "n" in the value comes out with two backslashes, so a reader can tell them apart.
  std::string value = replaceAll(field.second, "\\", "\\\\");
  value = replaceAll(replaceAll(value, "\n", "\\n"), "\r", "\\r");
  std::fprintf(out, "%s=%s\n", field.first, value.c_str());
}

std::vector<Field> recordFields(const EnumVid& v) {
  // Generic, so that each number reaches the std::to_string overload for its own type; a
  // floating-point 25 would print as 25.000000.
  auto n = [](auto number) { return std::to_string(number); };
  return {
      {"dsMediaOtherMajorType", v.dsMediaOtherMajorType},
      {"dsMediaOtherSubType", v.dsMediaOtherSubType},
      {"dsMediaVideoMajorType", v.dsMediaVideoMajorType},
      {"dsMediaVideoSubType", v.dsMediaVideoSubType},
      {"dsMediaDuration", n(v.dsMediaDuration)},
      {"dsMediaVideoFourCC", v.dsMediaVideoFourCC},
      {"dsMediaVideoWidth", v.dsMediaVideoWidth},
      {"dsMediaVideoHeight", v.dsMediaVideoHeight},
      {"dsMediaVideoBitPlanes", v.dsMediaVideoBitPlanes},
      {"dsMediaVideoComp", v.dsMediaVideoComp},
      {"dsMediaAudioMajorType", v.dsMediaAudioMajorType},
      {"dsMediaAudioSubType", v.dsMediaAudioSubType},
      {"dsMediaAudioFormatTag", v.dsMediaAudioFormatTag},
      {"dsMediaAudioFormat", v.dsMediaAudioFormat},
      {"dsMediaAudioHertz", v.dsMediaAudioHertz},
      {"dsMediaAudioBitrate", n(v.dsMediaAudioBitrate)},
      {"dsMediaAudioChannels", v.dsMediaAudioChannels},
      {"dsMediaMpeg1Width", v.dsMediaMpeg1Width},
      {"dsMediaMpeg1Height", v.dsMediaMpeg1Height},
      {"dsMediaMpeg1Bits", v.dsMediaMpeg1Bits},
      {"dsMediaMpeg1Comp", v.dsMediaMpeg1Comp},
      {"dsMediaMpeg2Width", v.dsMediaMpeg2Width},
      {"dsMediaMpeg2Height", v.dsMediaMpeg2Height},
      {"dsMediaMpeg2Bits", v.dsMediaMpeg2Bits},
      {"dsMediaMpeg2Comp", v.dsMediaMpeg2Comp},
      {"dsMediaMpegAudioTag", v.dsMediaMpegAudioTag},
      {"dsMediaAudioStreams", n(v.dsMediaAudioStreams)},
      {"dsMediaSubStreams", n(v.dsMediaSubStreams)},
      {"dsMediaBitrate", n(v.dsMediaBitrate)},
      {"dsMediaAudioVBR", v.dsMediaAudioVBR ? "1" : "0"},
      {"FPS", n(v.FPS)},
      {"dsMediaVideoAspect", n(v.dsMediaVideoAspect)},
      {"dsMediaFileSize", n(v.dsMediaFileSize)},
      {"dsMediaTimeShift", n(v.dsMediaTimeShift)},
  };
}

// Two items "a" and "b" give "a; b". An empty list gives an empty text, so its field is still
// printed, with nothing after the "=".
std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : "; ") + item;
  return text;
}

}  // namespace

int IdentifyCommand::run(std::FILE* out, std::FILE* err) {
  auto opened = CliSession::open(SessionPurpose::Look);
  if (!opened) {
    std::fprintf(err, "velmora-cli: %s\n", opened.error().c_str());
    return kExitFailed;
  }
  CliSession& session = **opened;
  JobOptionApplier applier(session.model(), request_);
  if (request_.settingsFile) {
    auto settings = SettingsFileLoader::read(*request_.settingsFile);
    // A bad settings file or device counts as wrong usage, while a session that does not open or a
    // source that cannot be chosen counts as a failure.
    if (!settings) {
      std::fprintf(err, "velmora-cli: %s\n", settings.error().c_str());
      return kExitUsage;
    }
    settings->apply(session.model());
  }
  if (Status device = applier.applyDevice(); !device) {
    std::fprintf(err, "velmora-cli: %s\n", device.error().c_str());
    return kExitUsage;
  }
  if (Status chosen = SourceChoice(session, request_).choose(); !chosen) {
    std::fprintf(err, "velmora-cli: %s\n", chosen.error().c_str());
    return kExitFailed;
  }

  // Read only after the source has been chosen, because that is what fills in the media record and
  // the job values.
  const MainModel& model = session.model();
  const JobSettings& s = model.settings();
  for (const Field& field : recordFields(model.VidInfo())) printField(out, field);
  printField(out, {"Vidsize", std::to_string(s.Vidsize)});
  printField(out, {"FourCC", s.FourCC});
  printField(out, {"Framerate", s.Framerate});
  printField(out, {"nb_audio", s.nb_audio});
  printField(out, {"Device", model.Device()});
  printField(out, {"VidL", s.VidL});
  printField(out, {"VidH", s.VidH});
  // These three lines are left out for an ordinary source, so a reader of the output must not rely
  // on their being there.
  if (s.modeDVD) {
    printField(out, {"modeDVD", "1"});
    printField(out, {"nbVobs", std::to_string(s.nbVobs)});
    printField(out, {"fich_vob", s.fich_vob});
  }
  const MainModel& lists = session.model();
  printField(out, {"audioStreams", joined(lists.audioStreams())});
  // A DVD title set keeps its subtitle tracks in a separate list; the same field name is used for
  // both kinds of source.
  printField(
      out, {"subtitleStreams", joined(s.modeDVD ? lists.dvdSubtitles() : lists.subtitleStreams())});
  printField(out, {"Edit2", s.Edit2});
  return kExitOk;
}

}  // namespace velmora::cli
