/*
 * Writes the application's embedded data files into a folder of the user's home, with ZipRes.rc as
 * a text list of them. The table of working files is split into language files and other data, the
 * read-me files come from a fixed list, and the same three groups feed both the list and the
 * writing. Once the folder exists, a failed write is not reported to the caller.
 */
#include "app/SourcePackage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/EmbeddedFiles.h"
#include "app/WorkingFileWriter.h"

namespace velmora {
namespace {

struct Item {
  std::string resource;
  std::string fileName;
};

const std::vector<Item>& readmes() {
  static const std::vector<Item> items = {{"readme_fr_txt", "readme_fr.txt"},
                                          {"readme_en_txt", "readme_en.txt"},
                                          {"readme_it_txt", "readme_it.txt"},
                                          {"readme_pt_br_txt", "readme_pt_br.txt"}};
  return items;
}

bool isLanguageFile(const std::string& fileName) {
  // The size test keeps size() - 4 from wrapping below zero and rejects a bare ".ini"; the
  // comparison is case-sensitive, so "X.INI" counts as other data.
  return fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".ini") == 0;
}

std::vector<Item> dataItems(bool languages) {
  std::vector<Item> items;
  // A call with true and one with false together take each Data item exactly once, in table order.
  for (const WorkingFile& file : workingFiles())
    if (file.kind == WorkingFile::Kind::Data && isLanguageFile(file.fileName) == languages)
      items.push_back({file.resource, file.fileName});
  return items;
}

std::string resourceList(const std::vector<std::vector<Item>>& groups) {
  std::string text;
  for (const auto& items : groups)
    for (const Item& item : items) text += item.resource + " EXEFILE \"" + item.fileName + "\"\n";
  return text;
}

void writeItems(const std::string& folder, const std::vector<Item>& items) {
  for (const Item& item : items) decompresserFichier(item.resource, folder + "/" + item.fileName);
}

// Made afresh; O_EXCL ("x") so that a link planted under that name is not
// written through.
void writeText(const std::string& path, const std::string& text) {
  ::unlink(path.c_str());
  if (FILE* f = std::fopen(path.c_str(), "wx")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

}  // namespace

Result<std::string> writeSourcePackage(const std::string& homeDir) {
  if (homeDir.empty()) return fail("no home folder to write the sources into");
  const std::string folder = homeDir + "/Sources_Velmora";
  // EEXIST is accepted so that a repeated run writes into the folder made before. mkdir() makes
  // one level, so a missing home folder fails here.
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
    return fail("cannot create " + folder + ": " + std::strerror(errno));
  const std::vector<Item> languages = dataItems(true);
  const std::vector<Item> others = dataItems(false);
  writeItems(folder, languages);
  writeText(folder + "/ZipRes.rc", resourceList({languages, others, readmes()}));
  writeItems(folder, others);
  writeItems(folder, readmes());
  return folder;
}

}  // namespace velmora
