#pragma once

// A store for tests that records the writes it receives and can refuse to
// create keys and write values, as a full disk or a locked database does.
// What it holds is in `inner`, to set up and read behind its back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/MemoryStore.h"

namespace velmora::test {

class RecordingStore final : public KeyValueStore {
 public:
  bool keyExists(const std::string& key) override { return inner.keyExists(key); }
  bool createKey(const std::string& key) override { return !refuseKeys && inner.createKey(key); }
  bool deleteKey(const std::string& key) override { return inner.deleteKey(key); }
  std::optional<std::string> readString(const std::string& key, const std::string& name) override {
    return inner.readString(key, name);
  }
  std::optional<int32_t> readInt(const std::string& key, const std::string& name) override {
    return inner.readInt(key, name);
  }
  bool writeString(const std::string& key, const std::string& name, const std::string& value,
                   bool create) override {
    writes.push_back(name + "=\"" + value + "\"");
    return !refuseKeys && inner.writeString(key, name, value, create);
  }
  bool writeInt(const std::string& key, const std::string& name, int32_t value,
                bool create) override {
    writes.push_back(name + "=" + std::to_string(value));
    return !refuseKeys && inner.writeInt(key, name, value, create);
  }
  bool deleteValue(const std::string& key, const std::string& name) override {
    return inner.deleteValue(key, name);
  }
  std::vector<std::string> valueNames(const std::string& key) override {
    return inner.valueNames(key);
  }

  MemoryStore inner;
  bool refuseKeys = false;
  std::vector<std::string> writes;
};

}  // namespace velmora::test
