#pragma once

// Spelling rules for key paths of the per-user store, shared by every
// KeyValueStore so that they agree on which texts name the same key.

#include <string>
#include <vector>

namespace velmora {

// The canonical form of a key path: ASCII lower case, without trailing "\"
// ("Software\Freeware\Velmora\" and "software\freeware\velmora" are one key).
// The root is "".
std::string canonicalKeyPath(const std::string& key);

// True when canonical `candidate` is canonical `key` or lies below it. Every
// key lies below the root "".
bool isKeyOrBelow(const std::string& candidate, const std::string& key);

// The canonical parents of canonical `key`, outermost first, without the root
// and without `key` itself: "a\b\c" -> {"a", "a\b"}.
std::vector<std::string> parentKeyPaths(const std::string& key);

}  // namespace velmora
