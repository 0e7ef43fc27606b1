#include "platform/MencoderWrapper.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/CopiedSoundCut.h"
#include "core/EncodeOutcome.h"
#include "core/EncodeTiming.h"
#include "core/EncoderWatch.h"
#include "core/ExactCut.h"
#include "core/LineSplitter.h"
#include "core/LostWrites.h"
#include "core/MencoderRewrite.h"
#include "core/PartEnd.h"
#include "core/SourceFixes.h"
#include "core/Text.h"
#include "core/TwoPassLog.h"
#include "platform/AtomicFile.h"
#include "platform/AviFile.h"
#include "platform/BatchedProgressPublisher.h"
#include "platform/CoresSetting.h"
#include "platform/CutKeyframe.h"
#include "platform/EncoderEnd.h"
#include "platform/EncoderRunWatch.h"
#include "platform/JobState.h"
#include "platform/MpegPsFile.h"
#include "platform/PlayerProbe.h"
#include "platform/ProcStat.h"
#include "platform/RelayedChild.h"
#include "platform/SoundFrameCopy.h"
#include "platform/SourceIdentifier.h"
#include "platform/SplitEncode.h"
#include "platform/SubtitleHandOver.h"
#include "platform/SystemUtils.h"
#include "platform/WavFile.h"

namespace velmora {
namespace {

std::string absoluteFromEnvironment(const char* variable, const std::string& fallback) {
  const char* value = std::getenv(variable);
  return (value && value[0] == '/') ? std::string(value) : fallback;
}

bool sameFile(const std::string& a, const std::string& b) {
  char ra[PATH_MAX], rb[PATH_MAX];
  return ::realpath(a.c_str(), ra) && ::realpath(b.c_str(), rb) && std::string(ra) == rb;
}

struct EncoderRun {
  RelayedExit exit;
  EncodeOutcome outcome;
  bool endedByWatch = false;  // the watch ended it; its status is then 0
};

void say(const MencoderWrapperConfig& config, const std::string& line) {
  if (!line.empty()) writeAll(config.errorFd, line);
}

// One MEncoder run: progress reset, output relayed and read, values
// published, the encoder watched (`source` tells where it ends).
Result<EncoderRun> runEncoder(const MencoderCommand& command, const SourceDescription& source,
                              KeyValueStore& store, const MencoderWrapperConfig& config) {
  BatchedProgressPublisher progress(store, config.publishInterval);
  progress.start();
  EncoderRunWatch watch(command, source, config);
  EncoderRun run;
  LineSplitter outLines, errLines;
  bool outputOpen = true, errorOpen = true;
  auto onOutputLine = [&](std::string_view line) {
    if (auto status = parseMencoderStatusLine(line)) {
      progress.onStatus(*status);
      watch.onStatus(*status);
    } else {
      run.outcome.onOutputLine(line);
    }
  };
  auto onErrorLine = [&](std::string_view line) { run.outcome.onErrorLine(line); };

  RelayOptions options;
  options.onStdout = [&](std::string_view chunk) {
    if (outputOpen) outputOpen = writeAll(config.outputFd, chunk);
    outLines.feed(chunk, onOutputLine);
  };
  options.onStderr = [&](std::string_view chunk) {
    if (errorOpen) errorOpen = writeAll(config.errorFd, chunk);
    errLines.feed(chunk, onErrorLine);
  };
  options.onTick = [&] {
    progress.flushIfDue();
    watch.tick();
  };
  options.onStarted = [&](pid_t child) { watch.started(child); };
  options.tickInterval = config.publishInterval;
  options.gatherDelay = std::chrono::milliseconds(25);
  options.forwardSignals = config.forwardSignals;
  auto exit = runRelayed(config.realMencoder, command.args(), options);
  outLines.finish(onOutputLine);
  errLines.finish(onErrorLine);
  progress.flush();
  if (!exit) return exit.takeError();
  run.exit = *exit;
  // Ended by the watch, not by the user: what it wrote is the check's to judge.
  if (watch.ended() && run.exit.forwardedSignal == 0) {
    run.endedByWatch = true;
    run.exit.status = 0;
  }
  return run;
}

// Closes the gaps that the first pass left in the log this later pass of a
// libavcodec encode reads (core/TwoPassLog.h); returns the change made. A
// log that is missing or cannot be replaced is left for MEncoder to report.
std::optional<std::string> mendPassLog(const MencoderCommand& command) {
  const auto path = lavcPassLogToRead(command);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream log;
  log << in.rdbuf();
  const auto mended = closeInputNumberGaps(log.str());
  if (!mended) return std::nullopt;
  const Status written = writeFileAtomically(*path, mended->text);
  if (!written)
    return "first pass log " + *path + " has gaps but could not be mended: " + written.error();
  return renumberedLogNote(*path, mended->gaps);
}

// A file the wrapper made for one run, removed when the run is over.
struct TemporaryFile {
  std::string path;
  ~TemporaryFile() {
    if (!path.empty()) ::unlink(path.c_str());
  }
};

// Learns from the source what the decided changes need: the byte where an
// MPEG program stream cut starts (else the cut goes through libavformat),
// the keyframe before another cut's start, the dumped audio track.
void prepareFixes(MencoderFixes& fixes, const MencoderCommand& command, const std::string& path,
                  const MencoderWrapperConfig& config, TemporaryFile& dump) {
  const auto start = cutStart(command);
  if (fixes.byteCut && start) {
    if (auto at = mpegPsGroupAtOrBefore(path, *start)) {
      fixes.cutByte = at->byteOffset;
      fixes.cutByteSeconds = at->seconds;
    } else {
      fixes.byteCut = false;
      fixes.useLavfDemuxer = !command.hasOption("-demuxer");
      fixes.noSyncCorrection = copiesAudio(command) && !command.hasOption("-mc");
      fixes.seekToKeyframe = true;
    }
  }
  if (fixes.seekToKeyframe && start) {
    std::vector<std::string> reader;
    if (fixes.useLavfDemuxer)
      reader = {"-demuxer", "lavf"};
    else if (auto named = command.optionValue("-demuxer"))
      reader = {"-demuxer", *named};
    if (auto keyframe = SeekProbe(config.player, path, reader).keyframeAtOrBefore(*start)) {
      fixes.keyframeStart = keyframe->ask;
      fixes.keyframeSeconds = keyframe->lands;
    }
  }
  if (fixes.dumpAudio) {
    dump.path = dumpAudioTrack(config.player, path, command.optionValue("-aid").value_or(""));
    fixes.audioFile = dump.path;
  }
}

// After a run that copied the audio: a copied AC-3 stream's header is
// mended (platform/AviFile.h); returns the notice, "" when nothing changed.
std::string mendCopiedAudio(const MencoderCommand& command) {
  const auto output = command.optionValue("-o");
  if (!copiesAudio(command) || !output) return "";
  auto mended = mendCopiedAc3Header(*output);
  if (!mended) return std::string(kWrapperNoticePrefix) + mended.error() + "\n";
  return *mended ? std::string(kWrapperNoticePrefix) + **mended + "\n" : "";
}

std::string threeDecimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// After a run that wrote sound: its known delays (core/SoundDelay.h) taken
// out in the output's header, on top of the start the call asked
// ("-audio-delay") and, for an AVI source, the one its own header states
// (MEncoder keeps them, but only to a whole frame of picture), and
// `soundAfterPicture` more (a copied cut's first sound frame against its
// first picture). Returns the notice, "" when the header was right already.
std::string placeSound(const MencoderCommand& ran, const MencoderFixes& fixes,
                       const std::string& sourceFile, double soundAfterPicture = 0) {
  const auto output = ran.optionValue("-o");
  if (!fixes.placeSound || !output) return "";
  auto avi = readAviSummary(*output);
  const auto video = avi ? avi->streamOf("vids") : std::nullopt;
  const auto audio = avi ? avi->streamOf("auds") : std::nullopt;
  if (!video || !audio) return "";  // no sound written: the check says what is wrong
  const AviStream& sound = avi->streams[static_cast<size_t>(*audio)];
  SoundPath path = fixes.sound;
  path.outputRate = sound.audio ? static_cast<int>(sound.audio->samplesPerSec) : 0;
  const SoundLateness late = soundLateness(path);
  double asked = soundAfterPicture;
  asked += parseTimePosition(ran.optionValue("-audio-delay").value_or("")).value_or(0);
  if (const auto negative = ran.optionValue("-audio-delay"); negative && startsWith(*negative, "-"))
    asked = soundAfterPicture - parseTimePosition(negative->substr(1)).value_or(0);
  if (!sourceFile.empty() && !ran.hasOption("-ignore-start"))
    if (auto stated = headerSoundDelay(sourceFile); stated && *stated) asked += **stated;
  const double wanted = asked - late.seconds;
  const double stated = statedSoundDelay(avi->streams[static_cast<size_t>(*video)], sound);
  if (std::abs(wanted - stated) < 0.0005) return "";
  auto placed = placeSoundInHeader(*output, wanted);
  if (!placed) return std::string(kWrapperNoticePrefix) + placed.error() + "\n";
  std::string causes;
  for (const std::string& cause : late.causes) causes += (causes.empty() ? "" : ", ") + cause;
  return std::string(kWrapperNoticePrefix) + "the sound placed " + threeDecimals(wanted) +
         " s after the picture in the header (picture from frame " +
         std::to_string((*placed)->video) + ", sound from unit " +
         std::to_string((*placed)->audio) + (causes.empty() ? "" : "; taken out: " + causes) +
         ")\n";
}

// A failed run: said in the error log and recorded for the task's check.
void failTask(KeyValueStore& store, const MencoderWrapperConfig& config,
              const std::string& problem) {
  say(config, std::string(kWrapperNoticePrefix) + problem + "\n");
  JobState(store).publishEncoderFailure(problem);
}

// The writes a run that ended well lost (core/LostWrites.h). An output that
// is no regular file (/dev/null for a first pass) is not measured.
std::optional<std::string> lostWrites(const std::string& output, const EncodeOutcome& outcome,
                                      std::optional<unsigned long long> freeBefore) {
  struct stat info {};
  if (::stat(output.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  WrittenOutput written;
  written.streamBytes = outcome.streamBytes();
  written.fileBytes = static_cast<unsigned long long>(info.st_size);
  written.freeBefore = freeBefore;
  written.freeAfter = freeSpaceBytes(output);
  written.sizeLimit = fileSizeLimit();
  return lostWritesProblem(written);
}

// A file in the output's folder for one run's intermediate, removed when
// the run is over (the output's file system has room for it).
TemporaryFile scratchBeside(const std::string& output, const char* ending) {
  const std::string folder = std::filesystem::path(output).parent_path().string();
  std::string name = (folder.empty() ? std::string(".") : folder) + "/.velmora-cut-XXXXXX" + ending;
  const int fd = ::mkstemps(name.data(), static_cast<int>(std::strlen(ending)));
  if (fd < 0) return {};
  ::close(fd);
  return TemporaryFile{name};
}

// The plan of a cut made exact (core/ExactCut.h), from the keyframe at or
// before the asked start: an MPEG program stream's group of pictures (found
// by prepareFixes), else libavformat's packets. nullopt when the call is not
// such a cut or the keyframe cannot be found.
std::optional<CutPlan> planExactCut(const MencoderCommand& asked, const MencoderFixes& fixes,
                                    const SourceDescription& source, const std::string& path) {
  const bool framedSound = !framedSoundEnding(source).empty();
  if (!whyCutIsNotMadeExact(asked, framedSound).empty()) return std::nullopt;
  const double start = cutStart(asked).value_or(0);
  const auto length = partSeconds(asked);
  const auto keyframe = keyframeAtOrBefore(path, start);
  if (!keyframe) return std::nullopt;
  const bool copiesSound = copiesAudio(asked);
  if (fixes.byteCut || source.demuxer == "mpegts") {
    CutPlan plan = planCut(0, start, length, keyframe->fps);
    plan.copiesSoundFrames = copiesSound;
    plan.pictureStamp = keyframe->fileStart + keyframe->firstPicture + plan.dropSeconds();
    plan.fromFileStart = true;
    plan.soundLead = keyframe->soundLead;
    plan.fileStart = keyframe->fileStart;
    // The player's own program-stream reader ends by the mux rate (far off
    // for DVD-style streams); libavformat's reads the stream's time stamps.
    if (fixes.byteCut) plan.soundReader = "lavf";
    return plan;
  }
  CutPlan plan = planCut(keyframe->fromFirst, start, length, keyframe->fps);
  plan.keyframeSeconds = keyframe->seconds;
  plan.copiesSoundFrames = copiesSound;
  plan.pictureStamp = keyframe->fileStart + keyframe->seconds + plan.dropSeconds();
  // MEncoder starts on the first keyframe at or after its "-ss": through
  // libavformat half a frame before the keyframe is safe from rounding; its
  // own AVI reader rounds the time down to a frame first.
  const bool ownAviReader = source.demuxer == "avi" && !fixes.useLavfDemuxer &&
                            asked.optionValue("-demuxer").value_or("avi") == "avi";
  plan.askSeconds = keyframe->seconds + (ownAviReader ? 0.25 : -0.5) / keyframe->fps;
  return plan;
}

// A run of one MEncoder call with the checks of a run (its end, lost
// writes); nullopt when it went well, else the status to end with.
std::optional<int> runChecked(const MencoderCommand& command, const SourceDescription& source,
                              KeyValueStore& store, const MencoderWrapperConfig& config) {
  const auto output = command.optionValue("-o");
  const auto freeBefore = output ? freeSpaceBytes(*output) : std::nullopt;
  auto run = runEncoder(command, source, store, config);
  if (!run) {
    failTask(store, config, run.error());
    return 127;
  }
  if (run->exit.status != 0) {
    failTask(store, config, encoderEndProblem(run->exit.status, fileSizeLimit()));
    return run->exit.status;
  }
  if (output)
    if (auto lost = lostWrites(*output, run->outcome, freeBefore)) {
      failTask(store, config, *lost);
      return 1;
    }
  return std::nullopt;
}

// The second and third runs of a cut whose sound is copied
// (core/ExactCut.h): the source's own frames of the cut copied into `sound`
// (core/CopiedSoundCut.h), the cut's pictures copied without sound, both
// muxed, the first frame placed against the first picture.
int muxCopiedSoundCut(const MencoderCommand& command, const CutPlan& plan,
                      const MencoderFixes& fixes, const std::string& source,
                      const std::string& pictures, const std::string& sound, KeyValueStore& store,
                      const MencoderWrapperConfig& config) {
  const std::optional<double> until =
      plan.keepFrames > 0 ? std::optional<double>(plan.pictureStamp + plan.seconds())
                          : std::nullopt;
  const auto first = copySoundFrames(source, plan.pictureStamp, until, sound);
  if (!first) {
    failTask(store, config, "the cut's sound could not be copied: " + first.error());
    return 1;
  }
  const std::string cutOutput = command.optionValue("-o").value_or("");
  TemporaryFile cutPictures = scratchBeside(cutOutput, ".avi");
  if (cutPictures.path.empty()) {
    failTask(store, config, "cannot make a scratch file beside " + pictures);
    return 1;
  }
  MencoderCommand silentCut = command;
  silentCut.setOptionValue("-o", cutPictures.path);
  if (auto failed =
          runChecked(cutCommand(silentCut, plan, pictures, ""), SourceDescription{}, store, config))
    return *failed;
  const MencoderCommand last = copiedSoundMuxCommand(command, cutPictures.path, sound);
  if (auto failed = runChecked(last, SourceDescription{}, store, config)) return *failed;
  say(config, mendCopiedAudio(last));
  // Described as bytes, its start is placed to the millisecond without the
  // picture waiting up to 8 frames more (platform/AviFile.h).
  if (auto bytes = mendFramedMpegAudioHeader(cutOutput); !bytes)
    say(config, std::string(kWrapperNoticePrefix) + bytes.error() + "\n");
  else if (*bytes)
    say(config, std::string(kWrapperNoticePrefix) + **bytes + "\n");
  say(config, placeSound(last, fixes, "", *first - plan.pictureStamp));
  return 0;
}

// The cut in two runs with the sound decoded by the player (core/ExactCut.h).
int runExactCut(const MencoderCommand& command, const CutPlan& plan, const MencoderFixes& fixes,
                const std::string& source, const SourceDescription& described, KeyValueStore& store,
                const MencoderWrapperConfig& config) {
  const std::string output = command.optionValue("-o").value_or("");
  if (isFirstPass(command))
    return runChecked(pictureCommand(command, plan, output), described, store, config).value_or(0);
  TemporaryFile pictures = scratchBeside(output, ".avi");
  TemporaryFile sound =
      scratchBeside(output, plan.copiesSoundFrames ? framedSoundEnding(described).c_str() : ".wav");
  if (pictures.path.empty() || sound.path.empty()) {
    failTask(store, config, "cannot make a scratch file beside " + output);
    return 1;
  }
  if (auto failed =
          runChecked(pictureCommand(command, plan, pictures.path), described, store, config))
    return *failed;
  const bool silent = command.hasOption("-nosound");
  if (!silent && plan.copiesSoundFrames)
    return muxCopiedSoundCut(command, plan, fixes, source, pictures.path, sound.path, store,
                             config);
  if (!silent &&
      !decodeSoundWithPlayer(config.player, soundDumpArguments(command, plan, source, sound.path),
                             sound.path)) {
    failTask(store, config, "the player could not decode the cut's sound from " + source);
    return 1;
  }
  if (!silent && plan.fromFileStart)
    if (const Status moved = moveWavStart(sound.path, plan.soundLead); !moved) {
      failTask(store, config, moved.error());
      return 1;
    }
  // The player's dump runs past its end; the picture's copy is cut to the frame.
  if (!silent && plan.keepFrames > 0)
    if (const Status ended = endWavAfter(sound.path, plan.dropSeconds() + plan.seconds()); !ended) {
      failTask(store, config, ended.error());
      return 1;
    }
  const MencoderCommand last = cutCommand(command, plan, pictures.path, silent ? "" : sound.path);
  // The copy of the pictures ends with them: its end is the watch's only by its stalls.
  if (auto failed = runChecked(last, SourceDescription{}, store, config)) return *failed;
  say(config, placeSound(last, fixes, ""));
  return 0;
}

}  // namespace

MencoderWrapperConfig MencoderWrapperConfig::fromEnvironment() {
  MencoderWrapperConfig config;
  config.realMencoder = absoluteFromEnvironment("VELMORA_REAL_MENCODER", config.realMencoder);
  config.player = playerProgram();
  config.cacheDir = sourceCacheDir();
  config.cores = usableCores();
  std::error_code error;
  const auto here = std::filesystem::current_path(error);
  if (!error) config.workFolder = here.string();
  const char* onePiece = std::getenv("VELMORA_ONE_PIECE");
  config.split = !(onePiece && std::string(onePiece) == "1");
  return config;
}

int runMencoderWrapper(const std::vector<std::string>& args, KeyValueStore& store,
                       const MencoderWrapperConfig& given) {
  MencoderWrapperConfig config = given;
  config.cores = coresForRun(given.cores, store);
  if (sameFile(config.realMencoder, "/proc/self/exe")) {
    say(config, std::string(kWrapperNoticePrefix) + config.realMencoder +
                    " is this wrapper, not MEncoder\n");
    return 127;
  }
  MencoderCommand command(args);
  std::vector<std::string> changes;
  if (auto note = translateDivx4(command)) changes.push_back(*note);
  if (auto note = mendPassLog(command)) changes.push_back(*note);

  const std::optional<std::string> sourcePath = command.source();
  const bool fileSource = sourcePath && *sourcePath != "-";
  SourceIdentifier identifier(config.player, config.cacheDir);
  SourceDescription source = fileSource ? identifier.identify(*sourcePath) : SourceDescription{};
  if (fileSource) {
    std::error_code error;  // a size that cannot be read leaves the source counted as blocky
    const auto bytes = std::filesystem::file_size(*sourcePath, error);
    source.fileBytes = error ? 0 : bytes;
  }
  for (auto& change : fitToSource(command, source)) changes.push_back(std::move(change));
  MencoderFixes fixes = decideFixes(command, source, config.cores);
  // A cut is planned from the start the call asks; one that starts between
  // keyframes needs no probe of where the player's seek lands.
  const MencoderCommand asked = command;
  std::optional<CutPlan> exact;
  if (fileSource) exact = planExactCut(asked, fixes, source, *sourcePath);
  if (exact) {
    // The cut is read from a keyframe or the file's start: no byte start,
    // no probe of where a seek lands, every frame kept.
    fixes.seekToKeyframe = fixes.byteCut = false;
    fixes.noSyncCorrection = false;
  }
  TemporaryFile audioDump;
  if (fileSource) prepareFixes(fixes, command, *sourcePath, config, audioDump);
  for (auto& change : applyFixes(fixes, source, command)) changes.push_back(std::move(change));
  for (auto& change : fitToReader(command, source)) changes.push_back(std::move(change));
  // What a wrapper killed before its end (kill -9) left in the working
  // folder goes first; the files of a process that still runs stay.
  (void)removeLeftSubtitles(config.workFolder);
  TemporaryFile subtitle;
  auto handed = handSubtitleToEncoder(command, config.workFolder);
  if (!handed) {
    failTask(store, config, handed.error());
    return 1;
  }
  subtitle.path = handed->madeFile;
  if (!handed->note.empty()) changes.push_back(handed->note);
  if (exact) {
    changes.push_back(exactCutNotice(*exact, asked.optionValue("-ss").value_or("")));
  } else {
    // The call as it runs (an exact cut's runs count their frames).
    const double start = command.hasOption("-sb") && fixes.cutByte ? fixes.cutByteSeconds
                                                                   : cutStart(command).value_or(0);
    if (auto change = endPartSurely(command, source, start)) changes.push_back(*change);
  }
  say(config, rewriteNotice(changes));
  if (exact) {
    // Read from a stream's start and moved by its stamps' lead, decoded by
    // the player from a seek, or from the start of stamps that carry the
    // codec's delay.
    // A copied sound's frames are placed by their own stamps.
    fixes.sound.placedByTimeStamps =
        (!exact->copiesSoundFrames && (exact->fromFileStart || exact->keyframeSeconds > 0)) ||
        stampsCarryCodecDelay(source.stream.container);
  }
  // A long enough part is split (a cut made exact from the asked frame); its
  // joined output's sound is placed as the one piece's would be.
  if (fileSource && config.split)
    if (auto status = runSplitEncode(command, asked, source, store, config, exact)) {
      if (*status == 0) say(config, placeSound(command, fixes, exact ? "" : *sourcePath));
      return *status;
    }
  if (exact) return runExactCut(command, *exact, fixes, *sourcePath, source, store, config);

  // Each retry adds a change the previous run did not have, so there are two
  // at most (another reader, then no -delay, or both at once).
  for (int attempt = 0;; ++attempt) {
    const auto output = command.optionValue("-o");
    const auto freeBefore = output ? freeSpaceBytes(*output) : std::nullopt;
    auto run = runEncoder(command, source, store, config);
    if (!run) {
      failTask(store, config, run.error());
      return 127;
    }
    const RelayedExit& exit = run->exit;
    if (exit.status != 0) {
      failTask(store, config, encoderEndProblem(exit.status, fileSizeLimit()));
      return exit.status;
    }
    if (output) {
      if (auto lost = lostWrites(*output, run->outcome, freeBefore)) {
        failTask(store, config, *lost);
        return 1;
      }
    }
    if (exit.forwardedSignal == 0) say(config, mendCopiedAudio(command));
    if (exit.forwardedSignal != 0) return exit.status;
    const RetryDecision retry = fileSource && !run->endedByWatch
                                    ? decideRetry(run->outcome, command, source.lengthSeconds)
                                    : RetryDecision{};
    if (!retry.retry()) {
      say(config, placeSound(command, fixes, fileSource ? *sourcePath : ""));
      return exit.status;
    }
    if (attempt == 2) {
      // The step's output check fails the task; the log says why here too.
      say(config,
          std::string(kWrapperNoticePrefix) + "the output is still wrong: " + retry.reason + "\n");
      return exit.status;
    }
    source.needsLavfDemuxer = source.needsLavfDemuxer || retry.fixes.useLavfDemuxer;
    source.delayCutsAudio = source.delayCutsAudio || retry.fixes.dropDelay;
    if (source.identified()) identifier.remember(*sourcePath, source);
    say(config, retryNotice(retry, applyFixes(retry.fixes, source, command)));
  }
}

}  // namespace velmora
