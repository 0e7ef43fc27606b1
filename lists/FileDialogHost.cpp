#include "lists/FileDialogHost.h"

#include "core/Sarouk.h"

namespace velmora {

std::string applyDefaultExtension(const std::string& fileName, const std::string& extension) {
  if (extension.empty() || fileName.empty()) return fileName;
  const std::string name = Sar_NomFichier(fileName);
  // A leading dot names a hidden file, not an extension.
  if (name.find('.', 1) != std::string::npos) return fileName;
  return fileName + "." + extension;
}

}  // namespace velmora
