#pragma once

// The values through which the interface, the step runner and the encoder
// follow a run, with their fixed names, types and lifetimes.
//
// Step values: texts in the settings key (kVelmoraKey), written by the step
// runner, read and deleted by the progress window:
//   Etat          overall percentage reached when the starting step ends ("0".."100")
//   NumEtape      step kind: "1" a step runs, "5" the task has ended
//   EtapeEnCours  label of the starting step; with kind 5 the output file's path.
//                 Consumed: the reader deletes it once read.
//   Stopper       "oui" once the user stopped the run (nobody waits on it)
//   Verdict       the output check of the task that is ending: "ok " or
//                 "failed " followed by the check's line. Written by the
//                 check step before the task's end; consumed by the
//                 progress window when it sees the task end.
//   EncoderEnd    why an encoder run of the task under way failed: how it
//                 ended (platform/EncoderEnd.h) or the writes it lost
//                 (core/LostWrites.h). Written by the encoder wrapper, or by
//                 the script when the wrapper itself failed; the task's
//                 first failure is kept, as the later ones follow from it.
//                 Consumed by the check step, which then fails the task;
//                 deleted at the end of each task and the start of a run.
//   StreamsInStep the encoded streams file ("<output>.velmora-streams") whose
//                 sound the encode step left in step with its picture
//                 (core/ContainerStepTiming.h). Written or deleted by the
//                 encoder wrapper at every encode that writes such a file;
//                 read by the wrapper of the container step that copies it.
// Encoder values: 32-bit integers at the root of the store (key ""), written by
// the encoder, never deleted by it, so they outlive the run:
//   MencoderPos   position of the current encoder run, hundredths of a percent (0..10000)
//   MencoderTrem  remaining minutes
//   MencoderSize  projected output size, MiB
//   MencoderSpeed frames per second
//
// Every operation is a separate store operation and a silent no-op when the
// store cannot be reached, as the processes only poll and never report.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/KeyValueStore.h"

namespace velmora {

inline const std::string kEtat = "Etat";
inline const std::string kNumEtape = "NumEtape";
inline const std::string kEtapeEnCours = "EtapeEnCours";
inline const std::string kStopper = "Stopper";
inline const std::string kStopperOui = "oui";
inline const std::string kVerdict = "Verdict";
inline const std::string kEncoderEnd = "EncoderEnd";
inline const std::string kStreamsInStep = "StreamsInStep";
inline const std::string kStepKindRunning = "1";
inline const std::string kStepKindTaskEnded = "5";

// The encoder publishes at the root of the user's store, in no key.
inline const std::string kEncoderKey = "";
inline const std::string kMencoderPos = "MencoderPos";
inline const std::string kMencoderTrem = "MencoderTrem";
inline const std::string kMencoderSize = "MencoderSize";
inline const std::string kMencoderSpeed = "MencoderSpeed";

// The four figures of one encoder pass.
struct EncoderFigures {
  int32_t pos = 0;    // MencoderPos
  int32_t trem = 0;   // MencoderTrem
  int32_t size = 0;   // MencoderSize
  int32_t speed = 0;  // MencoderSpeed

  bool operator==(const EncoderFigures&) const = default;
};

// The output check's verdict on one task.
struct TaskVerdict {
  bool ok = false;
  std::string line;  // "Output check: <file>: ..." (core/OutputCheck.h)

  bool operator==(const TaskVerdict&) const = default;
};

// What one poll of the encoder values found; absent values stay nullopt so the
// reader can keep its previous figure.
struct EncoderReading {
  std::optional<int32_t> pos, trem, size, speed;
};

class JobState {
 public:
  explicit JobState(KeyValueStore& store) : store_(store) {}

  // --- Step runner ---------------------------------------------------------
  // Writes Etat, NumEtape, EtapeEnCours verbatim, in this order, one write
  // each, creating the settings key when it is missing.
  void publishStep(const std::string& etat, const std::string& numEtape, const std::string& label);

  // --- Output check (a step of the job's script) ---------------------------
  void publishVerdict(const TaskVerdict& verdict);

  // --- A failed encoder run (wrapper, script, check step) --------------------
  // Records `problem` unless the task already has one.
  void publishEncoderFailure(const std::string& problem);
  // The task's recorded failure, read and deleted.
  std::optional<std::string> takeEncoderFailure();

  // --- The encode step's streams (wrapper) ------------------------------------
  // Records whether the streams written to `path` are in step.
  void recordStreamsInStep(const std::string& path, bool inStep);
  bool streamsInStep(const std::string& path);

  // --- Progress window -----------------------------------------------------
  // Opens the settings key, creating it when missing, as every poll does
  // before it reads the step values.
  void openForPoll();
  // Etat and NumEtape as numbers; nullopt when absent or not a decimal whole
  // number (the reader then keeps what it had).
  std::optional<int> readEtat();
  std::optional<int> readNumEtape();
  // The raw texts, for logs and tests.
  std::optional<std::string> readEtatText();
  std::optional<std::string> readNumEtapeText();
  // EtapeEnCours read and deleted, so each label is seen once at most.
  std::optional<std::string> takeEtapeEnCours();
  // EtapeEnCours read without consuming it (tests and diagnostics).
  std::optional<std::string> peekEtapeEnCours();
  EncoderReading readEncoder();
  // The ending task's verdict, read and deleted; nullopt when its check did
  // not run (the script was ended before it) or wrote something else.
  std::optional<TaskVerdict> takeVerdict();

  // Task ended (NumEtape turned 5): deletes Etat and NumEtape.
  void endTask();
  // Stop button or window closed during a run: Stopper = "oui".
  void requestStop();
  bool stopRequested();
  // Start of a run (queue runner, sync repair): deletes NumEtape, Stopper,
  // a verdict no task claimed and an encoder failure left by an earlier run.
  void startRun();
  // Application exit: deletes Etat, NumEtape, Stopper, Verdict, EncoderEnd and the four encoder
  // values wherever they exist, creating nothing.
  void clearAtExit();

  // --- Encoder -------------------------------------------------------------
  // Start of an encoder run, before any input is read: all four values 0.
  void resetEncoder();
  // Writes MencoderTrem, MencoderSize, MencoderSpeed, and MencoderPos too
  // when `withPos`.
  void writeEncoder(const EncoderFigures& figures, bool withPos);

 private:
  std::optional<int> readNumber(const std::string& name);

  KeyValueStore& store_;
};

}  // namespace velmora
