#pragma once

// An in-memory KeyValueStore with the same rules as the real one (letter case
// of names ignored, keys below a deleted key deleted with it, writes into a
// missing key refused unless `create`). For tests and for runs that must not
// touch the user's store.

#include <map>
#include <mutex>
#include <set>
#include <variant>

#include "platform/KeyValueStore.h"

namespace velmora {

class MemoryStore final : public KeyValueStore {
 public:
  bool keyExists(const std::string& key) override;
  bool createKey(const std::string& key) override;
  bool deleteKey(const std::string& key) override;
  std::optional<std::string> readString(const std::string& key, const std::string& name) override;
  std::optional<int32_t> readInt(const std::string& key, const std::string& name) override;
  bool writeString(const std::string& key, const std::string& name, const std::string& value,
                   bool create = true) override;
  bool writeInt(const std::string& key, const std::string& name, int32_t value,
                bool create = true) override;
  bool deleteValue(const std::string& key, const std::string& name) override;
  std::vector<std::string> valueNames(const std::string& key) override;

 private:
  using Value = std::variant<std::string, int32_t>;
  bool write(const std::string& key, const std::string& name, Value value, bool create);

  std::mutex mutex_;
  std::set<std::string> keys_{""};  // lower-cased key paths; the root always exists
  // (lower-cased key, lower-cased name) -> (name as first written, value)
  std::map<std::pair<std::string, std::string>, std::pair<std::string, Value>> values_;
};

}  // namespace velmora
