#pragma once

// The per-user locations, after the XDG base-directory rules. Every module
// takes its per-user folders from here, so a test or a parallel run isolates
// itself completely by pointing XDG_CONFIG_HOME, XDG_DATA_HOME,
// XDG_CACHE_HOME and XDG_RUNTIME_DIR (and HOME) elsewhere.
//
// The environment is read at every call (nothing is cached), so a value set
// by a test before the call is honoured.

#include <string>
#include <vector>

#include "core/Result.h"

namespace velmora {

class XdgPaths {
 public:
  // The base folders, without trailing "/". A variable that is unset, empty
  // or not an absolute path is ignored, as the rules require, and the default
  // below $HOME is used ($HOME unset: the password database's home folder).
  static std::string configHome();  // $XDG_CONFIG_HOME or ~/.config
  static std::string dataHome();    // $XDG_DATA_HOME or ~/.local/share
  static std::string cacheHome();   // $XDG_CACHE_HOME or ~/.cache
  // $XDG_RUNTIME_DIR; without it, "<cacheHome>/runtime" (not created here;
  // use ensureDirectory).
  static std::string runtimeDir();
  // The user's home folder: $HOME, else the password database's, else "/tmp".
  static std::string home();
  // The system data folders, in order of preference: the absolute entries of
  // $XDG_DATA_DIRS ("/usr/local/share:/usr/share" when unset or empty).
  static std::vector<std::string> dataDirs();

  // The application's own folder below each base: "<base>/velmora".
  static std::string appConfigDir();
  static std::string appDataDir();
  static std::string appCacheDir();
  static std::string appRuntimeDir();

  // Creates `path` and its missing parents; folders made here get mode 0700
  // (per-user data is nobody else's business). An existing folder is left as
  // it is. Fails when a part exists but is not a folder or cannot be made.
  static Status ensureDirectory(const std::string& path);

 private:
  static std::string fromEnvironment(const char* variable, const std::string& fallback);
};

}  // namespace velmora
