/*
 * Forms new paths by string work alone. The renaming rules cut a path where its file name begins,
 * change the tail and put the untouched folder part back, so a pattern in a folder's name does no
 * harm. Output names are built up in layers: the list of destinations uses the proposed name,
 * which uses the name without its extension. The rules for DVD parts lean on letter case being
 * ignored and on the underscore before the part number.
 */
#include "core/SourceNames.h"

#include "core/Sarouk.h"
#include "core/Text.h"

namespace velmora {
namespace {

std::size_t nameStart(std::string_view path) { return fileNameStart(path); }

// Applies `change` to the file name only: folders are never renamed by
// these rules, even when their names happen to hold the pattern.
template <typename Change>
std::string onFileName(std::string_view path, Change change) {
  const std::size_t start = nameStart(path);
  return std::string(path.substr(0, start)) + change(path.substr(start));
}

std::string folderOf(std::string_view path) { return Sar_ReductionChemin(path); }

}  // namespace

std::string removeExtension(std::string_view path) {
  const std::size_t start = nameStart(path);
  // The dot is searched in the whole path, so one in a folder's name can be found: in "/a.b/clip"
  // the dot is at 2 and the name starts at 5, which leaves the path as it is. Equality covers a
  // leading dot, as in "/a/.hidden".
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos || dot <= start) return std::string(path);
  return std::string(path.substr(0, dot));
}

std::string proposedOutputName(std::string_view path, std::string_view shortDevice) {
  return removeExtension(path) + "_" + std::string(shortDevice) + ".avi";
}

std::vector<std::string> destinationsFor(std::string_view destination,
                                         const std::vector<std::string>& sources,
                                         std::string_view shortDevice) {
  const std::string folder = folderOf(destination);
  std::vector<std::string> list;
  // The list keeps the order of the sources, so entry i belongs to source i.
  for (const std::string& source : sources)
    list.push_back(folder + "/" + proposedOutputName(Sar_NomFichier(source), shortDevice));
  return list;
}

std::string joinForDisplay(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " ; ") + item;
  return text;
}

std::string replaceNameEnding(std::string_view path, std::string_view ending,
                              std::string_view replacement) {
  return onFileName(path, [&](std::string_view name) {
    // The length is compared first because the subtraction is unsigned: a name shorter than the
    // ending would wrap to a huge position.
    if (name.size() < ending.size() ||
        !equalsIgnoreCase(name.substr(name.size() - ending.size()), ending))
      return std::string(name);
    return std::string(name.substr(0, name.size() - ending.size())) + std::string(replacement);
  });
}

std::string removeFromFileName(std::string_view path, std::string_view from) {
  return onFileName(path,
                    [&](std::string_view name) { return replaceAllIgnoreCase(name, from, ""); });
}

std::string firstVobPartCandidate(std::string_view path) {
  if (!endsWith(toLowerAscii(path), ".vob")) return "";
  return onFileName(path, [](std::string_view name) {
    std::string first(name);
    // "vts_01_3.vob" changes in the round for '3'. The underscore must stand right before the
    // digit, so "_12.vob" and the "_0.vob" file stay as they are.
    for (char part = '2'; part <= '9'; ++part)
      first = replaceAllIgnoreCase(first, std::string("_") + part + ".vob", "_1.vob");
    return first;
  });
}

bool looksLikeFirstVobPart(std::string_view path) {
  const std::string lower = toLowerAscii(path);
  return lower.find("_1.vob") != std::string::npos && lower.find("vts_") != std::string::npos;
}

std::string titleSetIfoCandidate(std::string_view source) {
  // Without the underscore in the pattern, "movie1.vob" becomes "movie0.ifo" too; titleSetIfoPath
  // leaves such a name unchanged.
  return onFileName(
      source, [](std::string_view name) { return replaceAllIgnoreCase(name, "1.vob", "0.ifo"); });
}

std::string titleSetIfoPath(std::string_view source) {
  return onFileName(
      source, [](std::string_view name) { return replaceAllIgnoreCase(name, "_1.vob", "_0.ifo"); });
}

std::string vobPrefix(std::string_view source) {
  // "/dvd/vts_01_1.vob" gives "/dvd/vts_01", to which vobPartName adds "_2.vob" and so on.
  return onFileName(source,
                    [](std::string_view name) { return replaceAllIgnoreCase(name, "_1.vob", ""); });
}

std::string vobPartName(std::string_view fich_vob, int number) {
  return std::string(fich_vob) + "_" + std::to_string(number) + ".vob";
}

std::string titleSetPrefix(std::string_view folder, int number) {
  return std::string(folder) + "/vts_" + (number < 10 ? "0" : "") + std::to_string(number);
}

std::string safeTitleFileName(std::string_view title) {
  std::string name;
  // Without the cast, bytes above 0x7F, as in UTF-8 letters, would be negative where char is
  // signed and be replaced as control characters.
  for (char c : trim(title))
    name += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
  // The search finds nothing in an empty name as well, so one test covers both cases.
  if (name.find_first_not_of('.') == std::string::npos) return "DVD";
  return name;
}

std::string chapterFileName(std::string_view destination) {
  // At most one of the two replacements takes effect, since ".chap" does not end in ".ogm". Any
  // other ending comes back unchanged.
  return replaceNameEnding(replaceNameEnding(destination, ".avi", ".chap"), ".ogm", ".chap");
}

}  // namespace velmora
