/*
 * Cuts a range of frames into segments at keyframes near equal shares, then orders the encoding
 * jobs over the cores and words the outcome for the log. planSegments first picks the start
 * keyframes, then chains the segments so that each one ends where the next begins. When it cannot
 * split, it returns no segments and a reason in whyOnePiece. scheduleJobs takes the finished
 * segments and compares two estimated running times, measured in frames rather than seconds. No
 * state is kept between calls.
 */
#include "core/SplitPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace velmora {
namespace {

std::string oneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The keyframe nearest to `target` strictly after `after` and at least
// `minFrames` before `end`; ties go to the earlier one.
const SourceKeyframe* nearestKeyframe(const std::vector<SourceKeyframe>& keyframes, int64_t target,
                                      int64_t after, int64_t end, int64_t minFrames) {
  const SourceKeyframe* best = nullptr;
  for (const SourceKeyframe& keyframe : keyframes) {
    // The gap of minFrames applies on both sides, so neither the segment being closed nor the rest
    // of the range gets shorter than that. With after 500, end 3000 and minFrames 250, frames 750
    // to 2750 qualify.
    if (keyframe.frame < after + minFrames || keyframe.frame > end - minFrames) continue;
    if (!best || std::llabs(keyframe.frame - target) < std::llabs(best->frame - target))
      best = &keyframe;
  }
  return best;
}

// The last keyframe at or before `frame`.
const SourceKeyframe* keyframeAtOrBefore(const std::vector<SourceKeyframe>& keyframes,
                                         int64_t frame) {
  const SourceKeyframe* found = nullptr;
  for (const SourceKeyframe& keyframe : keyframes)
    if (keyframe.frame <= frame && (!found || keyframe.frame > found->frame)) found = &keyframe;
  return found;
}

// Starts `segment` on `keyframe`, the frames from it to its first frame led in.
void startAt(SplitSegment& segment, const SourceKeyframe& keyframe) {
  segment.start = keyframe;
  segment.leadFrames = segment.firstFrame - keyframe.frame;
}

}  // namespace

SplitPlan planSegments(const std::vector<SourceKeyframe>& keyframes, double fps, SplitRange range,
                       double segmentSeconds, double leadSeconds) {
  SplitPlan plan;
  if (fps <= 0 || range.frames <= 0) {
    plan.whyOnePiece = "the frame rate or the length is unknown";
    return plan;
  }
  const double seconds = range.frames / fps;
  // Rounding down makes the shares at least segmentSeconds long: 130 s at 20 s gives 6 shares of
  // about 21.7 s.
  const auto count = static_cast<int64_t>(std::floor(seconds / segmentSeconds));
  if (count < 2) {
    plan.whyOnePiece = "the part encoded (" + oneDecimal(seconds) +
                       " s) is shorter than two segments of " + oneDecimal(segmentSeconds) + " s";
    return plan;
  }
  const int64_t end = range.firstFrame + range.frames;
  const auto minFrames = static_cast<int64_t>(std::llround(segmentSeconds * fps / 2));
  std::vector<SourceKeyframe> starts;
  int64_t previous = range.firstFrame;
  // A share with no suitable keyframe is skipped and previous stays put, so the neighbouring
  // segments grow longer and the plan may hold fewer than count. For 3000 frames from 0 in 6
  // shares the targets are 500, 1000 and so on to 2500.
  for (int64_t k = 1; k < count; ++k) {
    const int64_t target = range.firstFrame + range.frames * k / count;
    if (const SourceKeyframe* at = nearestKeyframe(keyframes, target, previous, end, minFrames)) {
      starts.push_back(*at);
      previous = at->frame;
    }
  }
  if (starts.empty()) {
    plan.whyOnePiece = "no keyframe to split at (none at least " + oneDecimal(segmentSeconds / 2) +
                       " s from the part's ends)";
    return plan;
  }
  SplitSegment first;
  first.firstFrame = range.firstFrame;
  // A range from frame 0 leaves start empty and needs no keyframe. Returning below is enough to
  // mean one piece, as no segment has been added yet.
  if (range.firstFrame > 0) {
    const SourceKeyframe* from = keyframeAtOrBefore(keyframes, range.firstFrame);
    if (!from) {
      plan.whyOnePiece = "no keyframe at or before the cut's start";
      return plan;
    }
    startAt(first, *from);
  }
  plan.segments.push_back(first);
  // Rounded up so that the lead is never shorter than asked: 1.5 s at 25 frames a second is 38
  // frames.
  const auto leadFrames = static_cast<int64_t>(std::ceil(leadSeconds * fps));
  for (const SourceKeyframe& start : starts) {
    // The length of a segment is known only once the next start is, so each pass closes the one
    // before it. Lead frames are not counted, which makes the lengths add up to range.frames.
    plan.segments.back().frames = start.frame - plan.segments.back().firstFrame;
    SplitSegment next;
    next.firstFrame = start.frame;
    next.start = start;
    if (leadFrames > 0) {
      const SourceKeyframe* from = keyframeAtOrBefore(keyframes, start.frame - leadFrames);
      if (!from) {
        // Segments were already added by now; they must go, or split() could report a plan whose
        // last segment has no length.
        plan.segments.clear();
        plan.whyOnePiece = "no keyframe " + oneDecimal(leadSeconds) + " s before frame " +
                           std::to_string(start.frame) + " to lead the segment in from";
        return plan;
      }
      startAt(next, *from);
    }
    plan.segments.push_back(next);
  }
  plan.segments.back().frames = end - plan.segments.back().firstFrame;
  plan.segments.back().last = true;
  return plan;
}

std::vector<size_t> longestFirst(const std::vector<SplitSegment>& segments) {
  std::vector<size_t> order(segments.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Lead frames count towards the length here, since they take encoding time although the join
  // drops them.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return segments[a].encodedFrames() > segments[b].encodedFrames();
  });
  return order;
}

namespace {

// The time list scheduling of `weights`, in this order, over `slots` takes.
double makespan(const std::vector<double>& weights, int slots) {
  // At least one slot, because min_element and max_element are dereferenced. Each weight goes to
  // the least loaded slot: 5, 4, 3 over two slots gives loads 5 and 7, so 7.
  std::vector<double> loads(static_cast<size_t>(std::max(slots, 1)), 0.0);
  for (double weight : weights) *std::min_element(loads.begin(), loads.end()) += weight;
  return *std::max_element(loads.begin(), loads.end());
}

}  // namespace

SplitSchedule scheduleJobs(const std::vector<SplitSegment>& segments, bool soundtrack, int slots,
                           bool mayRunBeside) {
  SplitSchedule schedule;
  std::vector<size_t> order = longestFirst(segments);
  std::vector<double> weights;
  int64_t part = 0;
  // Sums the frames without leads, since the soundtrack is read once along the part; the weights
  // below do include leads.
  for (const SplitSegment& segment : segments) part += segment.frames;
  for (size_t i : order) weights.push_back(static_cast<double>(segments[i].encodedFrames()));
  if (!soundtrack) {
    schedule.order = order;
    return schedule;
  }
  const double sound = kSoundtrackCost * static_cast<double>(part);
  // Must be computed before the soundtrack joins weights. Six segments of 500 frames on two slots
  // give 1500 + 300 / 2 = 1650, against 1800 with the soundtrack queued last, so it runs beside
  // them.
  const double beside = makespan(weights, slots) + sound / std::max(slots, 1);
  // Among the others by its weight, ties before the segments.
  const auto at = std::find_if(weights.begin(), weights.end(), [&](double w) { return w < sound; });
  // Kept as an index because the insert below may invalidate the iterator. The same index serves
  // both vectors, which must stay parallel, and later removes the soundtrack from order again.
  const auto place = static_cast<size_t>(at - weights.begin());
  weights.insert(weights.begin() + static_cast<long>(place), sound);
  order.insert(order.begin() + static_cast<long>(place), segments.size());
  if (mayRunBeside && beside < makespan(weights, slots)) {
    schedule.soundtrackBeside = true;
    order.erase(order.begin() + static_cast<long>(place));
  }
  schedule.order = order;
  return schedule;
}

std::string splitNotice(const SplitPlan& plan, double fps, int cores) {
  std::string at;
  int64_t total = 0;
  for (size_t i = 0; i < plan.segments.size(); ++i) {
    total += plan.segments[i].frames;
    // The first segment is left out, as its start is no split point.
    if (i > 0) at += (i > 1 ? ", " : "") + std::to_string(plan.segments[i].firstFrame);
  }
  const double each = fps > 0 ? total / fps / static_cast<double>(plan.segments.size()) : 0;
  std::string leads;
  for (size_t i = 0; i < plan.segments.size(); ++i)
    if (plan.segments[i].leadFrames > 0)
      leads += (leads.empty() ? "" : ", ") + std::to_string(i + 1) + " from " +
               std::to_string(plan.segments[i].leadFrames) + " frames before";
  if (!leads.empty()) leads = " (segment " + leads + ", from a keyframe, those frames left out)";
  return "split into " + std::to_string(plan.segments.size()) + " segments at frames " + at +
         " (about " + oneDecimal(each) + " s each)" + leads + ", encoded at once on " +
         std::to_string(cores) + (cores == 1 ? " core" : " cores") + " and joined";
}

}  // namespace velmora
