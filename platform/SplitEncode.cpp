#include "platform/SplitEncode.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "core/EncodeOutcome.h"
#include "core/EncodeTiming.h"
#include "core/LineSplitter.h"
#include "core/LostWrites.h"
#include "core/SplitCommands.h"
#include "core/SplitPlan.h"
#include "core/SplitProgress.h"
#include "core/Text.h"
#include "platform/AtomicFile.h"
#include "platform/AviFile.h"
#include "platform/AviJoin.h"
#include "platform/BatchedProgressPublisher.h"
#include "platform/CoresSetting.h"
#include "platform/EncoderEnd.h"
#include "platform/EncoderRunWatch.h"
#include "platform/JobState.h"
#include "platform/KeyframeIndex.h"
#include "platform/ParallelRuns.h"
#include "platform/PrivateFolder.h"
#include "platform/ProcStat.h"
#include "platform/RelayedChild.h"
#include "platform/SourcePieces.h"
#include "platform/SystemUtils.h"
#include "platform/WavFile.h"

namespace velmora {
namespace {

void say(const MencoderWrapperConfig& config, const std::string& text) {
  writeAll(config.errorFd, std::string(kWrapperNoticePrefix) + text + "\n");
}

std::optional<std::string> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string readerOf(const MencoderCommand& command, const SourceDescription& source) {
  return command.optionValue("-demuxer").value_or(source.demuxer);
}

bool programStreamReader(const std::string& reader) { return reader == "mpegps" || reader == "2"; }

// A program stream's groups come from its time stamps, read by the
// project's own scanner, whichever reader encodes it (libavformat's seek by
// time lands in it on a pack, not a picture; MEncoder's start at a byte,
// "-sb", lands on the group with either reader).
Result<KeyframeIndex> readIndex(const std::string& path, const std::string& reader,
                                const SourceDescription& source) {
  if (programStreamReader(reader) ||
      (programStreamReader(source.demuxer) && startsWith(reader, "lavf")))
    return readProgramStreamKeyframes(path, source.fps);
  if (startsWith(reader, "lavf")) return readLibavformatKeyframes(path);
  return fail("MEncoder's " + (reader.empty() ? std::string("own") : reader) +
              " reader is not known to start a segment exactly at a keyframe");
}

// A later segment of an encode that burns in subtitles starts this long
// before its first frame, at least: the frames a decoder holds back before
// its first picture (up to 0.2 s for H.264) and one piece of the subtitles
// (core/SubtitlePieces.h), after which a line is drawn.
constexpr double kSubtitleLeadSeconds = 0.5;

// The frames the call encodes: from a cut's asked start (made exact by
// `cut`) for its length, else from the first frame to "-endpos" or the end.
SplitRange partOf(const MencoderCommand& asked, const std::optional<CutPlan>& cut,
                  const KeyframeIndex& index) {
  SplitRange range{0, index.frames};
  if (cut) {
    range.firstFrame = std::llround(cutStart(asked).value_or(0) * index.fps);
    range.frames = cut->keepFrames > 0 ? cut->keepFrames : index.frames - range.firstFrame;
  } else if (const auto seconds = partSeconds(asked)) {
    range.frames = std::llround(*seconds * index.fps);
  }
  range.frames = std::min(range.frames, index.frames - range.firstFrame);
  return range;
}

// libavcodec and XviD write their first pass to the same default log.
std::string passLogBase(const MencoderCommand& command) {
  return command.optionValue("-passlogfile").value_or("divx2pass.log");
}

std::string segmentLog(const std::string& base, size_t segment) {
  return base + ".segment-" + std::to_string(segment + 1);
}

// The segments' logs, and any an earlier job with more segments left.
void removeSegmentLogs(const std::string& base, size_t count) {
  for (size_t i = 0; ::unlink(segmentLog(base, i).c_str()) == 0 || i < count; ++i) {
  }
}

// The scratch folder of one split, removed with everything in it.
struct Scratch {
  std::string dir;
  ~Scratch() {
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
  }
  std::string file(const std::string& name) const { return dir + "/" + name; }
};

// A split that may run: the plan and what it needs.
struct Split {
  SplitPlan plan;
  double fps = 0;
  int pass = 0;
  std::string passBase;
  bool stopsAtEnd = true;  // the last segment reads on to the source's end
  SplitRange range;
  // A cut's sound, decoded by the player from the asked start on.
  std::optional<CutPlan> cut;
  bool soundThroughLibavformat = false;  // soundtrackCommand
  // Not an MPEG program stream: each segment reads a piece of its own
  // (platform/SourcePieces.h), from its keyframe; the first picture's time
  // stamp is `firstSeconds` on the file's clock.
  bool pieces = false;
  double firstSeconds = 0;
  // A program stream's sound begins this long after its first picture
  // (negative: before it).
  double soundDelay = 0;
};

// Whether a segment encoded the frames it was planned to. The last
// segment, read to the end, ends where the source does: the frames its time
// stamps promise, within a frame or two.
bool framesAsPlanned(long long frames, const SplitSegment& segment, bool stopsAtEnd) {
  const bool toTheEnd = segment.last && stopsAtEnd;
  return std::llabs(frames - static_cast<long long>(segment.encodedFrames())) <= (toTheEnd ? 2 : 0);
}

// Why a cut cannot be split, "" when it can: the wrapper makes a cut exact
// (core/ExactCut.h), and a cut it cannot make exact is not split either.
std::string whyCutIsOnePiece(const MencoderCommand& asked, const std::optional<CutPlan>& cut) {
  const bool cutting = cutStart(asked).value_or(0) > 0 || asked.hasOption("-sb");
  if (cut && cut->copiesSoundFrames)
    return "a cut whose sound is copied is encoded in one piece (its own frames are cut to the "
           "asked start there)";
  if (!cutting || cut) return "";
  std::string why = whyCutIsNotMadeExact(asked);
  if (why.empty() || why == "no cut") why = "its keyframe was not found";
  return "a cut that is not made exact (" + why + ") is encoded in one piece";
}

// The length of the part the call encodes, when the source's is known.
double knownPartSeconds(const MencoderCommand& command, const SourceDescription& source) {
  if (source.lengthSeconds <= 0) return 0;
  const double from = cutStart(command).value_or(0);
  const double part = partSeconds(command).value_or(source.lengthSeconds - from);
  return std::min(part, source.lengthSeconds - from);
}

// Why the call runs in one piece, or the split.
Result<Split> decideSplit(const MencoderCommand& command, const MencoderCommand& asked,
                          const SourceDescription& source, const std::string& path,
                          const std::optional<CutPlan>& cut) {
  if (std::string why = whyCallIsOnePiece(command); !why.empty()) return fail(why);
  if (std::string why = whyCutIsOnePiece(asked, cut); !why.empty()) return fail(why);
  // A part known to be short is not read through.
  if (const double seconds = knownPartSeconds(asked, source);
      seconds > 0 && seconds < 2 * kSegmentSeconds - 1)
    return fail(planSegments({}, 1, {0, static_cast<int64_t>(seconds)}).whyOnePiece);
  const auto index = readIndex(path, readerOf(command, source), source);
  if (!index) return index.takeError();
  if (!index->problem.empty()) return fail(index->problem);
  Split split;
  split.cut = cut;
  split.soundThroughLibavformat = soundtrackThroughLibavformat(command, source);
  split.range = partOf(asked, cut, *index);
  split.stopsAtEnd = split.range.firstFrame + split.range.frames >= index->frames;
  // A program stream starts each segment at its group's pack ("-sb"),
  // whichever reader reads it (libavformat's reads from a byte as MEncoder's
  // own does); every other container gives each segment a piece.
  split.pieces =
      !programStreamReader(source.demuxer) && !programStreamReader(readerOf(command, source));
  split.firstSeconds = index->firstSeconds;
  if (!split.pieces && !cut)
    if (auto sound = programStreamSoundFrom(path, 0, index->firstSeconds))
      split.soundDelay = *sound;
  const double lead = burnsSubtitleFile(command) ? kSubtitleLeadSeconds : 0;
  split.plan = planSegments(index->keyframes, index->fps, split.range, kSegmentSeconds, lead);
  if (!split.plan.split()) return fail(split.plan.whyOnePiece);
  split.fps = index->fps;
  split.pass = encodePass(command);
  split.passBase = passLogBase(command);
  if (split.pass == 2) {
    for (size_t i = 0; i < split.plan.segments.size(); ++i) {
      const auto log = readWhole(segmentLog(split.passBase, i));
      const SplitSegment& segment = split.plan.segments[i];
      if (!log || !framesAsPlanned(passLogEntries(*log), segment, split.stopsAtEnd))
        return fail("the first pass was not split the same way");
    }
  }
  return split;
}

// The frames a segment's file holds, by its index.
std::optional<uint64_t> segmentFrames(const std::string& path) {
  const auto summary = readAviSummary(path);
  if (!summary || !summary->hasIndex) return std::nullopt;
  const auto stream = summary->streamOf("vids");
  if (!stream) return std::nullopt;
  const auto totals = summary->chunks.find(*stream);
  if (totals == summary->chunks.end()) return 0;
  // An empty chunk repeats the frame before: a segment has none.
  return totals->second.nonEmptyChunks == totals->second.chunks ? totals->second.chunks : 0;
}

class SplitRun {
 public:
  SplitRun(const MencoderCommand& command, const Split& split, KeyValueStore& store,
           const MencoderWrapperConfig& config)
      : command_(command), split_(split), store_(store), config_(config) {}

  // The wrapper's status, or nullopt to run in one piece.
  std::optional<int> run();

 private:
  // What each job of the parallel run is: a segment, or a step of the
  // soundtrack.
  enum class Work { Segment, Soundtrack, SoundDump };
  struct Job {
    Work work = Work::Segment;
    size_t segment = 0;
  };
  std::vector<ParallelJob> jobs(std::vector<Job>& kinds) const;
  void soundtrackJobs(std::vector<ParallelJob>& out, std::vector<Job>& kinds) const;
  int soundDumpEnded(int status) const;
  Status copyPieces();
  std::optional<int> encodeSegments();
  std::optional<std::string> wrongSegment() const;
  std::optional<int> join();
  void describeSoundAsOnePiece(const std::string& output) const;
  std::optional<int> fallBack(const std::string& why);
  Result<RelayedExit> relayed(const MencoderCommand& call, EncodeOutcome& outcome);
  void writeJoinedPassLog() const;

  const MencoderCommand& command_;
  const Split& split_;
  KeyValueStore& store_;
  const MencoderWrapperConfig& config_;
  Scratch scratch_;
  bool soundtrack_ = false;
  // Each segment's zero on the source's clock, by which MEncoder times the
  // subtitles: its piece's; a program stream read from a byte keeps the
  // stream's own clock (0).
  std::vector<double> clocks_;
};

std::string segmentFile(const Scratch& scratch, size_t segment) {
  return scratch.file("segment-" + std::to_string(segment + 1) + ".avi");
}

std::string pieceFile(const Scratch& scratch, size_t segment) {
  return scratch.file("piece-" + std::to_string(segment + 1) + ".nut");
}

Status SplitRun::copyPieces() {
  const auto& segments = split_.plan.segments;
  const std::string source = command_.source().value_or("");
  auto frameSeconds = [&](int64_t frame) {
    return split_.firstSeconds + static_cast<double>(frame) / split_.fps;
  };
  std::vector<std::optional<std::string>> failures(segments.size());
  auto copy = [&](size_t i) {
    const double from = segments[i].start ? segments[i].start->seconds : 0;
    // To the next segment's first frame (it may start earlier, on a lead).
    double until = -1;
    if (i + 1 < segments.size())
      until = frameSeconds(segments[i + 1].firstFrame);
    else if (!split_.stopsAtEnd)
      until = frameSeconds(segments[i].firstFrame + segments[i].frames);
    auto copied =
        copySourcePiece(source, split_.firstSeconds + from, until, pieceFile(scratch_, i));
    if (copied)
      clocks_[i] = *copied;
    else
      failures[i] = copied.error();
  };
  // On the cores the segments will use, at once: copied one after another
  // the pieces of 120 s of 720p H.264 took 0.2 s before any encoder started.
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i = next++; i < segments.size(); i = next++) copy(i);
  };
  std::vector<std::thread> threads;
  const size_t count = std::min(segments.size(), static_cast<size_t>(std::max(config_.cores, 1)));
  for (size_t t = 1; t < count; ++t) threads.emplace_back(worker);
  worker();
  for (std::thread& thread : threads) thread.join();
  for (const auto& failure : failures)
    if (failure) return fail(*failure);
  return Status::success();
}

// The soundtrack: the job's own audio read along the whole part; a cut's,
// its sound decoded by the player from the cut's keyframe (core/ExactCut.h),
// made to start at the asked start and end at the part's when that ends,
// then encoded.
void SplitRun::soundtrackJobs(std::vector<ParallelJob>& out, std::vector<Job>& kinds) const {
  const std::string soundtrack = scratch_.file("soundtrack");
  if (!split_.cut) {
    out.push_back({config_.realMencoder,
                   soundtrackCommand(command_, soundtrack, split_.soundThroughLibavformat).args()});
    kinds.push_back({Work::Soundtrack, 0});
    return;
  }
  const std::string wav = scratch_.file("sound.wav");
  const std::string source = command_.source().value_or("");
  out.push_back({config_.player, soundDumpArguments(command_, *split_.cut, source, wav)});
  kinds.push_back({Work::SoundDump, 0});
  ParallelJob encode{
      config_.realMencoder,
      cutSoundtrackCommand(command_, wav, split_.range.frames, split_.fps, soundtrack).args(),
      out.size() - 1};
  out.push_back(encode);
  kinds.push_back({Work::Soundtrack, 0});
}

int SplitRun::soundDumpEnded(int status) const {
  const std::string wav = scratch_.file("sound.wav");
  struct stat info {};
  if (status != 0 || ::stat(wav.c_str(), &info) != 0 || info.st_size <= 44) {
    say(config_, "the player could not decode the cut's sound");
    return status != 0 ? status : 1;
  }
  const CutPlan& cut = *split_.cut;
  const double from = (cut.fromFileStart ? cut.soundLead : 0) + cut.dropSeconds();
  if (const Status moved = moveWavStart(wav, from); !moved) {
    say(config_, moved.error());
    return 1;
  }
  // The dump runs on past the cut's end; the soundtrack ends with the sound
  // (core/SplitCommands.h cutSoundtrackCommand), so it is cut to the part's.
  if (cut.keepFrames > 0)
    if (const Status ended = endWavAfter(wav, cut.seconds()); !ended) {
      say(config_, ended.error());
      return 1;
    }
  return 0;
}

std::vector<ParallelJob> SplitRun::jobs(std::vector<Job>& kinds) const {
  std::vector<ParallelJob> out;
  const auto& segments = split_.plan.segments;
  // Beside the segments only on cores the run may use all of: the kernel
  // then keeps it on them.
  const SplitSchedule schedule =
      scheduleJobs(segments, soundtrack_, config_.cores, config_.cores >= usableCores());
  if (schedule.soundtrackBeside) {
    soundtrackJobs(out, kinds);
    for (ParallelJob& job : out) job.beside = true;
  }
  for (size_t i : schedule.order) {
    if (i == segments.size()) {
      soundtrackJobs(out, kinds);
      continue;
    }
    SegmentCall how;
    how.output = segmentFile(scratch_, i);
    if (split_.pieces) how.piece = pieceFile(scratch_, i);
    // A second pass plans its bits over the first pass's log of the same
    // frames and needs no share.
    if (split_.pass == 0)
      how.rateTolerance =
          rateToleranceShare(command_, segments[i].encodedFrames(), split_.range.frames);
    how.stopsAtFrames = !(segments[i].last && split_.stopsAtEnd);
    if (split_.pass > 0) how.passLog = segmentLog(split_.passBase, i);
    how.fps = split_.fps;
    how.startSeconds = clocks_[i];
    out.push_back({config_.realMencoder, segmentCommand(command_, segments[i], how).args()});
    kinds.push_back({Work::Segment, i});
  }
  return out;
}

std::optional<int> SplitRun::encodeSegments() {
  std::vector<Job> kinds;
  const std::vector<ParallelJob> work = jobs(kinds);
  std::vector<int64_t> frames;
  for (const SplitSegment& segment : split_.plan.segments)
    frames.push_back(segment.encodedFrames());
  SplitProgress progress(frames);
  BatchedProgressPublisher publisher(store_, config_.publishInterval);
  publisher.start();
  const auto began = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  std::vector<LineSplitter> errorLines(work.size());
  std::vector<std::deque<std::string>> lastLines(work.size());

  // Each encoder watched as a run in one piece is (its end: its frames).
  std::vector<std::unique_ptr<EncoderRunWatch>> watches;
  for (const ParallelJob& job : work)
    watches.push_back(
        std::make_unique<EncoderRunWatch>(MencoderCommand(job.args), SourceDescription{}, config_));

  ParallelCallbacks callbacks;
  callbacks.onStarted = [&](size_t job, pid_t pid) { watches[job]->started(pid); };
  callbacks.onOutputLine = [&](size_t job, std::string_view line) {
    if (auto status = parseMencoderStatusLine(line)) {
      watches[job]->onStatus(*status);
      if (kinds[job].work == Work::Soundtrack)
        progress.onSoundtrackStatus(*status);
      else if (kinds[job].work == Work::Segment)
        progress.onSegmentStatus(kinds[job].segment, *status);
      publisher.onStatus(progress.combined(elapsed()));
      return;
    }
    lastLines[job].emplace_back(line);
    if (lastLines[job].size() > 8) lastLines[job].pop_front();
  };
  callbacks.onErrorChunk = [&](size_t job, std::string_view chunk) {
    errorLines[job].feed(
        chunk, [&](std::string_view line) { writeAll(config_.errorFd, std::string(line) + "\n"); });
  };
  callbacks.onEnd = [&](size_t job, int status) {
    watches[job]->finished();
    if (kinds[job].work == Work::SoundDump) return soundDumpEnded(status);
    if (status == 0 && kinds[job].work == Work::Segment) {
      progress.onSegmentEnd(kinds[job].segment);
      publisher.onStatus(progress.combined(elapsed()));
    }
    return status;
  };
  callbacks.onTick = [&] {
    publisher.flushIfDue();
    for (auto& watch : watches) watch->tick();
  };
  const auto outcome = runAtOnce(work, config_.cores, callbacks, config_.publishInterval);
  publisher.flush();
  if (!outcome) return fallBack(outcome.error());
  if (outcome->signal != 0) return 128 + outcome->signal;
  if (outcome->failed) {
    const size_t job = *outcome->failed;
    const std::string what =
        kinds[job].work == Work::Segment
            ? "segment " + std::to_string(kinds[job].segment + 1) + "'s encoder"
        : kinds[job].work == Work::SoundDump ? std::string("the player decoding the cut's sound")
                                             : std::string("the soundtrack's encoder");
    std::string last;
    for (const std::string& line : lastLines[job]) last += "\n" + line;
    writeAll(config_.outputFd, last.empty() ? "" : last.substr(1) + "\n");
    return fallBack(what + " ended with status " + std::to_string(outcome->statuses[job]));
  }
  return std::nullopt;
}

std::optional<std::string> SplitRun::wrongSegment() const {
  const auto& segments = split_.plan.segments;
  for (size_t i = 0; i < segments.size(); ++i) {
    const auto frames = segmentFrames(segmentFile(scratch_, i));
    if (frames && framesAsPlanned(static_cast<long long>(*frames), segments[i], split_.stopsAtEnd))
      continue;
    return "segment " + std::to_string(i + 1) + " holds " +
           (frames ? std::to_string(*frames) : std::string("no readable")) + " frames, not " +
           std::to_string(segments[i].encodedFrames());
  }
  return std::nullopt;
}

Result<RelayedExit> SplitRun::relayed(const MencoderCommand& call, EncodeOutcome& outcome) {
  LineSplitter outLines, errLines;
  EncoderRunWatch watch(call, SourceDescription{}, config_);
  auto onOut = [&](std::string_view line) {
    if (auto status = parseMencoderStatusLine(line))
      watch.onStatus(*status);
    else
      outcome.onOutputLine(line);
  };
  auto onErr = [&](std::string_view line) { outcome.onErrorLine(line); };
  RelayOptions options;
  options.onStdout = [&](std::string_view chunk) {
    writeAll(config_.outputFd, chunk);
    outLines.feed(chunk, onOut);
  };
  options.onStderr = [&](std::string_view chunk) {
    writeAll(config_.errorFd, chunk);
    errLines.feed(chunk, onErr);
  };
  options.stdinFromNull = true;
  options.forwardSignals = config_.forwardSignals;
  options.onStarted = [&](pid_t child) { watch.started(child); };
  options.onTick = [&] { watch.tick(); };
  options.tickInterval = config_.publishInterval;
  auto exit = runRelayed(config_.realMencoder, call.args(), options);
  outLines.finish(onOut);
  errLines.finish(onErr);
  return exit;
}

// The mux copied the soundtrack from a raw file, and describes a
// constant-rate MP3 stream by frames where MEncoder's LAME encoder in one
// piece describes it as bytes (platform/AviFile.h): so described, its
// start is placed after the picture's as the one piece's is, and the
// picture waits as long. A copied sound is described by frames in one
// piece too (through libavformat's reader), and stays so.
void SplitRun::describeSoundAsOnePiece(const std::string& output) const {
  if (command_.optionValue("-oac") != "mp3lame") return;
  auto mended = mendFramedMpegAudioHeader(output);
  if (!mended)
    say(config_, mended.error());
  else if (*mended)
    say(config_, **mended);
}

// Joins the segments (and the soundtrack) into the call's output and checks
// what was written as the wrapper checks a run in one piece; nullopt when
// the segments cannot be joined (the call then runs in one piece).
std::optional<int> SplitRun::join() {
  std::vector<std::string> files;
  std::vector<JoinedSegment> parts;
  bool leads = false;
  for (size_t i = 0; i < split_.plan.segments.size(); ++i) {
    files.push_back(segmentFile(scratch_, i));
    parts.push_back({files.back(), split_.plan.segments[i].leadFrames});
    leads = leads || parts.back().leadFrames > 0;
  }
  const std::string output = command_.optionValue("-o").value_or("");
  const std::string joined = scratch_.file("joined.avi");
  std::vector<MencoderCommand> calls;
  // The video is joined here, its lead frames left out, and MEncoder writes
  // the output from it: the mux with the soundtrack, or a copy. Without lead
  // frames MEncoder's stream copy joins the segments should that fail, and
  // a job without sound is joined by it alone.
  if (soundtrack_ || leads) {
    if (const Status done = joinAviVideo(parts, joined); !done) {
      if (leads) return fallBack(done.error());
      calls.push_back(joinCommand(files, joined, command_));
    }
    calls.push_back(
        soundtrack_ ? muxCommand(joined, scratch_.file("soundtrack"), command_, split_.soundDelay)
                    : joinCommand({joined}, output, command_));
  } else {
    calls.push_back(joinCommand(files, output, command_));
  }
  const auto freeBefore = freeSpaceBytes(output);
  EncodeOutcome outcome;
  for (const MencoderCommand& call : calls) {
    outcome = EncodeOutcome();
    auto exit = relayed(call, outcome);
    std::string problem;
    if (!exit)
      problem = exit.error();
    else if (exit->status != 0)
      problem = "joining the segments: " + encoderEndProblem(exit->status, fileSizeLimit());
    if (!problem.empty()) {
      say(config_, problem);
      JobState(store_).publishEncoderFailure(problem);
      return exit ? exit->status : 127;
    }
    if (exit->forwardedSignal != 0) return exit->status;
  }
  if (soundtrack_) describeSoundAsOnePiece(output);
  struct stat info {};
  if (::stat(output.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    WrittenOutput written{outcome.streamBytes(), static_cast<unsigned long long>(info.st_size),
                          freeBefore, freeSpaceBytes(output), fileSizeLimit()};
    if (auto lost = lostWritesProblem(written)) {
      say(config_, *lost);
      JobState(store_).publishEncoderFailure(*lost);
      return 1;
    }
  }
  return 0;
}

// The segments' first-pass logs as the job's own, lead frames left out.
void SplitRun::writeJoinedPassLog() const {
  std::vector<SegmentPassLog> logs;
  for (size_t i = 0; i < split_.plan.segments.size(); ++i)
    logs.push_back({readWhole(segmentLog(split_.passBase, i)).value_or(""),
                    split_.plan.segments[i].leadFrames});
  if (auto whole = joinPassLogs(logs)) (void)writeFileAtomically(split_.passBase, *whole);
}

std::optional<int> SplitRun::fallBack(const std::string& why) {
  say(config_, "the split encode did not finish (" + why + "): encoded in one piece instead");
  if (split_.pass > 0) removeSegmentLogs(split_.passBase, split_.plan.segments.size());
  return std::nullopt;
}

constexpr const char* kScratchPrefix = "velmora-split-";

// A Stop ends every process named "mencoder" at once with SIGKILL, this
// wrapper included, so a stopped split cannot remove its scratch folder: the
// next split removes the folders of wrappers that are gone (their process
// id is in the name).
void removeLeftScratch(const std::string& parent) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
    const std::string name = entry.path().filename().string();
    if (!startsWith(name, kScratchPrefix)) continue;
    const std::string id = name.substr(std::string(kScratchPrefix).size());
    const pid_t owner = static_cast<pid_t>(std::atol(id.c_str()));
    const auto stat = owner > 0 ? readProcStat(owner) : std::nullopt;
    if (owner > 0 && owner != ::getpid() && (!stat || stat->ended())) {
      std::error_code ignored;
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }
}

std::optional<int> SplitRun::run() {
  char cwd[4096];
  const std::string parent = ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/tmp");
  removeLeftScratch(parent);
  if (split_.pass == 1) removeSegmentLogs(split_.passBase, split_.plan.segments.size());
  auto folder = makeFreshPrivateFolder(parent, kScratchPrefix + std::to_string(::getpid()) + "-");
  if (!folder) return fallBack(folder.error());
  scratch_.dir = *folder;
  soundtrack_ = !command_.hasOption("-nosound");
  clocks_.assign(split_.plan.segments.size(), 0);
  say(config_, splitNotice(split_.plan, split_.fps, config_.cores));
  if (split_.pieces)
    if (Status copied = copyPieces(); !copied) return fallBack(copied.error());
  if (auto status = encodeSegments()) return status;
  if (auto wrong = wrongSegment()) return fallBack(*wrong);
  if (split_.pass == 1) writeJoinedPassLog();
  const auto status = join();
  if (split_.pass == 2 && status) removeSegmentLogs(split_.passBase, split_.plan.segments.size());
  return status;
}

}  // namespace

std::optional<int> runSplitEncode(const MencoderCommand& command, const MencoderCommand& asked,
                                  const SourceDescription& source, KeyValueStore& store,
                                  const MencoderWrapperConfig& config,
                                  const std::optional<CutPlan>& cut) {
  if (!encodesVideo(command)) return std::nullopt;
  const auto split = decideSplit(command, asked, source, command.source().value_or("-"), cut);
  if (!split) {
    say(config, "encoded in one piece: " + split.error());
    return std::nullopt;
  }
  SplitRun run(command, *split, store, config);
  return run.run();
}

}  // namespace velmora
