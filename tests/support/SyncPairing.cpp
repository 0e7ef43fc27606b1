// Giving each flash and each beep found in an output to the mark of the
// source it is. A flash is known by the frame number its pictures carry; a
// beep by the spacing of the beeps around it, which matches the spacing of
// the marks around its own mark only, whatever the offset up to about 1 s.

#include <algorithm>
#include <cmath>
#include <map>

#include "tests/support/SyncReading.h"

namespace velmora::test::sync::reading {
namespace {

constexpr double kFarthestOffset = 1.2;
constexpr double kSpacingTolerance = 0.08;
constexpr double kNeighbourhood = 4.0;  // the beeps around one that tell which it is
// Marks this close to the part's start or end may be cut off legitimately.
constexpr double kStartMargin = 0.05;
constexpr double kEndMargin = 0.15;

// Where the output shows source frame `frame`: from the picture showing the
// nearest frame, or from the part's start when no picture could be read.
double predictedSeconds(const Source& source, const std::vector<Picture>& pictures, int frame,
                        const Part& part) {
  const Picture* nearest = nullptr;
  for (const Picture& p : pictures)
    if (p.sourceFrame >= 0 &&
        (!nearest || std::abs(p.sourceFrame - frame) < std::abs(nearest->sourceFrame - frame)))
      nearest = &p;
  if (!nearest) return source.frameSeconds(frame) - part.start;
  return nearest->seconds + source.frameSeconds(frame - nearest->sourceFrame);
}

// The mark whose flash shows source frame `frame` (a blend may read one
// frame early), or -1.
int markShowing(const Source& source, int frame) {
  for (size_t k = 0; k < source.marks.size(); ++k)
    if (frame >= source.marks[k].frame - 1 && frame < source.marks[k].frame + source.flashFrames)
      return static_cast<int>(k);
  return -1;
}

int nearestMark(const std::vector<double>& predicted, double seconds, double within) {
  int best = -1;
  for (size_t k = 0; k < predicted.size(); ++k)
    if (std::abs(predicted[k] - seconds) <= within &&
        (best < 0 || std::abs(predicted[k] - seconds) < std::abs(predicted[best] - seconds)))
      best = static_cast<int>(k);
  return best;
}

// The first picture of each flash, given to its mark. A flash already under
// way at the output's first picture has lost its start and is left out.
std::map<int, double> flashes(const Source& source, const std::vector<Picture>& pictures,
                              const std::vector<double>& predicted) {
  std::map<int, double> found;
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (!pictures[i].flash || (i > 0 && pictures[i - 1].flash)) continue;
    int mark = -1;
    int shown = -1;
    for (size_t j = i; j < pictures.size() && pictures[j].flash && mark < 0; ++j)
      if (pictures[j].sourceFrame >= 0)
        shown = pictures[j].sourceFrame, mark = markShowing(source, shown);
    if (mark < 0) mark = nearestMark(predicted, pictures[i].seconds, 0.5);
    if (mark < 0 || found.count(mark)) continue;
    const bool startLost = i == 0 && pictures[i].sourceFrame > source.marks[mark].frame;
    if (!startLost) found[mark] = pictures[i].seconds;
  }
  return found;
}

// How many of the beeps near beep `j` are spaced from it as the marks near
// mark `k` are spaced from k.
int spacingAgreement(const Source& source, const std::vector<Beep>& beeps, size_t j, size_t k) {
  int agree = 0;
  for (size_t other = 0; other < beeps.size(); ++other) {
    const double apart = beeps[other].seconds - beeps[j].seconds;
    if (other == j || std::abs(apart) > kNeighbourhood) continue;
    for (const Mark& mark : source.marks)
      if (std::abs(mark.seconds - source.marks[k].seconds - apart) <= kSpacingTolerance) {
        ++agree;
        break;
      }
  }
  return agree;
}

// The mark of each beep: among the marks within kFarthestOffset of it, the
// one whose neighbours are spaced as the beep's are; the nearest on a tie.
std::map<int, size_t> beepsByMark(const Source& source, const std::vector<Beep>& beeps,
                                  const std::vector<double>& predicted,
                                  std::vector<double>& stray) {
  std::map<int, size_t> byMark;
  for (size_t j = 0; j < beeps.size(); ++j) {
    int best = -1, bestAgreement = -1;
    for (size_t k = 0; k < source.marks.size(); ++k) {
      const double distance = std::abs(beeps[j].seconds - predicted[k]);
      if (distance > kFarthestOffset) continue;
      const int agreement = spacingAgreement(source, beeps, j, k);
      if (agreement > bestAgreement ||
          (agreement == bestAgreement && distance < std::abs(beeps[j].seconds - predicted[best]))) {
        best = static_cast<int>(k);
        bestAgreement = agreement;
      }
    }
    if (best < 0) {
      stray.push_back(beeps[j].seconds);
      continue;
    }
    const auto taken = byMark.find(best);
    if (taken == byMark.end()) {
      byMark[best] = j;
    } else {
      // Two beeps for one mark: the nearer to the flash keeps it.
      const size_t other = taken->second;
      const bool nearer = std::abs(beeps[j].seconds - predicted[best]) <
                          std::abs(beeps[other].seconds - predicted[best]);
      stray.push_back(beeps[nearer ? other : j].seconds);
      if (nearer) taken->second = j;
    }
  }
  return byMark;
}

}  // namespace

Pairing pairMarks(const Source& source, const std::vector<Picture>& pictures,
                  const std::vector<Beep>& beeps, const Part& part) {
  std::vector<double> predicted;
  for (const Mark& mark : source.marks)
    predicted.push_back(predictedSeconds(source, pictures, mark.frame, part));
  const std::map<int, double> shown = flashes(source, pictures, predicted);
  // A beep is placed against its mark's flash where that was found.
  std::vector<double> anchors = predicted;
  for (const auto& [mark, seconds] : shown) anchors[mark] = seconds;
  Pairing pairing;
  const std::map<int, size_t> heard = beepsByMark(source, beeps, anchors, pairing.strayBeeps);

  const double end = part.length ? part.start + *part.length : source.spec.seconds;
  for (size_t k = 0; k < source.marks.size(); ++k) {
    const int mark = static_cast<int>(k);
    const double at = source.marks[k].seconds;
    FoundMark found{mark, at >= part.start + kStartMargin && at <= end - kEndMargin, {}, {}, {}};
    if (const auto s = shown.find(mark); s != shown.end()) found.video = s->second;
    if (const auto h = heard.find(mark); h != heard.end()) {
      found.audio = beeps[h->second].seconds;
      found.hertz = beeps[h->second].hertz;
    }
    if (found.expected || found.video || found.audio) pairing.marks.push_back(found);
  }
  return pairing;
}

}  // namespace velmora::test::sync::reading
