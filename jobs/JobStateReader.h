#pragma once

// The progress window's side of the job-state exchange: the step values in
// the settings key and the encoder's figures at the root of the store, read
// and removed by name. Missing values, and values that are not whole numbers
// where numbers are expected, read as "nothing new" (nullopt), so the caller
// keeps its last figures.

#include <optional>
#include <string>

#include "platform/KeyValueStore.h"

namespace velmora {

class JobStateReader {
 public:
  explicit JobStateReader(KeyValueStore& store) : store_(store) {}

  // `Etat`: overall percentage at which the starting step ends.
  std::optional<int> etat();
  // `NumEtape`: step kind (1 step running, 5 task ended).
  std::optional<int> numEtape();
  // `EtapeEnCours`, removed once read: each label is seen at most once.
  std::optional<std::string> takeEtapeEnCours();

  // End of a task: removes `Etat` and `NumEtape`.
  void forgetEndedTask();
  // Stop request: `Stopper` = "oui".
  void writeStopper();
  // Start of a run: removes `NumEtape` and `Stopper`.
  void clearForNewRun();

  // Encoder figures at the root: `MencoderPos` (hundredths of a percent),
  // `MencoderSpeed` (frames per second), `MencoderSize` (MiB).
  std::optional<int> encoderPosition();
  std::optional<int> encoderSpeed();
  std::optional<int> encoderSize();

 private:
  std::optional<int> wholeNumber(const std::string& name);

  KeyValueStore& store_;
};

}  // namespace velmora
