/*
 * Picks a subtitle font by trying the working directory first, then an index of the font folders.
 * The index is built once per search, so the folder trees are walked a single time for all
 * preferred names. Preference order decides before folder order: DejaVuSans.ttf in the last folder
 * wins over Arial.ttf in the first.
 */
#include "app/FontSearch.h"

#include <QDirIterator>
#include <QFileInfo>
#include <map>

#include "core/Text.h"

namespace velmora {
namespace {

bool isFile(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isFile(); }

// Lower-cased file name -> first path found, walking the folders in order.
std::map<std::string, std::string> indexFonts(const std::vector<std::string>& folders) {
  std::map<std::string, std::string> index;
  for (const std::string& folder : folders) {
    QDirIterator it(QString::fromStdString(folder), {"*.ttf", "*.TTF"}, QDir::Files,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
      const QFileInfo info = it.nextFileInfo();
      // emplace() leaves an existing entry alone, so a font present in two folders keeps the path
      // from the earlier one.
      index.emplace(toLowerAscii(info.fileName().toStdString()), info.filePath().toStdString());
    }
  }
  return index;
}

}  // namespace

const std::vector<std::string>& preferredFontFiles() {
  static const std::vector<std::string> names = {
      "Vera.ttf",     "DejaVuSans.ttf", "LiberationSans-Regular.ttf",
      "FreeSans.ttf", "Arial.ttf",      "Angsa.ttf",
      "Cordia.ttf",   "Times.ttf",      "Comic.ttf",
      "Comics.ttf"};
  return names;
}

std::string findSubtitleFont(const std::string& tempRep,
                             const std::vector<std::string>& fontFolders) {
  // tempRep is joined without a separator, so it must end in "/". Returning here also spares the
  // folder walk.
  if (!tempRep.empty() && isFile(tempRep + "Vera.ttf")) return tempRep + "Vera.ttf";
  const std::map<std::string, std::string> index = indexFonts(fontFolders);
  for (const std::string& name : preferredFontFiles()) {
    const auto found = index.find(toLowerAscii(name));
    if (found != index.end()) return found->second;
  }
  return "";
}

}  // namespace velmora
