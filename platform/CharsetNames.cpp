#include "platform/CharsetNames.h"

#include <iconv.h>

#include <string>

#include "core/Text.h"

namespace velmora {

bool encoderKnowsCharset(std::string_view name) {
  if (name.empty()) return false;
  const std::string lower = toLowerAscii(name);
  if (lower == "utf8" || lower == "unicode") return true;
  std::string set(name);
  // The right-to-left forms are their base set read backwards.
  if (lower == "iso8859-8-i" || lower == "cp1255-i") set.resize(set.size() - 2);
  // The encoder converts subtitle text to UTF-8 with the same library.
  const iconv_t converter = ::iconv_open("UTF-8", set.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  ::iconv_close(converter);
  return true;
}

}  // namespace velmora
