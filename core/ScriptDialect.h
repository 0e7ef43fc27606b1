#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// How a command line or a script is spelled for one command interpreter.
//
// Every place that writes a command line or a script builds it through a
// dialect, so one builder serves both targets:
//  - batch(): the Windows batch spelling (".\name.exe", values in double
//    quotes, "%" doubled, CRLF). It is never run here; its fixed, fully
//    known texts let the shared builders be checked byte for byte.
//  - posix(): the sh spelling that runs here ("./name", values single-quoted
//    so that no character of a path or option value can change what the
//    shell does, "%" kept as is, LF).
// Literal option texts (and their runs of spaces) are the same in both.
class ScriptDialect {
 public:
  virtual ~ScriptDialect() = default;

  // Command word that runs helper program `name` ("mencoder", "VidIzo",
  // "cat") from the working directory: ".\mencoder.exe" or "./mencoder".
  virtual std::string program(std::string_view name) const = 0;

  // `value` as one word that reaches the program unchanged, whatever it holds.
  virtual std::string quote(std::string_view value) const = 0;

  // The bytes of a script file made of `lines`, in order.
  virtual std::string scriptText(const std::vector<std::string>& lines) const = 0;

  // File name of the job script: "temp.bat" in both dialects, so the names
  // match the rest of the system one to one.
  std::string scriptFileName() const { return "temp.bat"; }

  virtual bool isPosix() const = 0;

  static const ScriptDialect& batch();
  static const ScriptDialect& posix();
};

}  // namespace velmora
