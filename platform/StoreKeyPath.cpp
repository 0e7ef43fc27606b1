/*
 * Works on key paths purely as text, with the backslash as separator. Both functions after
 * canonicalKeyPath compare or cut the bytes as they are, so callers must canonicalise first.
 */
#include "platform/StoreKeyPath.h"

#include "core/Text.h"

namespace velmora {

std::string canonicalKeyPath(const std::string& key) {
  std::string k = toLowerAscii(key);
  while (!k.empty() && k.back() == '\\') k.pop_back();
  return k;
}

bool isKeyOrBelow(const std::string& candidate, const std::string& key) {
  if (key.empty() || candidate == key) return true;
  // The separator check keeps "a\bc" from counting as below "a\b".
  return candidate.size() > key.size() && startsWith(candidate, key) &&
         candidate[key.size()] == '\\';
}

std::vector<std::string> parentKeyPaths(const std::string& key) {
  std::vector<std::string> parents;
  for (size_t pos = key.find('\\'); pos != std::string::npos; pos = key.find('\\', pos + 1))
    parents.push_back(key.substr(0, pos));
  return parents;
}

}  // namespace velmora
