/*
 * Drives EncoderWatch with a fake clock, made-up CPU times and output sizes, and checks when it
 * asks for SIGTERM and then SIGKILL. Status lines go in through onStatus and move the position;
 * onSample then weighs the clock, CPU and bytes since the last progress and returns the action.
 * Two limits are exercised: 10 s once the asked end is reached, and 180 s when the position stands
 * still before it. Both must pass in clock time and in CPU time. The last test covers how the
 * asked end is worked out from the call and the source.
 */
#include "core/EncoderWatch.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/EncoderTestText.h"
#include "tests/support/FakeClock.h"

namespace velmora {
namespace {

using test::words;

MencoderStatus at(double seconds, long long frames = 0) {
  MencoderStatus status;
  status.positionSeconds = seconds;
  status.frames = frames;
  return status;
}

// An encoder followed second by second: it uses `cpuPerSecond` of CPU each
// second (0: stopped, 15: a decoder on 15 threads), `each(second)` may give
// it a status line or make it write, and the watch is sampled once a
// second, as the wrapper does four times a second. Returns the second at
// which the watch said to end it, or -1 when it did not within `seconds`.
class Followed {
 public:
  // A `limits` left out means the default limits, which the seconds expected in these tests rest
  // on.
  explicit Followed(EncodeEnd end, EncoderWatchLimits limits = {}) : watch(end, limits, clock) {}

  // Clock, CPU and bytes carry over from one call to the next, but the returned second counts from
  // the start of this call.
  int secondsUntilEnded(int seconds, double cpuPerSecond,
                        const std::function<void(int)>& each = {}) {
    for (int second = 1; second <= seconds; ++second) {
      // Clock and CPU move before `each` runs, so a status line given there bears the time of the
      // sample that follows it.
      clock.advanceSeconds(1);
      cpu += cpuPerSecond;
      if (each) each(second);
      const WatchAction action = watch.onSample({cpu, bytes});
      if (action == WatchAction::terminate) return second;
      // A kill in this loop is a failure: it may come only after a terminate, and that has already
      // returned.
      EXPECT_EQ(action, WatchAction::none);
    }
    return -1;
  }

  // Members are built in the order they are declared, so the clock must stay above the watch that
  // is constructed with it.
  test::FakeClock clock;
  EncoderWatch watch;
  double cpu = 0;
  std::optional<uint64_t> bytes = 4096;
};

// Leaves the frame count unset, so the end is judged by position alone.
EncodeEnd endAt(double seconds) {
  EncodeEnd end;
  end.seconds = seconds;
  return end;
}

TEST(EncoderWatchTest, AnEncoderThatRunsOnPastItsEndWithoutWritingIsEnded) {
  Followed run(endAt(10));
  run.watch.onStatus(at(2));
  run.watch.onStatus(at(10.0));  // the end asked for
  EXPECT_EQ(run.secondsUntilEnded(60, 1.0), 11)
      << "10 s of CPU and of clock after the first sample";
  EXPECT_EQ(run.watch.reason(),
            "it had reached the end it was asked for (position 10.0 s) and ran on for 10 s (10.0 s "
            "of CPU) without writing anything");
  // SIGKILL when SIGTERM did not end it, once: 5 s later, once it has used
  // 1 s more of CPU (it was given the time to act on SIGTERM).
  run.clock.advanceSeconds(5);
  run.cpu += 0.5;  // at nice 19 beside busy processes
  // 5 s of clock have passed since the terminate, but only 0.5 s of CPU, so the kill has to wait.
  EXPECT_EQ(run.watch.onSample({run.cpu, run.bytes}), WatchAction::none);
  run.clock.advanceSeconds(20);
  run.cpu += 0.5;
  // Now 25 s of clock and exactly 1.0 s of CPU: both bounds are met, and meeting them exactly is
  // enough.
  EXPECT_EQ(run.watch.onSample({run.cpu, run.bytes}), WatchAction::kill);
  run.clock.advanceSeconds(10);
  run.cpu += 10;
  EXPECT_EQ(run.watch.onSample({run.cpu, run.bytes}), WatchAction::none);

  // The opposite case: CPU is plentiful, so the 5 s of clock alone hold the kill back.
  Followed spinning(endAt(10));
  spinning.watch.onStatus(at(10.0));
  ASSERT_EQ(spinning.secondsUntilEnded(60, 1.0), 11);
  spinning.clock.advanceSeconds(4);
  spinning.cpu += 4;
  EXPECT_EQ(spinning.watch.onSample({spinning.cpu, spinning.bytes}), WatchAction::none)
      << "not before 5 s";
  spinning.clock.advanceSeconds(1);
  spinning.cpu += 1;
  EXPECT_EQ(spinning.watch.onSample({spinning.cpu, spinning.bytes}), WatchAction::kill);
}

TEST(EncoderWatchTest, APositionStandingStillWhileTheEncoderRunsEndsItAfterALongTime) {
  Followed run(endAt(10));
  run.watch.onStatus(at(3.3));
  // The first sample, at second 1, starts the count, and 180 s later is second 181. Position 3.3
  // is short of the end at 10, so the 10 s limit does not apply.
  EXPECT_EQ(run.secondsUntilEnded(400, 1.0), 181);
  EXPECT_EQ(run.watch.reason(),
            "its position stood at 3.3 s for 180 s (180.0 s of CPU) without writing anything");

  Followed silent(EncodeEnd{});
  EXPECT_EQ(silent.secondsUntilEnded(400, 1.0), 181) << "no status line at all";
  EXPECT_EQ(silent.watch.reason(),
            "it showed no position for 180 s (180.0 s of CPU) without writing anything");
}

TEST(EncoderWatchTest, HealthySlowEncodesAreNeverEnded) {
  struct Case {
    const char* what;
    EncodeEnd end;
    double cpuPerSecond;
    int seconds;  // how long it runs
    std::function<void(Followed&, int second)> each;
  };
  // Reports the end once and writes nothing afterwards, so only the limit not yet met spares the
  // run: 180 s at 0.05 give 9 s of CPU, and 9 s at 15 give 135 s of CPU but only 9 s of clock.
  const auto reachesTheEndFirst = [](Followed& run, int second) {
    if (second == 1) run.watch.onStatus(at(10.0));
  };
  const Case cases[] = {
      {"a steady encode", endAt(600), 1.0, 1200,
       [](Followed& run, int second) { run.watch.onStatus(at(second * 0.5)); }},
      {"a first pass to /dev/null: only the position moves", endAt(600), 1.0, 3600,
       [](Followed& run, int second) {
         // No output size is known here, so the status line each 60 s is the only progress, well
         // inside the 180 s limit.
         run.bytes.reset();
         if (second % 60 == 0) run.watch.onStatus(at(second / 60.0));
       }},
      {"the slow first frame of a huge source on 15 decoder threads", endAt(600), 15.0, 150,
       [](Followed& run, int second) {
         if (second == 150) run.watch.onStatus(at(0.04));
       }},
      {"stopped by SIGSTOP for an hour", endAt(600), 0.0, 3600, {}},
      {"at nice 19 beside busy processes: a frame a minute", endAt(600), 0.02, 3600,
       [](Followed& run, int second) {
         if (second % 60 == 0) run.watch.onStatus(at(second / 60 * 0.04));
       }},
      {"at its end, writing a long index", endAt(10), 1.0, 600,
       [](Followed& run, int second) {
         // The end is reached at second 1, but the output grows before each sample, which starts
         // the 10 s again for all 600 seconds.
         if (second == 1) run.watch.onStatus(at(10.0));
         *run.bytes += 65536;
       }},
      {"at its end at nice 19: 20 s of clock for each second of CPU", endAt(10), 0.05, 180,
       reachesTheEndFirst},
      {"at its end on 15 decoder threads: the CPU outruns the clock", endAt(10), 15.0, 9,
       reachesTheEndFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Followed run(c.end);
    // The lambda stands in for a row without a callback, since calling an empty std::function
    // throws.
    EXPECT_EQ(run.secondsUntilEnded(c.seconds, c.cpuPerSecond,
                                    [&](int second) { c.each ? c.each(run, second) : void(); }),
              -1)
        << run.watch.reason();
  }
  // Without its CPU time, nothing is judged.
  EncoderWatch watch(endAt(10), {}, Clock::system());
  watch.onStatus(at(10.0));
  for (int sample = 0; sample < 3; ++sample)
    EXPECT_EQ(watch.onSample({std::nullopt, 4096}), WatchAction::none);
}

// The first call stops 7 s after its first sample, short of the limit. Without the write, the
// second call would end the run after 3 more seconds.
TEST(EncoderWatchTest, ProgressStartsTheTimeAgain) {
  Followed run(endAt(10));
  run.watch.onStatus(at(10.0));
  EXPECT_EQ(run.secondsUntilEnded(8, 1.0), -1);
  *run.bytes += 100;  // the header, late
  EXPECT_EQ(run.secondsUntilEnded(60, 1.0), 11) << "10 s from the sample that saw the write";
}

// A length in seconds from -endpos wins over -frames; -frames alone gives a frame count. Otherwise
// the end is the source's length less the start and half a second: 30 - 10 - 0.5 = 19.5. A byte
// seek, or a start past the source's end, gives no end at all.
TEST(EncoderWatchTest, TheEndAskedIsThePartsElseTheSourcesRest) {
  SourceDescription source;
  source.demuxer = "lavfpref";
  source.lengthSeconds = 30;
  struct Case {
    const char* call;
    std::optional<double> seconds;
    std::optional<long long> frames;
  };
  const Case cases[] = {
      {"in -ss 5 -endpos 10 -o o", 10.0, std::nullopt},
      {"-frames 525 in -endpos 10 -o o", 10.0, std::nullopt},  // the count is a bound
      {"in -ss 2 -frames 200 -o o", std::nullopt, 200},
      {"in -o o", 29.5, std::nullopt},
      {"in -ss 10 -o o", 19.5, std::nullopt},
      {"in -sb 1000 -o o", std::nullopt, std::nullopt},
      {"in -ss 40 -o o", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const EncodeEnd end = askedEnd(MencoderCommand(words(c.call)), source);
    EXPECT_EQ(end.seconds, c.seconds);
    EXPECT_EQ(end.frames, c.frames);
  }
  // A source description with nothing filled in gives no end to judge by.
  EXPECT_FALSE(askedEnd(MencoderCommand(words("in -o o")), SourceDescription{}).seconds);

  EncodeEnd part = endAt(10);
  EXPECT_TRUE(part.reachedBy(at(9.9)));  // a tenth of a second, a frame short
  EXPECT_FALSE(part.reachedBy(at(9.8)));
  EncodeEnd frames;
  frames.frames = 200;
  EXPECT_TRUE(frames.reachedBy(at(1, 200)));
  // A frame count has no slack, unlike a position: 199 of 200 is not the end.
  EXPECT_FALSE(frames.reachedBy(at(7.96, 199)));
}

}  // namespace
}  // namespace velmora
