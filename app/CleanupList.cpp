/*
 * Builds two fixed name lists, each on first use and then shared by reference. The full list joins
 * literal names with every entry of workingFiles(), so a file added to that table is listed here
 * too. The shorter list combines some of the same literals with the table's program links.
 */
#include "app/CleanupList.h"

#include "app/EmbeddedFiles.h"

namespace velmora {
namespace {

std::vector<std::string> buildList() {
  std::vector<std::string> names = {
      "Log.txt",       "input.ini", "mplayer.ini", "test.avi", "xvid-twopass.stats",
      "divx2pass.log", "1.txt",     "2.txt",       "temp.bat", "EncodePPC.bat",
      "temp.txt",      "temp.sh",   "preview.avi", "avifix"};
  for (const WorkingFile& file : workingFiles()) names.push_back(file.fileName);
  for (const char* name :
       {"Help.htm",       "0.bmp",         "1.bmp",          "10.bmp",         "2.bmp",
        "3.bmp",          "3_1.bmp",       "4.bmp",          "4_1.bmp",        "4_2.bmp",
        "4_3.bmp",        "4_4.bmp",       "4_5.bmp",        "5.bmp",          "5_1.bmp",
        "5_2.bmp",        "6.bmp",         "6_1.bmp",        "7.bmp",          "8.bmp",
        "8_2.bmp",        "8_3.bmp",       "8_6.bmp",        "9.bmp",          "Button1.bmp",
        "Form12.bmp",     "dxButton1.bmp", "dxButton11.bmp", "dxButton16.bmp", "dxButton17.bmp",
        "dxButton21.bmp", "dxButton3.bmp", "dxButton6.bmp"})
    names.push_back(name);
  return names;
}

}  // namespace

const std::vector<std::string>& cleanupNames() {
  static const std::vector<std::string> names = buildList();
  return names;
}

const std::vector<std::string>& runFileNames() {
  static const std::vector<std::string> names = [] {
    // Each literal here also stands in buildList(); a name added only here would stop this list
    // from being a subset of cleanupNames().
    std::vector<std::string> list = {"temp.bat", "temp.sh",  "EncodePPC.bat",      "1.txt",
                                     "2.txt",    "temp.txt", "xvid-twopass.stats", "divx2pass.log"};
    // Both link kinds pass, so mencoder and cat are listed while data such as Vera.ttf is not.
    for (const WorkingFile& file : workingFiles())
      if (file.kind != WorkingFile::Kind::Data) list.push_back(file.fileName);
    return list;
  }();
  return names;
}

}  // namespace velmora
