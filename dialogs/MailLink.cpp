/*
 * Builds mail links by encoding each variable part separately, so that only the delimiters written
 * here act as link syntax.
 */
#include "dialogs/MailLink.h"

namespace velmora {
namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percentEncode(std::string_view text, std::string_view keep) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Without the unsigned conversion, a byte above 0x7F could be negative and index outside the
    // hex table; 0xC3 correctly gives "%C3".
    auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c) || keep.find(ch) != std::string_view::npos) {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return out;
}

std::string bugReportMailLink(const std::string& address, const std::string& logPath) {
  // "@" stays literal in the address only; in the subject and body it would become "%40".
  return "mailto:" + percentEncode(address, "@") +
         "?subject=" + percentEncode("Velmora Bug Report") +
         "&body=" + percentEncode("Please attach the file " + logPath + ", thank you !");
}

}  // namespace velmora
