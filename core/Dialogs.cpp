/*
 * Turns filter strings into file dialog entries and completes typed file names; both functions
 * depend only on their arguments.
 */
#include "core/Dialogs.h"

#include "core/Sarouk.h"
#include "core/Text.h"

namespace velmora {

std::vector<std::string> nameFilters(std::string_view filter) {
  std::vector<std::string> entries;
  const std::vector<std::string> parts = split(filter, '|');
  // Steps through description and pattern pairs; the i + 1 test drops a last description without a
  // pattern and keeps parts[i + 1] in range.
  for (size_t i = 0; i + 1 < parts.size(); i += 2)
    entries.push_back(parts[i] + " (" + replaceAll(parts[i + 1], ";", " ") + ")");
  return entries;
}

std::string applyDefaultExtension(const std::string& fileName, const std::string& extension) {
  if (extension.empty() || fileName.empty()) return fileName;
  const std::string name = Sar_NomFichier(fileName);
  // A leading dot names a hidden file, not an extension.
  if (name.find('.', 1) != std::string::npos) return fileName;
  return fileName + "." + extension;
}

}  // namespace velmora
