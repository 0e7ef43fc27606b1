#pragma once

// What the progress window may do to the processes of the running job: the
// script's interpreter and the encoders it starts. Every operation is limited
// to the current run (its process group) and, where stated, to processes
// whose name contains "mencoder", so another program's encoder is never
// touched.

namespace velmora {

// The choices of the priority list, by position: the first entry asks for the
// lowest priority, the last for a raised one.
enum class EncoderPriority { Idle, Normal, High };

// The scheduling priority ("nice" value) of each choice: 19, 0 and -10.
// Raising a priority above 0 needs the right to do so.
int niceValue(EncoderPriority priority);

// The choice at position `index` of the priority list (0, 1, 2); any other
// index gives Idle, the first entry.
EncoderPriority priorityAt(int index);

enum class PriorityOutcome {
  NoProcess,  // no encoder process of the run exists yet
  Applied,    // every matching process now runs at the priority
  Refused,    // at least one could not be changed (no right, or it vanished)
};

class ProcessControl {
 public:
  virtual ~ProcessControl() = default;

  // Ends at once (SIGKILL) every process of the run whose name contains
  // "mencoder": the encoders and the interpreter that runs the script.
  virtual void endEncoders() = 0;

  // True while one of the run's "mencoder" processes is alive (ended ones
  // that wait to be reaped do not count).
  virtual bool encoderAlive() = 0;

  // Asks the whole run to end: SIGTERM to its process group.
  virtual void askRunToClose() = 0;

  // Forces the whole run to end: SIGKILL to its process group.
  virtual void forceRunToQuit() = 0;

  // Gives every thread of every "mencoder" process of the run the priority.
  virtual PriorityOutcome setEncoderPriority(EncoderPriority priority) = 0;
};

}  // namespace velmora
