/*
 * Fills the file information window's state from the identification record, and runs its buttons
 * and the watch on the player it starts. Activation takes a fresh picture set, copies the record
 * into text fields, cleans them, reads the versions and, for an Archos device, has the fields
 * judged. Starting the player takes the window off the top until a timer tick finds that the
 * player has ended. Handlers that change state hold a ChangeScope around the change.
 */
#include "media/FileInformationModel.h"

#include "core/DeviceProfiles.h"
#include "core/MediaInfo.h"
#include "media/FileInfoText.h"
#include "platform/ScriptWriter.h"

namespace velmora {

FileInformationModel::FileInformationModel(const MainModel& main, std::string workDir,
                                           SystemDescription& system, WatchedPlayer& player,
                                           FileInformationHost& host, Dialogs& dialogs)
    : main_(main),
      workDir_(std::move(workDir)),
      system_(system),
      player_(player),
      host_(host),
      dialogs_(dialogs) {}

void FileInformationModel::show() {
  ChangeScope scope(*this, kChanged);
  visible_ = true;
  host_.setMainWindowEnabled(false);
}

void FileInformationModel::FormActivate() {
  ChangeScope scope(*this, kChanged);
  // The old picture set is replaced first: clean() passes pictures_ on with each field, so
  // verdicts of the previous source must be gone by then.
  pictures_ = VerdictPictures(getShortDevice(main_.Device()));
  fill();
  clean();
  readVersions();
  if (pictures_.shortDevice() != "Archos") return;
  // The fields are gathered after clean(), so a channel field still reading "2" there reaches the
  // judgement as "Stereo".
  const JudgedFields judged{fields_.Edit5,  fields_.Edit6, fields_.Edit7, fields_.Edit10,
                            fields_.Edit13, fields_.Edit8, fields_.Edit11};
  Status judgement = judgeForArchos(main_.Device(), judged, main_.VidInfo(), pixelRate_, pictures_);
  if (!judgement) dialogs_.showMessage(judgement.error());
}

void FileInformationModel::fill() {
  const EnumVid& v = main_.VidInfo();
  FileInfoFields& f = fields_;
  f.Edit2 = v.dsMediaVideoMajorType;
  f.Edit9 = v.dsMediaVideoComp;
  f.Edit5 = v.dsMediaVideoFourCC;
  f.Edit6 = v.dsMediaVideoWidth;
  f.Edit7 = v.dsMediaVideoHeight;
  f.Edit4 = SecondsToString(v.dsMediaDuration);
  f.Edit12 = formatFramerate(v.FPS);
  f.Edit14 = std::to_string(v.dsMediaBitrate);
  // Kept as a number beside its text in Edit16, because the Archos judgement takes the number.
  pixelRate_ = pixelRate(v.dsMediaVideoWidth, v.dsMediaVideoHeight, v.FPS);
  f.Edit16 = std::to_string(pixelRate_);
  f.Edit17 = aspectText(v.dsMediaVideoAspect);
  f.Edit23 = v.dsMediaAudioMajorType;
  // Settled before the bit rate below, which tests this field for emptiness: a rate of 128 with
  // VBR set reads "128 (VBR)".
  f.Edit10 = v.dsMediaAudioFormatTag == "MPEGLAYER3" ? "MP3" : v.dsMediaAudioFormatTag;
  // Without a codec there is no audio bit rate to tell; the field is cleaned
  // below rather than left showing the previous source's.
  f.Edit15 = f.Edit10.empty() ? ""
                              : std::to_string(v.dsMediaAudioBitrate) +
                                    (v.dsMediaAudioVBR ? " (VBR)" : " (CBR)");
  f.Edit13 = v.dsMediaAudioChannels;
  f.Edit8 = std::to_string(v.dsMediaAudioStreams);
  f.Edit11 = v.dsMediaAudioHertz;
}

void FileInformationModel::clean() {
  FileInfoFields& f = fields_;
  const struct {
    std::string& field;
    Judged picture;
    int kind;
  } order[] = {
      {f.Edit9, Judged::Compressor, 1},    {f.Edit6, Judged::Width, 0},
      {f.Edit7, Judged::Height, 0},        {f.Edit17, Judged::Aspect, 1},
      {f.Edit12, Judged::FrameRate, 1},    {f.Edit14, Judged::VideoBitrate, 0},
      {f.Edit16, Judged::PixelRate, 0},    {f.Edit10, Judged::AudioCodec, 1},
      {f.Edit15, Judged::AudioBitrate, 0}, {f.Edit13, Judged::Channels, 0},
      {f.Edit8, Judged::Streams, 0},       {f.Edit11, Judged::Frequency, 0},
  };
  for (const auto& entry : order) Nettoyer(entry.field, pictures_, entry.picture, entry.kind);
  // Comes after the loop so that cleaning sees the count as a digit; a count such as "6" stays a
  // number.
  if (f.Edit13 == "1") f.Edit13 = "Mono";
  if (f.Edit13 == "2") f.Edit13 = "Stereo";
}

// A version that cannot be read leaves its field as it was.
void FileInformationModel::readVersions() {
  if (auto player = system_.playerVersion()) fields_.Edit1 = *player;
  if (auto system = system_.systemVersion()) fields_.Edit3 = *system;
}

void FileInformationModel::pictureClick(Judged picture) {
  const std::string& hint = pictures_[picture].hint;
  if (!hint.empty()) dialogs_.showMessage(hint);
}

std::vector<std::string> FileInformationModel::playArguments() const {
  // The file is never read as an option, whatever its name begins with.
  return {workFilePath(workDir_, "mplayer"), "-nokeepaspect", "--", main_.settings().Edit1};
}

void FileInformationModel::dxButton13Click() {
  ChangeScope scope(*this, kChanged);
  stayOnTop_ = false;
  // A player that cannot start is not reported; the window is back on top.
  if (!player_.start(playArguments())) {
    stayOnTop_ = true;
    return;
  }
  playerWatch_.running = true;
}

void FileInformationModel::playerWatchTick() {
  // The scope opens only after this test, so a tick that finds nothing to do announces no change.
  if (!playerWatch_.running || player_.running()) return;
  ChangeScope scope(*this, kChanged);
  playerWatch_.running = false;
  stayOnTop_ = true;
}

void FileInformationModel::dxButton5Click() { close(); }

// The player and its watch are left alone: if the player still runs, a later tick puts stayOnTop_
// back.
void FileInformationModel::close() {
  ChangeScope scope(*this, kChanged);
  visible_ = false;
  host_.setMainWindowEnabled(true);
}

}  // namespace velmora
