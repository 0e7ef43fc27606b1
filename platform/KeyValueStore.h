#pragma once

// The per-user typed key/value store shared by the interface, the step
// runner and the encoder wrapper: the settings and the values by which the
// run's processes talk to each other.
//
// Keys are paths below the current user's root, separated by "\"
// ("Software\Freeware\Velmora"; "" is the root itself, where the encoder
// publishes its values). Value names are compared without regard to letter
// case. Values are texts or 32-bit integers.
//
// Every operation is a silent no-op on failure: reads give nullopt, writes and
// deletes give false. Writing into a key that does not exist creates it when
// `create` is true and fails otherwise (the registry's open with or without
// creation).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual bool keyExists(const std::string& key) = 0;
  virtual bool createKey(const std::string& key) = 0;
  // Deletes the key, its values and every key below it.
  virtual bool deleteKey(const std::string& key) = 0;

  // A read of the wrong type gives nullopt.
  virtual std::optional<std::string> readString(const std::string& key,
                                                const std::string& name) = 0;
  virtual std::optional<int32_t> readInt(const std::string& key, const std::string& name) = 0;

  virtual bool writeString(const std::string& key, const std::string& name,
                           const std::string& value, bool create = true) = 0;
  virtual bool writeInt(const std::string& key, const std::string& name, int32_t value,
                        bool create = true) = 0;
  virtual bool deleteValue(const std::string& key, const std::string& name) = 0;

  virtual std::vector<std::string> valueNames(const std::string& key) = 0;
};

// The settings key of the application.
inline const std::string kVelmoraKey = "Software\\Freeware\\Velmora";

}  // namespace velmora
