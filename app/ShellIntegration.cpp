/*
 * Builds the MIME packages and the application entry as text in memory, then writes them through
 * writeIfChanged, whose result decides whether a desktop cache is rebuilt. The menu has no state
 * in memory: the entry on disk holds its two names, contextMenu reads them back, and
 * writeApplicationEntry writes the whole entry anew for registering, adding and removing alike.
 * Registering and adding carry out their remaining steps even when an earlier one fails, and
 * report the first failure. The desktop launcher is handled apart from this and stops at its first
 * failure.
 */
#include "app/ShellIntegration.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/EmbeddedFiles.h"
#include "core/Sarouk.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopEntry.h"
#include "platform/SystemUtils.h"
#include "platform/TextFile.h"
#include "platform/XdgPaths.h"

namespace velmora {
namespace {

// Serves both as the Icon value of the entries and as the file name installIcon gives the picture,
// so the two must stay equal for the desktop to find it.
constexpr const char* kIconName = "velmora";
constexpr const char* kTaskListType = "application/x-velmora-tasks";
constexpr const char* kSettingsType = "application/x-velmora-settings";
// The action names form the group names that contextMenu looks up. If they change, a menu already
// on disk is no longer recognised and the next registerFileTypes writes the entry without it.
constexpr const char* kEncodeAction = "encode";
constexpr const char* kPlayAction = "play";

// Types Velmora declares itself for the menu's extensions that the MIME
// database of the system has none for. Their globs weigh less than the
// default, so a type the system later brings for the same extension wins.
struct DeclaredType {
  const char* mimeType;
  const char* comment;
  std::vector<const char*> extensions;
};

// The MIME types here must match those contextMenuExtensions gives for the same extensions, or the
// application entry would claim a type that these globs never assign. The strings go into the XML
// unescaped, so they must not contain characters such as & or <.
const std::vector<DeclaredType>& declaredVideoTypes() {
  static const std::vector<DeclaredType> types = {
      {"video/x-ms-dvr", "DVR-MS recording", {".dvr", ".dvr-ms", ".dvrms"}},
      {"video/x-h264", "H.264 video stream", {".264"}},
      {"video/x-tivo", "TiVo recording", {".ty"}},
  };
  return types;
}

// Writes `text` to `path` (its folder made when missing) unless the file
// already holds exactly that. True when the file changed.
Result<bool> writeIfChanged(const std::string& path, const std::string& text, mode_t mode) {
  // A missing or unreadable file counts as different and goes on to the write. When the text is
  // equal the file is left alone, its mode included.
  if (auto existing = readTextFile(path); existing && *existing == text) return false;
  if (Status made = XdgPaths::ensureDirectory(Sar_ReductionChemin(path)); !made)
    return made.takeError();
  if (Status written = writeFileAtomically(path, text, mode); !written) return written.takeError();
  return true;
}

// True when `path` was there and is gone now.
bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::string mimeFolder() { return XdgPaths::dataHome() + "/mime"; }
std::string applicationsFolder() { return XdgPaths::dataHome() + "/applications"; }

std::string xmlHeader() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
}

std::string associationPackage() {
  std::string xml = xmlHeader();
  auto type = [&xml](const char* name, const char* comment, const char* commentFr,
                     const char* glob) {
    xml += std::string("  <mime-type type=\"") + name + "\">\n    <comment>" + comment +
           "</comment>\n    <comment xml:lang=\"fr\">" + commentFr + "</comment>\n" +
           "    <icon name=\"" + kIconName + "\"/>\n" +
           "    <sub-class-of type=\"text/plain\"/>\n    <glob pattern=\"" + glob +
           "\"/>\n  </mime-type>\n";
  };
  // The French text is split after \xA2 because the c of "ches" is a hexadecimal digit and would
  // be read as part of the escape.
  type(kTaskListType, "Velmora task list",
       "Liste de t\xC3\xA2"
       "ches Velmora",
       "*.vlm");
  type(kSettingsType, "Velmora settings", "R\xC3\xA9glages Velmora", "*.vlms");
  return xml + "</mime-info>\n";
}

std::string videoTypesPackage() {
  std::string xml = xmlHeader();
  for (const DeclaredType& type : declaredVideoTypes()) {
    xml += std::string("  <mime-type type=\"") + type.mimeType + "\">\n    <comment>" +
           type.comment + "</comment>\n";
    // Each extension keeps its dot, so ".dvr" becomes the pattern *.dvr. The weight of 40 lies
    // below 50, which shared-mime-info assumes for a glob without one.
    for (const char* extension : type.extensions)
      xml += std::string("    <glob pattern=\"*") + extension + "\" weight=\"40\"/>\n";
    xml += "  </mime-type>\n";
  }
  return xml + "</mime-info>\n";
}

std::string applicationEntry(const std::string& program,
                             const std::optional<ContextMenuVerbs>& menu) {
  // The program's own two types are listed with or without a menu, so removing the menu keeps the
  // file association.
  std::vector<std::string> types = {kTaskListType, kSettingsType};
  if (menu) {
    const std::vector<std::string> video = contextMenuMimeTypes();
    types.insert(types.end(), video.begin(), video.end());
  }
  DesktopEntryText entry;
  entry.group("Desktop Entry");
  entry.add("Type", "Application");
  entry.add("Version", "1.0");
  entry.add("Name", "Velmora");
  entry.add("GenericName", "Video converter");
  entry.add("GenericName[fr]", "Convertisseur vid\xC3\xA9o");
  entry.add("Comment", "Convert videos for a portable player, a PDA or a TV");
  entry.add("Comment[fr]",
            "Convertir des vid\xC3\xA9os pour un baladeur, un assistant personnel ou une TV");
  entry.add("Exec", desktopExecLine({program}, "%f"));
  entry.add("Icon", kIconName);
  entry.add("Terminal", "false");
  entry.addList("Categories", {"AudioVideo", "Video", "AudioVideoEditing"});
  entry.addList("MimeType", types);
  // Actions belongs to the "Desktop Entry" group, so it has to be added before the first action
  // group is opened. Each name in it needs a "Desktop Action <name>" group of its own.
  if (!menu) return entry.text();
  entry.addList("Actions", {kEncodeAction, kPlayAction});
  entry.group(std::string("Desktop Action ") + kEncodeAction);
  entry.add("Name", menu->encode);
  entry.add("Exec", desktopExecLine({program}, "%f"));
  entry.group(std::string("Desktop Action ") + kPlayAction);
  entry.add("Name", menu->play);
  entry.add("Exec", desktopExecLine({program, "-play"}, "%f"));
  return entry.text();
}

// The width and height of a PNG picture, from its header.
std::optional<std::pair<int, int>> pngSize(const std::string& bytes) {
  // The eight signature bytes are followed by the first chunk's length and type, four bytes each,
  // which puts the width at offset 16 and the height at 20. Reading both takes 24 bytes.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) return std::nullopt;
  auto be32 = [&bytes](size_t at) {
    int value = 0;
    // Most significant byte first: 00 00 01 00 gives 256. The cast keeps a byte of 0x80 or more
    // from being sign-extended and overwriting the higher bits.
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return std::pair{be32(16), be32(20)};
}

// The list is fully evaluated before the call, so every step passed in has already run, whatever
// the others returned.
Status firstFailure(std::initializer_list<Status> statuses) {
  for (const Status& status : statuses)
    if (!status) return status;
  return Status::success();
}

Status statusOf(const Result<bool>& result) {
  return result ? Status::success() : Status(result.takeError());
}

}  // namespace

// If the link cannot be read, the program path is left empty; a missing embedded icon likewise
// becomes an empty string, which installIcon passes over.
ShellIntegrationConfig ShellIntegrationConfig::forThisProgram() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return {error ? std::string() : program.string(), embeddedData("velmora_png").value_or("")};
}

const std::vector<ContextMenuExtension>& contextMenuExtensions() {
  static const std::vector<ContextMenuExtension> extensions = {
      {".avi", "video/x-msvideo"},  {".dvr", "video/x-ms-dvr"},   {".dvr-ms", "video/x-ms-dvr"},
      {".264", "video/x-h264"},     {".dvrms", "video/x-ms-dvr"}, {".mkv", "video/x-matroska"},
      {".divx", "video/x-msvideo"}, {".vob", "video/mpeg"},       {".ts", "video/mp2t"},
      {".dv", "video/dv"},          {".mp4", "video/mp4"},        {".flv", "video/x-flv"},
      {".mpg", "video/mpeg"},       {".divx", "video/x-msvideo"}, {".mpeg", "video/mpeg"},
      {".ogm", "video/x-ogm+ogg"},  {".qt", "video/quicktime"},   {".mov", "video/quicktime"},
      {".ty", "video/x-tivo"},
  };
  return extensions;
}

// A type keeps the place of its first extension: ".dvr", ".dvr-ms" and ".dvrms" yield one
// video/x-ms-dvr, second after video/x-msvideo. The 19 rows give 12 types.
std::vector<std::string> contextMenuMimeTypes() {
  std::vector<std::string> types;
  for (const ContextMenuExtension& e : contextMenuExtensions())
    if (std::find(types.begin(), types.end(), e.mimeType) == types.end())
      types.push_back(e.mimeType);
  return types;
}

ShellIntegration::ShellIntegration(ShellIntegrationConfig config, DesktopTools& tools)
    : config_(std::move(config)), tools_(tools) {}

std::string ShellIntegration::applicationEntryPath() {
  return applicationsFolder() + "/velmora.desktop";
}
std::string ShellIntegration::mimePackagePath() { return mimeFolder() + "/packages/velmora.xml"; }
std::string ShellIntegration::videoTypesPackagePath() {
  return mimeFolder() + "/packages/velmora-video.xml";
}
// Not static like the other paths, because the folder has to be asked of the desktop tools.
std::string ShellIntegration::desktopShortcutPath() {
  return tools_.desktopFolder() + "/Velmora.desktop";
}

Status ShellIntegration::registerFileTypes() {
  const Result<bool> package = writeIfChanged(mimePackagePath(), associationPackage(), 0644);
  // The first test is for success, the second for a changed file. The rebuild follows the write
  // because the database is made from the packages in that folder.
  if (package && *package) tools_.updateMimeDatabase(mimeFolder());
  const Status icon = installIcon();
  // The menu is read from the old entry before that file is replaced; passing nullopt here would
  // drop the user's menu at every start.
  const Status entry = writeApplicationEntry(contextMenu());
  return firstFailure({statusOf(package), icon, entry});
}

Status ShellIntegration::addContextMenu(const ContextMenuVerbs& verbs) {
  const Result<bool> package = writeIfChanged(videoTypesPackagePath(), videoTypesPackage(), 0644);
  if (package && *package) tools_.updateMimeDatabase(mimeFolder());
  return firstFailure({statusOf(package), writeApplicationEntry(verbs)});
}

Status ShellIntegration::removeContextMenu() {
  // The entry is rewritten even when there was no package to delete, so a half-removed menu is
  // still cleared.
  if (removeFile(videoTypesPackagePath())) tools_.updateMimeDatabase(mimeFolder());
  return writeApplicationEntry(std::nullopt);
}

std::optional<ContextMenuVerbs> ShellIntegration::contextMenu() const {
  const Result<std::string> text = readTextFile(applicationEntryPath());
  if (!text) return std::nullopt;
  auto encode = desktopEntryValue(*text, std::string("Desktop Action ") + kEncodeAction, "Name");
  auto play = desktopEntryValue(*text, std::string("Desktop Action ") + kPlayAction, "Name");
  // Both names are required, so an entry with only one action counts as having no menu.
  if (!encode || !play) return std::nullopt;
  return ContextMenuVerbs{*encode, *play};
}

Status ShellIntegration::writeApplicationEntry(const std::optional<ContextMenuVerbs>& menu) {
  const Result<bool> written =
      writeIfChanged(applicationEntryPath(), applicationEntry(config_.program, menu), 0644);
  if (written && *written) tools_.updateDesktopDatabase(applicationsFolder());
  return statusOf(written);
}

Status ShellIntegration::installIcon() {
  const auto size = pngSize(config_.iconPng);
  // Data that pngSize does not recognise is no failure: no icon is written and registration goes
  // on.
  if (!size) return Status::success();
  // The theme folder is named after the picture's real size, so a 48 by 48 icon lands in
  // hicolor/48x48/apps.
  const std::string path = XdgPaths::dataHome() + "/icons/hicolor/" + std::to_string(size->first) +
                           "x" + std::to_string(size->second) + "/apps/" + kIconName + ".png";
  return statusOf(writeIfChanged(path, config_.iconPng, 0644));
}

Status ShellIntegration::createDesktopShortcut() {
  const std::string folder = tools_.desktopFolder();
  if (Status made = XdgPaths::ensureDirectory(folder); !made) return made;
  // The file name must match desktopShortcutPath, which removeDesktopShortcut uses to find the
  // launcher.
  const std::string launcher = folder + "/Velmora.desktop";
  if (Status written =
          Sar_CreerRacourci(config_.program, {}, launcher, "Velmora", "", kIconName, 0);
      !written)
    return written;
  // The mark is set on the file itself, so the launcher has to exist first.
  tools_.markTrusted(launcher);
  return Status::success();
}

void ShellIntegration::removeDesktopShortcut() { removeFile(desktopShortcutPath()); }

}  // namespace velmora
