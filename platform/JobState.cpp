/*
 * Turns each exchange between the run's processes into separate reads, writes and deletes on the
 * shared store, keeping no copy of any value here. Step texts go under kVelmoraKey, encoder
 * figures under kEncoderKey. The take methods read a value and then delete it, so it is acted on
 * once, while the other reads leave it for the next poll. startRun(), endTask() and clearAtExit()
 * each delete a different set of leftovers.
 */
#include "platform/JobState.h"

#include <limits>

#include "core/Text.h"

namespace velmora {
void JobState::publishStep(const std::string& etat, const std::string& numEtape,
                           const std::string& label) {
  // Three separate writes: a reader may see them arrive one by one and handles
  // each value's change on its own.
  store_.writeString(kVelmoraKey, kEtat, etat, true);
  store_.writeString(kVelmoraKey, kNumEtape, numEtape, true);
  // Written last, so a poll can already see the new NumEtape while the label is still absent or
  // the earlier one.
  store_.writeString(kVelmoraKey, kEtapeEnCours, label, true);
}

std::optional<int> JobState::readNumber(const std::string& name) {
  const auto text = store_.readString(kVelmoraKey, name);
  if (!text) return std::nullopt;
  const auto number = parseWholeNumber(*text);
  // Checked before the cast, which would change a number outside int: "3000000000" is above
  // 2147483647 and gives nullopt, as a text that is no number does.
  if (!number || *number < std::numeric_limits<int>::min() ||
      *number > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*number);
}

void JobState::openForPoll() { store_.createKey(kVelmoraKey); }

std::optional<int> JobState::readEtat() { return readNumber(kEtat); }
std::optional<int> JobState::readNumEtape() { return readNumber(kNumEtape); }
std::optional<std::string> JobState::readEtatText() {
  return store_.readString(kVelmoraKey, kEtat);
}
std::optional<std::string> JobState::readNumEtapeText() {
  return store_.readString(kVelmoraKey, kNumEtape);
}

std::optional<std::string> JobState::takeEtapeEnCours() {
  auto label = store_.readString(kVelmoraKey, kEtapeEnCours);
  if (label) store_.deleteValue(kVelmoraKey, kEtapeEnCours);
  return label;
}

std::optional<std::string> JobState::peekEtapeEnCours() {
  return store_.readString(kVelmoraKey, kEtapeEnCours);
}

EncoderReading JobState::readEncoder() {
  // The order must follow EncoderReading's members (pos, trem, size, speed): all share one type,
  // so a swap would still compile.
  return {store_.readInt(kEncoderKey, kMencoderPos), store_.readInt(kEncoderKey, kMencoderTrem),
          store_.readInt(kEncoderKey, kMencoderSize), store_.readInt(kEncoderKey, kMencoderSpeed)};
}

void JobState::publishVerdict(const TaskVerdict& verdict) {
  store_.writeString(kVelmoraKey, kVerdict, (verdict.ok ? "ok " : "failed ") + verdict.line, true);
}

void JobState::publishEncoderFailure(const std::string& problem) {
  // Presence alone decides, so even an empty text keeps later problems out until it is deleted.
  if (store_.readString(kVelmoraKey, kEncoderEnd)) return;
  store_.writeString(kVelmoraKey, kEncoderEnd, problem, true);
}

std::optional<std::string> JobState::takeEncoderFailure() {
  auto problem = store_.readString(kVelmoraKey, kEncoderEnd);
  if (problem) store_.deleteValue(kVelmoraKey, kEncoderEnd);
  return problem;
}

void JobState::recordStreamsInStep(const std::string& path, bool inStep) {
  // Out of step is stored as absence, which also drops the path of an earlier encode; one path at
  // most is remembered.
  if (inStep)
    store_.writeString(kVelmoraKey, kStreamsInStep, path, true);
  else
    store_.deleteValue(kVelmoraKey, kStreamsInStep);
}

bool JobState::streamsInStep(const std::string& path) {
  // An absent value equals no path, not even an empty one. The texts must match exactly, so both
  // callers have to spell the path alike.
  return store_.readString(kVelmoraKey, kStreamsInStep) == path;
}

std::optional<TaskVerdict> JobState::takeVerdict() {
  auto text = store_.readString(kVelmoraKey, kVerdict);
  if (!text) return std::nullopt;
  // Deleted before the mark is checked, so a text with neither mark is consumed too.
  store_.deleteValue(kVelmoraKey, kVerdict);
  if (startsWith(*text, "ok ")) return TaskVerdict{true, text->substr(3)};
  // 7 is the length of "failed " with its space: "failed x" gives the line "x".
  if (startsWith(*text, "failed ")) return TaskVerdict{false, text->substr(7)};
  return std::nullopt;
}

void JobState::endTask() {
  store_.deleteValue(kVelmoraKey, kEtat);
  store_.deleteValue(kVelmoraKey, kNumEtape);
}

void JobState::requestStop() { store_.writeString(kVelmoraKey, kStopper, kStopperOui, true); }

bool JobState::stopRequested() { return store_.readString(kVelmoraKey, kStopper) == kStopperOui; }

void JobState::startRun() {
  store_.deleteValue(kVelmoraKey, kNumEtape);
  // A Stopper left in place would make stopRequested() true for the new run.
  store_.deleteValue(kVelmoraKey, kStopper);
  store_.deleteValue(kVelmoraKey, kVerdict);
  store_.deleteValue(kVelmoraKey, kEncoderEnd);
}

void JobState::clearAtExit() {
  for (const auto* name : {&kEtat, &kNumEtape, &kStopper, &kVerdict, &kEncoderEnd})
    store_.deleteValue(kVelmoraKey, *name);
  for (const auto* name : {&kMencoderPos, &kMencoderSize, &kMencoderTrem, &kMencoderSpeed})
    store_.deleteValue(kEncoderKey, *name);
}

void JobState::resetEncoder() { writeEncoder(EncoderFigures{}, true); }

void JobState::writeEncoder(const EncoderFigures& figures, bool withPos) {
  store_.writeInt(kEncoderKey, kMencoderTrem, figures.trem, true);
  store_.writeInt(kEncoderKey, kMencoderSize, figures.size, true);
  store_.writeInt(kEncoderKey, kMencoderSpeed, figures.speed, true);
  // Without `withPos` the stored position stays as it was; resetEncoder() passes true so that an
  // earlier run's position does not survive.
  if (withPos) store_.writeInt(kEncoderKey, kMencoderPos, figures.pos, true);
}

}  // namespace velmora
