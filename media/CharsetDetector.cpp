/*
 * Runs a text through a fresh uchardet detector and gives back the charset name, or an empty
 * string for no useful answer.
 */
#include "media/CharsetDetector.h"

#include <uchardet/uchardet.h>

#include <memory>

#include "core/Text.h"

namespace velmora {

std::string detectCharset(std::string_view text) {
  const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(
      uchardet_new(), uchardet_delete);
  if (!detector || uchardet_handle_data(detector.get(), text.data(), text.size()) != 0) return "";
  // Marks the end of input, which uchardet needs before its answer is asked for.
  uchardet_data_end(detector.get());
  const char* found = uchardet_get_charset(detector.get());
  const std::string name = found ? found : "";
  return equalsIgnoreCase(name, "ASCII") ? "" : name;
}

}  // namespace velmora
