#include "core/ScriptDialect.h"

#include "core/Sarouk.h"

namespace velmora {
namespace {

class BatchDialect final : public ScriptDialect {
 public:
  std::string program(std::string_view name) const override {
    std::string word(".\\");
    word.append(name).append(".exe");
    return word;
  }

  // The batch form quotes verbatim: its scripts are never run, only compared
  // with known batch texts.
  std::string quote(std::string_view value) const override {
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted.append(1, '"').append(value).append(1, '"');
    return quoted;
  }

  // "%" doubled so the interpreter keeps the signs of file names instead of
  // expanding them; OEM conversion is the identity on this platform.
  std::string scriptText(const std::vector<std::string>& lines) const override {
    std::string text;
    for (const auto& line : lines) {
      text += Sar_TextToOem(Sar_DoublePercent(line));
      text += "\r\n";
    }
    return text;
  }

  bool isPosix() const override { return false; }
};

class PosixDialect final : public ScriptDialect {
 public:
  std::string program(std::string_view name) const override {
    std::string word("./");
    word.append(name);
    return word;
  }

  // Single quotes stop every expansion in sh; a single quote inside the value
  // closes the quoting, adds an escaped quote and reopens it.
  std::string quote(std::string_view value) const override {
    std::string quoted = "'";
    for (char c : value) {
      if (c == '\'')
        quoted += "'\\''";
      else
        quoted += c;
    }
    quoted += "'";
    return quoted;
  }

  std::string scriptText(const std::vector<std::string>& lines) const override {
    std::string text;
    for (const auto& line : lines) {
      text += line;
      text += "\n";
    }
    return text;
  }

  bool isPosix() const override { return true; }
};

}  // namespace

const ScriptDialect& ScriptDialect::batch() {
  static const BatchDialect dialect;
  return dialect;
}

const ScriptDialect& ScriptDialect::posix() {
  static const PosixDialect dialect;
  return dialect;
}

}  // namespace velmora
