#include "core/ScriptBuilder.h"

#include "core/DeviceProfiles.h"
#include "core/JobFiles.h"
#include "core/OutputCheck.h"
#include "core/Sarouk.h"
#include "core/Text.h"

namespace velmora {
namespace {

constexpr std::string_view kLogs = " >> 1.txt 2>> 2.txt";
// The second pass's line has always been written without the space before
// the redirection; the interpreter reads it the same.
constexpr std::string_view kLogsNoSpace = ">> 1.txt 2>> 2.txt";
constexpr std::string_view kPipeLogs = " - >> 1.txt 2>> 2.txt";
constexpr std::string_view kBlank = "echo RIEN >> 1.txt 2>> 2.txt";

// Collects the lines of one script; knows the spelling of each line kind.
class ScriptLines {
 public:
  ScriptLines(const ScriptRequest& request)  // NOLINT: internal helper
      : o_(request.options),
        d_(request.dialect),
        container_(usesContainerStep(request.device, request.preview)),
        containerWithoutPreload_(request.device == "Archos AV100/AV300 series"),
        files_(jobFiles(o_.fich, container_, d_)),
        output_(d_.quote(o_.fich)),
        J_(std::to_string(o_.Jeune1)) {}

  bool container() const { return container_; }
  const std::string& J() const { return J_; }

  void step(const std::string& percent, std::string_view label) {
    add(d_.program("VidIzo") + " " + percent + " 1 " + d_.quote(label));
  }

  // Normal form: the encoder reads the source file.
  void encode(const std::string& options, std::string_view logs) {
    add(d_.program("mencoder") + " " + d_.quote(o_.Fichier_depart) + " " + options +
        std::string(logs) + encoderEndNote(d_));
  }

  // DVD form: cat joins the title set's VOB parts into the encoder's input.
  void encodeFromPipe(const std::string& options) {
    std::string line = d_.program("cat");
    for (int i = 1; i <= o_.nbVobs; ++i) {
      line += ' ';
      const bool resolved = static_cast<size_t>(i) <= o_.vobParts.size();
      line +=
          d_.quote(resolved ? o_.vobParts[i - 1] : o_.vobBase + "_" + std::to_string(i) + ".vob");
    }
    add(line + " | " + d_.program("mencoder") + " " + options + std::string(kPipeLogs) +
        encoderEndNote(d_));
  }

  // Re-multiplexes the encoded file into a new AVI next to it.
  void containerSteps() {
    step(J_, "AVI container creation");
    const std::string timing =
        containerWithoutPreload_ ? " -noodml" : " -noodml -audio-preload 1.0 -delay 0.1";
    add(d_.program("mencoder") + " " + d_.quote(files_.encoded) + timing +
        " -ovc copy -oac copy -ffourcc " + o_.FourCCenc + " -o " + d_.quote(files_.container) +
        std::string(kLogs) + encoderEndNote(d_));
  }

  void blanks() {
    add(std::string(kBlank));
    add(std::string(kBlank));
  }

  void echo(char mark, std::string_view logs) {
    add("echo " + separator(mark) + std::string(logs));
  }

  // The encoding lines' file: a first pass's, or the streams the container
  // step has copied.
  void deleteEncoded() { add(d_.program("VidIzo") + " VDub " + d_.quote(files_.encoded)); }

  // The check measures the last step's file and puts it in place.
  void check(std::vector<std::string> words) {
    if (words.empty()) return;
    if (files_.renamedAfterCheck()) words.push_back(partialFileArgument(files_.finished));
    add(checkLine(d_, words));
  }

  // Logs the end of the job and tells the step runner the task is done.
  void tail() {
    blanks();
    if (container_) deleteEncoded();
    blanks();
    echo('~', " >> 1.txt");
    echo('~', " >> 2.txt");
    blanks();
    add(d_.program("VidIzo") + " " + J_ + " 5 " + output_);
  }

  std::vector<std::string> take() { return std::move(lines_); }

 private:
  void add(std::string line) { lines_.push_back(std::move(line)); }

  // 55 marks; quoted in sh so that no mark can be read as shell syntax.
  std::string separator(char mark) const {
    const std::string marks(55, mark);
    return d_.isPosix() ? d_.quote(marks) : marks;
  }

  const EncoderOptions& o_;
  const ScriptDialect& d_;
  bool container_;
  bool containerWithoutPreload_;
  JobFiles files_;
  std::string output_;
  std::string J_;
  std::vector<std::string> lines_;
};

// The encoding step(s) of the last (or only) pass, then the container step.
template <typename Encode>
void finalPass(ScriptLines& s, int J, std::string_view label, Encode encode) {
  if (s.container()) {
    s.step(std::to_string(beforeContainerPercent(J)), label);
    encode();
    s.containerSteps();
  } else {
    s.step(s.J(), label);
    encode();
  }
}

// Between the passes: the step separator in the logs.
void betweenPasses(ScriptLines& s) {
  s.blanks();
  s.echo('=', kLogs);
  s.blanks();
}

void normalForm(const EncoderOptions& o, ScriptLines& s) {
  if (!runsTwoPasses(o)) {
    finalPass(s, o.Jeune1, "Encoding streams", [&] { s.encode(o.Params, kLogs); });
    return;
  }
  s.step(std::to_string(firstPassPercent(o.Jeune1)), "Encoding PASS 1");
  s.encode(o.Pass1, kLogs);
  betweenPasses(s);
  s.deleteEncoded();  // the first pass's output is of no use
  finalPass(s, o.Jeune1, "Encoding PASS 2", [&] { s.encode(o.Pass2, kLogsNoSpace); });
}

void dvdForm(const EncoderOptions& o, ScriptLines& s) {
  if (!runsTwoPasses(o)) {
    finalPass(s, o.Jeune1, "Encoding streams", [&] { s.encodeFromPipe(o.Params); });
    return;
  }
  s.step(std::to_string(firstPassPercent(o.Jeune1)), "Encoding PASS 1");
  s.encodeFromPipe(o.Pass1);
  betweenPasses(s);
  finalPass(s, o.Jeune1, "Encoding PASS 2", [&] { s.encodeFromPipe(o.Pass2); });
}

}  // namespace

int firstPassPercent(int J) { return J * 100 / 250; }
int beforeContainerPercent(int J) { return J * 100 / 108; }

bool usesContainerStep(std::string_view device, bool preview) {
  return isArchosDevice(device) && !preview;
}

std::string containerCopyPath(std::string_view path) {
  const size_t name = path.find_last_of("/\\");
  const size_t from = name == std::string_view::npos ? 0 : name + 1;
  if (path.size() - from >= 4 && equalsIgnoreCase(path.substr(path.size() - 4), ".avi"))
    return std::string(path.substr(0, path.size() - 4)) + "_.avi";
  // Never the encoded file itself: the copy would overwrite what it reads.
  return std::string(path) + "_.avi";
}

std::string encoderEndNote(const ScriptDialect& dialect) {
  if (!dialect.isPosix()) return "";
  return " || " + dialect.program("VidIzo") + " ended \"$?\"";
}

std::string checkLine(const ScriptDialect& dialect, const std::vector<std::string>& words) {
  std::string line = dialect.program("VidIzo") + " check";
  for (const auto& word : words) line += " " + dialect.quote(word);
  return line + std::string(kLogs);
}

bool runsTwoPasses(const EncoderOptions& options) {
  return options.twoPass && !options.Pass1.empty() && !options.Pass2.empty();
}

std::vector<std::string> buildJobScript(const ScriptRequest& request) {
  ScriptLines lines(request);
  if (request.options.modeDVD)
    dvdForm(request.options, lines);
  else
    normalForm(request.options, lines);
  lines.check(request.check);
  lines.tail();
  return lines.take();
}

std::vector<std::string> stepRunnerArguments(const EncoderOptions& options) {
  return {"-e", std::to_string(options.Jeune1), Sar_ReductionChemin(options.fich)};
}

std::string stepRunnerArgumentText(const EncoderOptions& options, const ScriptDialect& dialect) {
  return "-e " + std::to_string(options.Jeune1) + " " +
         dialect.quote(Sar_ReductionChemin(options.fich));
}

}  // namespace velmora
