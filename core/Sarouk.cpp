/*
 * Cuts words and path parts out of texts and formats times and script lines, working on bytes. A
 * leading "/" decides how a path is read: such a path is cut at "/" alone, others at either slash,
 * and the name and parent functions must agree on this.
 */
#include "core/Sarouk.h"

#include <cstdio>

namespace velmora {
namespace {

bool isPathSeparator(char c) { return c == '\\' || c == '/'; }

std::string twoDigits(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld", v);
  return buf;
}

// POSIX absolute paths: one level up, "" for an entry of the root.
std::string posixParent(std::string_view path) {
  // The size test keeps the root "/" whole.
  if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const size_t cut = path.find_last_of('/');
  if (cut == std::string_view::npos) return "";
  return std::string(path.substr(0, cut));
}

}  // namespace

std::string Sar_ExtraitMot(std::string_view s, int n, char sep) {
  const int len = static_cast<int>(s.size());
  int i = 1;
  int k = 0;
  std::string result;
  while (i <= len && k != n) {
    while (i < len && s[i - 1] == sep) ++i;
    // `i` counts from 1. On a trailing separator it stands still while `k` climbs to an `n` past
    // the last word, so the result stays empty.
    if (i <= len) ++k;
    while (i <= len && s[i - 1] != sep) {
      if (k == n) result += s[i - 1];
      ++i;
    }
  }
  return result;
}

int Sar_CompteMots(std::string_view s, char sep) {
  if (s.empty()) return 0;
  int count = 1;
  for (char c : s)
    if (c == sep) ++count;
  return count;
}

std::size_t fileNameStart(std::string_view path) {
  const bool posix = !path.empty() && path.front() == '/';
  // With no separator the whole text is the name, from 0.
  const size_t cut = path.find_last_of(posix ? "/" : "/\\");
  return cut == std::string_view::npos ? 0 : cut + 1;
}

std::string Sar_NomFichier(std::string_view path) {
  return std::string(path.substr(fileNameStart(path)));
}

std::string Sar_ReductionChemin(std::string_view path) {
  if (!path.empty() && path.front() == '/') return posixParent(path);
  if (path.size() < 3) return std::string(path);
  std::string p(path);
  if (isPathSeparator(p.back())) p.pop_back();
  // "C:\" has just become "C:", which has no parent and is returned as it is.
  if (p.size() < 3) return p;
  if (p.back() == ':') return p;
  while (!p.empty() && !isPathSeparator(p.back()) && p.back() != ':') p.pop_back();
  // Only a slash is dropped; a drive's colon stays, so "C:clip.avi" gives "C:", while a bare
  // "clip.avi" gives "".
  if (!p.empty() && isPathSeparator(p.back())) p.pop_back();
  return p;
}

std::string Sar_SecondsToString(long long seconds) {
  if (seconds < 0) seconds = 0;
  // Whole minutes: 3725 gives 62, hence 1 hour, 2 minutes and 3725 - 3720 = 5 seconds.
  const long long m = seconds / 60;
  return twoDigits(m / 60) + ":" + twoDigits(m % 60) + ":" + twoDigits(seconds - 60 * m);
}

bool Sar_StringInString(std::string_view a, std::string_view b) {
  return a.find(b) != std::string_view::npos;
}

std::string Sar_TextToOem(std::string_view text) { return std::string(text); }

std::string Sar_TextFromOem(std::string_view text) { return std::string(text); }

std::string Sar_DoublePercent(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    out += c;
    // Existing pairs are doubled too, so apply this once per line: "%%" becomes "%%%%".
    if (c == '%') out += '%';
  }
  return out;
}

}  // namespace velmora
