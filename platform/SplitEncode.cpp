#include "platform/SplitEncode.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/EncodeOutcome.h"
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

Result<KeyframeIndex> readIndex(const std::string& path, const std::string& reader,
                                const SourceDescription& source) {
  if (programStreamReader(reader)) return readProgramStreamKeyframes(path, source.fps);
  // libavformat seeks in a program stream to a pack, not to a picture: its
  // packets then come without key flags and time stamps for a while.
  if (programStreamReader(source.demuxer))
    return fail("a program stream read through libavformat cannot start a segment exactly");
  if (startsWith(reader, "lavf")) return readLibavformatKeyframes(path);
  return fail("MEncoder's " + (reader.empty() ? std::string("own") : reader) +
              " reader is not known to start a segment exactly at a keyframe");
}

// The whole source: a cut is encoded in one piece (whyCallIsOnePiece).
SplitRange wholeSource(const KeyframeIndex& index) { return {0, index.frames}; }

std::string passLogBase(const MencoderCommand& command) {
  if (auto named = command.optionValue("-passlogfile")) return *named;
  return command.optionValue("-ovc") == "xvid" ? "xvid-twopass.stats" : "divx2pass.log";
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
  return std::llabs(frames - static_cast<long long>(segment.frames)) <= (toTheEnd ? 2 : 0);
}

// Why the call runs in one piece, or the split.
Result<Split> decideSplit(const MencoderCommand& command, const SourceDescription& source,
                          const std::string& path) {
  if (std::string why = whyCallIsOnePiece(command); !why.empty()) return fail(why);
  // A source known to be short is not read through.
  if (source.lengthSeconds > 0 && source.lengthSeconds < 2 * kSegmentSeconds - 1)
    return fail(planSegments({}, 1, {0, static_cast<int64_t>(source.lengthSeconds)}).whyOnePiece);
  const auto index = readIndex(path, readerOf(command, source), source);
  if (!index) return index.takeError();
  if (!index->problem.empty()) return fail(index->problem);
  Split split;
  split.range = wholeSource(*index);
  split.pieces = !programStreamReader(readerOf(command, source));
  split.firstSeconds = index->firstSeconds;
  if (!split.pieces)
    if (auto sound = programStreamSoundFrom(path, 0, index->firstSeconds))
      split.soundDelay = *sound;
  split.plan = planSegments(index->keyframes, index->fps, split.range);
  if (!split.plan.split()) return fail(split.plan.whyOnePiece);
  split.fps = index->fps;
  split.pass = encodePass(command);
  split.passBase = passLogBase(command);
  split.stopsAtEnd = true;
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
  std::vector<ParallelJob> jobs(std::vector<size_t>& segmentOfJob) const;
  Status copyPieces() const;
  std::optional<int> encodeSegments();
  std::optional<std::string> wrongSegment() const;
  int join();
  std::optional<int> fallBack(const std::string& why);
  Result<RelayedExit> relayed(const MencoderCommand& call, EncodeOutcome& outcome);

  const MencoderCommand& command_;
  const Split& split_;
  KeyValueStore& store_;
  const MencoderWrapperConfig& config_;
  Scratch scratch_;
  bool soundtrack_ = false;
};

std::string segmentFile(const Scratch& scratch, size_t segment) {
  return scratch.file("segment-" + std::to_string(segment + 1) + ".avi");
}

std::string pieceFile(const Scratch& scratch, size_t segment) {
  return scratch.file("piece-" + std::to_string(segment + 1) + ".nut");
}

Status SplitRun::copyPieces() const {
  const auto& segments = split_.plan.segments;
  const std::string source = command_.source().value_or("");
  for (size_t i = 0; i < segments.size(); ++i) {
    const double from = segments[i].start ? segments[i].start->seconds : 0;
    double until = -1;
    if (i + 1 < segments.size())
      until = split_.firstSeconds + segments[i + 1].start->seconds;
    else if (!split_.stopsAtEnd)
      until = split_.firstSeconds + from + static_cast<double>(segments[i].frames) / split_.fps;
    if (Status copied =
            copySourcePiece(source, split_.firstSeconds + from, until, pieceFile(scratch_, i));
        !copied)
      return copied;
  }
  return Status::success();
}

std::vector<ParallelJob> SplitRun::jobs(std::vector<size_t>& segmentOfJob) const {
  std::vector<ParallelJob> out;
  const auto& segments = split_.plan.segments;
  // The soundtrack first: it reads the whole part, though it costs little.
  if (soundtrack_) {
    out.push_back(
        {config_.realMencoder, soundtrackCommand(command_, scratch_.file("soundtrack")).args()});
    segmentOfJob.push_back(segments.size());
  }
  for (size_t i : longestFirst(segments)) {
    SegmentCall how;
    how.output = segmentFile(scratch_, i);
    if (split_.pieces) how.piece = pieceFile(scratch_, i);
    // A second pass plans its bits over the first pass's log of the same
    // frames and needs no share.
    if (split_.pass == 0)
      how.rateTolerance = rateToleranceShare(command_, segments[i].frames, split_.range.frames);
    how.stopsAtFrames = !(segments[i].last && split_.stopsAtEnd);
    if (split_.pass > 0) how.passLog = segmentLog(split_.passBase, i);
    out.push_back({config_.realMencoder, segmentCommand(command_, segments[i], how).args()});
    segmentOfJob.push_back(i);
  }
  return out;
}

std::optional<int> SplitRun::encodeSegments() {
  std::vector<size_t> segmentOfJob;
  const std::vector<ParallelJob> work = jobs(segmentOfJob);
  std::vector<int64_t> frames;
  for (const SplitSegment& segment : split_.plan.segments) frames.push_back(segment.frames);
  SplitProgress progress(frames);
  BatchedProgressPublisher publisher(store_, config_.publishInterval);
  publisher.start();
  const auto began = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  std::vector<LineSplitter> errorLines(work.size());
  std::vector<std::deque<std::string>> lastLines(work.size());
  const size_t soundtrackJob = split_.plan.segments.size();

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
      if (segmentOfJob[job] == soundtrackJob)
        progress.onSoundtrackStatus(*status);
      else
        progress.onSegmentStatus(segmentOfJob[job], *status);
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
    if (status == 0 && segmentOfJob[job] != soundtrackJob) {
      progress.onSegmentEnd(segmentOfJob[job]);
      publisher.onStatus(progress.combined(elapsed()));
    }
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
    std::string what = segmentOfJob[job] == soundtrackJob
                           ? std::string("the soundtrack's encoder")
                           : "segment " + std::to_string(segmentOfJob[job] + 1) + "'s encoder";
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
           std::to_string(segments[i].frames);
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

// Joins the segments (and the soundtrack) into the call's output and checks
// what was written as the wrapper checks a run in one piece.
int SplitRun::join() {
  std::vector<std::string> files;
  for (size_t i = 0; i < split_.plan.segments.size(); ++i)
    files.push_back(segmentFile(scratch_, i));
  const std::string output = command_.optionValue("-o").value_or("");
  const std::string joined = soundtrack_ ? scratch_.file("joined.avi") : output;
  std::vector<MencoderCommand> calls;
  // With a soundtrack the mux writes the output: the video is joined here
  // (MEncoder's stream copy, should that fail).
  if (!soundtrack_ || !joinAviVideo(files, joined))
    calls.push_back(joinCommand(files, joined, command_));
  if (soundtrack_)
    calls.push_back(muxCommand(joined, scratch_.file("soundtrack"), command_, split_.soundDelay));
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
  say(config_, splitNotice(split_.plan, split_.fps, config_.cores));
  if (split_.pieces)
    if (Status copied = copyPieces(); !copied) return fallBack(copied.error());
  if (auto status = encodeSegments()) return status;
  if (auto wrong = wrongSegment()) return fallBack(*wrong);
  if (split_.pass == 1) {
    std::vector<std::string> logs;
    for (size_t i = 0; i < split_.plan.segments.size(); ++i)
      logs.push_back(readWhole(segmentLog(split_.passBase, i)).value_or(""));
    if (auto whole = joinPassLogs(logs)) (void)writeFileAtomically(split_.passBase, *whole);
  }
  const int status = join();
  if (split_.pass == 2) removeSegmentLogs(split_.passBase, split_.plan.segments.size());
  return status;
}

}  // namespace

std::optional<int> runSplitEncode(const MencoderCommand& command, const SourceDescription& source,
                                  KeyValueStore& store, const MencoderWrapperConfig& config) {
  if (!encodesVideo(command)) return std::nullopt;
  const auto split = decideSplit(command, source, command.source().value_or("-"));
  if (!split) {
    say(config, "encoded in one piece: " + split.error());
    return std::nullopt;
  }
  SplitRun run(command, *split, store, config);
  return run.run();
}

}  // namespace velmora
