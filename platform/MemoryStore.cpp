/*
 * Keeps key paths in a set and values in a map, both guarded by one mutex. Paths and value names
 * are normalised before each lookup, so spelling differences in letter case reach the same entry.
 * Both typed writers go through write(), which needs the key to exist before it stores anything.
 */
#include "platform/MemoryStore.h"

#include "core/Text.h"
#include "platform/StoreKeyPath.h"

namespace velmora {
namespace {

std::string normKey(const std::string& key) { return canonicalKeyPath(key); }

}  // namespace

bool MemoryStore::keyExists(const std::string& key) {
  std::lock_guard lock(mutex_);
  return keys_.count(normKey(key)) > 0;
}

bool MemoryStore::createKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  std::string k = normKey(key);
  // Every parent exists too, as in the registry.
  for (const auto& parent : parentKeyPaths(k)) keys_.insert(parent);
  keys_.insert(k);
  return true;
}

// Keys and values live in separate containers, so both are swept. Deleting "software\freeware"
// also removes "software\freeware\velmora" and its values. A missing key returns false with
// nothing changed.
bool MemoryStore::deleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  std::string k = normKey(key);
  if (!keys_.count(k)) return false;
  for (auto it = keys_.begin(); it != keys_.end();)
    it = isKeyOrBelow(*it, k) ? keys_.erase(it) : std::next(it);
  for (auto it = values_.begin(); it != values_.end();)
    it = isKeyOrBelow(it->first.first, k) ? values_.erase(it) : std::next(it);
  keys_.insert("");  // deleting the root empties it; the root itself stays
  return true;
}

std::optional<std::string> MemoryStore::readString(const std::string& key,
                                                   const std::string& name) {
  std::lock_guard lock(mutex_);
  auto it = values_.find({normKey(key), toLowerAscii(name)});
  if (it == values_.end()) return std::nullopt;
  // get_if gives a null pointer when the variant holds an integer, so a value of the wrong type
  // reads as absent.
  if (auto* s = std::get_if<std::string>(&it->second.second)) return *s;
  return std::nullopt;
}

std::optional<int32_t> MemoryStore::readInt(const std::string& key, const std::string& name) {
  std::lock_guard lock(mutex_);
  auto it = values_.find({normKey(key), toLowerAscii(name)});
  if (it == values_.end()) return std::nullopt;
  if (auto* i = std::get_if<int32_t>(&it->second.second)) return *i;
  return std::nullopt;
}

bool MemoryStore::write(const std::string& key, const std::string& name, Value value, bool create) {
  // Must run before the lock below: createKey takes the same non-recursive mutex and would
  // deadlock. Another thread may delete the key in between, so its existence is tested again under
  // the lock.
  if (create) createKey(key);
  std::lock_guard lock(mutex_);
  std::string k = normKey(key);
  if (!keys_.count(k)) return false;
  auto& slot = values_[{k, toLowerAscii(name)}];
  // Rewriting keeps the first spelling: after "Etat", a write to "ETAT" changes the value but
  // valueNames still lists "Etat". The value's type may change with the write.
  if (slot.first.empty()) slot.first = name;
  slot.second = std::move(value);
  return true;
}

bool MemoryStore::writeString(const std::string& key, const std::string& name,
                              const std::string& value, bool create) {
  return write(key, name, value, create);
}

bool MemoryStore::writeInt(const std::string& key, const std::string& name, int32_t value,
                           bool create) {
  return write(key, name, value, create);
}

bool MemoryStore::deleteValue(const std::string& key, const std::string& name) {
  std::lock_guard lock(mutex_);
  return values_.erase({normKey(key), toLowerAscii(name)}) > 0;
}

// Names come in the order of their lower-cased form, which is the map's order, and exclude those
// of subkeys.
std::vector<std::string> MemoryStore::valueNames(const std::string& key) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  std::string k = normKey(key);
  for (const auto& [id, entry] : values_)
    if (id.first == k) names.push_back(entry.first);
  return names;
}

}  // namespace velmora
