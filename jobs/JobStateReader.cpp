/*
 * Reads, takes and clears the values through which a running job and the progress display talk to
 * each other in a shared key-value store. Nothing is cached, so each call answers from the store
 * as it is at that moment. Step numbers are stored as text and are parsed and range-checked here,
 * while encoder figures come through the store's own integer read.
 */
#include "jobs/JobStateReader.h"

#include <limits>

#include "core/Text.h"

namespace velmora {
namespace {
const std::string kEncoderKey;  // the encoder publishes at the root
}

std::optional<int> JobStateReader::wholeNumber(const std::string& name) {
  store_.createKey(kVelmoraKey);  // the poll opens the key creating it
  auto text = store_.readString(kVelmoraKey, name);
  if (!text) return std::nullopt;
  auto number = parseWholeNumber(*text);
  // The range is checked before the cast: a stored 2147483648 gives nullopt instead of a wrapped
  // negative number.
  if (!number || *number < std::numeric_limits<int>::min() ||
      *number > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*number);
}

std::optional<int> JobStateReader::etat() { return wholeNumber("Etat"); }

std::optional<int> JobStateReader::numEtape() { return wholeNumber("NumEtape"); }

std::optional<std::string> JobStateReader::takeEtapeEnCours() {
  auto label = store_.readString(kVelmoraKey, "EtapeEnCours");
  // Removing the label lets the same text, written again for a later step, count as new.
  if (label) store_.deleteValue(kVelmoraKey, "EtapeEnCours");
  return label;
}

void JobStateReader::forgetEndedTask() {
  store_.deleteValue(kVelmoraKey, "Etat");
  store_.deleteValue(kVelmoraKey, "NumEtape");
}

void JobStateReader::writeStopper() { store_.writeString(kVelmoraKey, "Stopper", "oui"); }

void JobStateReader::clearForNewRun() {
  store_.deleteValue(kVelmoraKey, "NumEtape");
  store_.deleteValue(kVelmoraKey, "Stopper");
}

std::optional<int> JobStateReader::encoderPosition() {
  return store_.readInt(kEncoderKey, "MencoderPos");
}

std::optional<int> JobStateReader::encoderSpeed() {
  return store_.readInt(kEncoderKey, "MencoderSpeed");
}

std::optional<int> JobStateReader::encoderSize() {
  return store_.readInt(kEncoderKey, "MencoderSize");
}

}  // namespace velmora
