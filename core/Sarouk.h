#pragma once

// Text and path utilities used across the system: word extraction and
// counting (on which the task line and most parsing of tool output rest), the
// parent of a path, a time formatter, a substring test, and the code-page
// helpers of the script writer. All pure; the system-facing functions of the
// same family (free space, starting and ending processes, shortcuts) live in
// platform/SystemUtils.h.

#include <string>
#include <string_view>

namespace velmora {

// The N-th word (from 1) of `s`, words being maximal runs of characters other
// than `sep`. Runs of separators count as one and leading ones are skipped:
// ("a,,b", 2, ',') is "b". N <= 0, N past the last word, or any position after
// a trailing separator gives "".
std::string Sar_ExtraitMot(std::string_view s, int n, char sep);

// 0 for "", otherwise 1 + the number of `sep` characters (doubled separators
// are NOT merged: "a,,b" counts 3). Agrees with Sar_ExtraitMot only for texts
// without doubled, leading or trailing separators; the last word of an
// absolute path is Sar_ExtraitMot(p, Sar_CompteMots(p, sep), sep).
int Sar_CompteMots(std::string_view s, char sep);

// Where the file name of `path` starts: after its last "\" or "/", but in a
// POSIX absolute path (one that starts with "/") after its last "/" only: a
// "\" is an ordinary character of a name there ("/v/a\b.avi" is the file
// "a\b.avi" of "/v"), never a folder.
std::size_t fileNameStart(std::string_view path);

// File name of a path: the text from fileNameStart(). Use this rather
// than the last-word idiom above, which misses by one on POSIX paths (their
// leading "/" is counted as a separator but skipped as a word).
std::string Sar_NomFichier(std::string_view path);

// Parent directory without its trailing separator. Accepts "\" and "/"
// (only "/" in a POSIX absolute path, as above):
//   "C:\Films\clip.avi" -> "C:\Films", "C:\clip.avi" -> "C:", "C:\Films\" -> "C:",
//   "/films/clip.avi" -> "/films", "/clip.avi" -> "" (so parent + "/" + name is
//   still the path), "/films/" -> "".
std::string Sar_ReductionChemin(std::string_view path);

// "hh:mm:ss", each part at least two digits: 3725 -> "01:02:05",
// 360000 -> "100:00:00". Negative input counts as 0.
std::string Sar_SecondsToString(long long seconds);

// True when `b` occurs in `a`, letter case significant.
bool Sar_StringInString(std::string_view a, std::string_view b);

// Text to and from the OEM code page. Both code pages are UTF-8 on this
// platform, so these are the identity; unlike the fixed 4,095-character buffer
// they replace, they never cut a long text (a cut script line would run a
// different command).
std::string Sar_TextToOem(std::string_view text);
std::string Sar_TextFromOem(std::string_view text);

// Every "%" doubled, as the batch script writer stores it.
std::string Sar_DoublePercent(std::string_view line);

}  // namespace velmora
