/*
 * Describes as one ordered table what belongs in the working directory, and reads the embedded
 * bytes behind its data entries. buildTable() fills the table in writing order, mixing data items
 * with links to programs. workingFiles() hands out the single shared copy, and a data entry's
 * resource name is what embeddedData() takes to find the bytes. Link entries carry a target
 * instead, so their resource name is not needed to create them.
 */
#include "app/EmbeddedFiles.h"

#include <QFile>

#include "core/Text.h"

namespace velmora {
namespace {

using Kind = WorkingFile::Kind;

// The empty last field is the link target, which only the two program kinds use.
WorkingFile data(const std::string& resource, const std::string& fileName) {
  return {Kind::Data, resource, fileName, ""};
}

// Data items whose file name is the resource name plus an extension.
void addNamed(std::vector<WorkingFile>& files, std::initializer_list<const char*> names,
              const std::string& extension) {
  // The resource name stays bare while the file name gains the extension: "cz" with ".ini" gives
  // resource "cz" and file "cz.ini".
  for (const char* name : names) files.push_back(data(name, name + extension));
}

std::vector<WorkingFile> buildTable() {
  std::vector<WorkingFile> files;
  addNamed(files,
           {"cz", "ja", "he", "de", "en", "es", "fr", "hu", "ko", "du", "it", "sr", "pt", "pt_br",
            "ru", "th", "tr"},
           ".ini");
  files.push_back(data("changelog", "Changelog.txt"));
  // The encoder is our wrapper around MEncoder: it publishes the progress
  // values the progress window reads.
  files.push_back({Kind::InstalledProgram, "vstrip", "vstrip", "vstrip"});
  files.push_back({Kind::InstalledProgram, "VidIzo_exe", "VidIzo", "VidIzo"});
  // The link name and its target differ on purpose: scripts call mencoder and reach
  // velmora-mencoder, the wrapper that publishes progress.
  files.push_back({Kind::InstalledProgram, "mplayenc", "mencoder", "velmora-mencoder"});
  files.push_back({Kind::SystemProgram, "cat_exe", "cat", "/bin/cat"});
  addNamed(
      files,
      {"Fond", "Form1_glassy", "Form6_glassy", "Form7_glassy1", "Form7_glassy2", "Form7_glassy3"},
      ".jpg");
  addNamed(files,
           {"Fond_AV300", "Fond_AV400", "Fond_AV500", "Fond_AV700", "Fond_404", "Fond_504_604",
            "Fond_Gmini400", "Fond_PC", "Fond_HomeCinema", "Fond_iRiver", "Fond_PDA_VGA",
            "Fond_PocketPC", "Fond_Smartphone", "Fond_Tungsten"},
           ".jpg");
  // Scripts are POSIX sh scripts; the link's name keeps "mencoder" in the
  // interpreter's process name, which the progress window searches for.
  files.push_back({Kind::SystemProgram, "mencodersh_exe", "mencodersh", "/bin/sh"});
  // The resource name "mplayenc" also belongs to the mencoder entry, so it does not identify an
  // entry; the file name does.
  files.push_back({Kind::SystemProgram, "mplayenc", "mplayer", "/usr/bin/mplayer"});
  addNamed(files,
           {"PDA_normal",
            "PDA_normal_over",
            "VGA",
            "VGA_over",
            "Smartphone",
            "Smartphone_over",
            "H340",
            "H340_over",
            "Archos",
            "Archos_over",
            "Palm",
            "Palm_over",
            "Screen",
            "Screen_over",
            "HomeCinema",
            "HomeCinema_over",
            "PDA_gauche",
            "PDA_droite",
            "PDA_gauche_over",
            "PDA_droite_over"},
           ".bmp");
  files.push_back(data("EcranPDA", "EcranPDA.jpg"));
  addNamed(files,
           {"AV300",
            "AV300_over",
            "AV400",
            "AV400_over",
            "AV500",
            "AV500_over",
            "AV700",
            "AV700_over",
            "A404",
            "A404_over",
            "A504",
            "A504_over",
            "A604",
            "A604_over",
            "Gmini400",
            "Gmini400_over",
            "HighDefinitionTV",
            "HighDefinitionTV_over",
            "PMP",
            "PMP_over",
            "ArchosTV",
            "ArchosTV_over",
            "Projo",
            "Projo_over"},
           ".bmp");
  // pthreadGC2.dll and qtmlclient.dll: nothing to write on this system.
  files.push_back(data("Vera_ttf", "Vera.ttf"));
  files.push_back(data("VLM_txt", "VLM.txt"));
  files.push_back(data("VLMen_txt", "VLMen.txt"));
  // These resource names carry a "_gif" suffix that the file names lack, so addNamed() cannot
  // build them: "vlm" becomes resource "vlm_gif" and file "vlm.gif".
  for (const char* name : {"gohome", "vlm", "puce1", "puce2", "puce3", "puce4", "puce5", "smiley",
                           "astuce", "attention", "deinterlace"})
    files.push_back(data(std::string(name) + "_gif", std::string(name) + ".gif"));
  return files;
}

}  // namespace

bool WorkingFile::windowsOnly() const {
  // Links are needed by the scripts whatever the start mode, so they are never left out.
  if (kind != Kind::Data) return false;
  const std::string lower = toLowerAscii(fileName);
  for (const char* extension : {".bmp", ".jpg", ".gif"})
    if (endsWith(lower, extension)) return true;
  // Text files are matched by full name because no extension separates them from other data. What
  // remains for the command line is the .ini language files and Vera.ttf.
  return lower == "vlm.txt" || lower == "vlmen.txt" || lower == "changelog.txt";
}

const std::vector<WorkingFile>& workingFiles() {
  static const std::vector<WorkingFile> table = buildTable();
  return table;
}

std::optional<std::string> embeddedData(const std::string& resourceName) {
  if (resourceName.empty()) return std::nullopt;
  // Resource paths are case-sensitive, so lowering the name finds an item only if it is stored in
  // lower case: "Fond_AV300" is looked up as ":/exefile/fond_av300".
  QFile file(QString::fromStdString(":/exefile/" + toLowerAscii(resourceName)));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  // Passing the length keeps zero bytes, which pictures and fonts contain; without it the copy
  // would end at the first one.
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace velmora
