#pragma once

// What option derivation makes of the first task line and the current
// settings: every piece of the encoder command lines of one job. Option
// texts are already spelled for the dialect they were derived with (paths
// quoted by it); the script builder concatenates them as they are.

#include <string>
#include <vector>

namespace velmora {

struct EncoderOptions {
  bool modeDVD = false;
  std::string Fichier_depart;  // source path, or the first VOB file (unquoted)
  std::string fich;            // output path (unquoted)
  std::string FourCCenc;       // "XVID" or "DX50"
  std::string Params;          // single-pass options
  std::string Pass1;           // first pass (empty for video copy)
  std::string Pass2;           // second pass (empty for video copy)
  int Jeune1 = 100;            // percentage field of the task
  bool twoPass = false;        // the job runs two passes
  // DVD form: number of VOB parts and their base path (unescaped); the
  // parts are base + "_" + i + ".vob", i from 1.
  int nbVobs = 0;
  std::string vobBase;
  // The parts as found on disk, when the caller resolved them: disc rips
  // name them ".VOB" or ".vob" and this file system tells the two apart.
  // When not empty the cat command reads these (one per part) instead of
  // vobBase + "_" + i + ".vob".
  std::vector<std::string> vobParts;
};

}  // namespace velmora
