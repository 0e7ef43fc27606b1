#pragma once

// The naming rules of source and destination selection, as pure text
// functions: proposed output names, the per-source destination list, the
// names a DVD title set's files go by, and the chapter file that follows an
// output. Paths use "/" (a "\" is accepted as a folder separator too).
// Letter case is ignored where the names come from case-blind systems
// (".VOB", "_Archos.avi"); whether a file exists is for the caller to ask.

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The path without the extension of its file name (the text from the last
// "." of the name on). A name without a dot, or whose only dot leads it
// (".hidden"), has no extension.
std::string removeExtension(std::string_view path);

// `path` without its extension + "_" + the device's short name + ".avi":
// "/films/Movie.mpg" with "Smartphone" gives "/films/Movie_Smartphone.avi".
std::string proposedOutputName(std::string_view path, std::string_view shortDevice);

// One destination per source: the folder of `destination`, then each
// source's own proposed name ("<folder>/<name>_<short>.avi").
std::vector<std::string> destinationsFor(std::string_view destination,
                                         const std::vector<std::string>& sources,
                                         std::string_view shortDevice);

// The items joined by " ; ", as the source and destination boxes show them.
std::string joinForDisplay(const std::vector<std::string>& items);

// `path` with the end `ending` of its file name (any case) replaced by
// `replacement`; unchanged when the file name does not end so. Only the file
// name's own end changes: "/out/x.avi.d/clip.avi" with ".avi" -> "_.avi"
// gives "/out/x.avi.d/clip_.avi", never a renamed folder.
std::string replaceNameEnding(std::string_view path, std::string_view ending,
                              std::string_view replacement);

// `path` with every `from` (any case) of its file name removed; folders stay.
std::string removeFromFileName(std::string_view path, std::string_view from);

// For a chosen ".vob" file (any case): the name of part 1 of its title set,
// every "_2.vob" ... "_9.vob" of the file name becoming "_1.vob". "" for a
// file that is not a VOB.
std::string firstVobPartCandidate(std::string_view path);

// A title set is recognised on a source whose lower-case path holds "_1.vob"
// and "vts_" (its IFO file must exist too: titleSetIfoCandidate()).
bool looksLikeFirstVobPart(std::string_view path);
// The source with every "1.vob" replaced by "0.ifo" (any case).
std::string titleSetIfoCandidate(std::string_view source);
// The source with every "_1.vob" replaced by "_0.ifo" (any case): the IFO
// file the listing program reads.
std::string titleSetIfoPath(std::string_view source);
// The common prefix of the parts: the source without "_1.vob" (any case).
std::string vobPrefix(std::string_view source);
// Part `number` of the title set with prefix `fich_vob`: fich_vob_N.vob.
std::string vobPartName(std::string_view fich_vob, int number);
// "<folder>/vts_NN" for title-set number 0..99 (two digits at least).
std::string titleSetPrefix(std::string_view folder, int number);

// An output file name made from a title set's name (the information file's
// "Name: " line, outside input): folder separators, NUL and control
// characters become "_", and a name that is empty or only dots becomes
// "DVD", so the name can never leave the title set's folder.
std::string safeTitleFileName(std::string_view title);

// The chapter file that goes with an output: its file name with its ".avi"
// or ".ogm" extension (any case) replaced by ".chap".
std::string chapterFileName(std::string_view destination);

}  // namespace velmora
