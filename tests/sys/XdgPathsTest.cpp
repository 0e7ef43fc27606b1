/*
 * Checks how the base folders follow from environment variables, and that folders are created
 * private. The path functions are called again after each change of a variable and must answer by
 * its current value. Each change is made through a scoped object that puts the old value back, so
 * the tests do not affect one another.
 */
#include "platform/XdgPaths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// Sets (or unsets, with nullopt) one variable for the life of the object.
class ScopedEnv {
 public:
  // Copies the old value before changing it, since setenv may invalidate the pointer from getenv.
  // The name is kept as a bare pointer, so it must outlive the object; the callers pass literals.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (saved_)
      ::setenv(name_, saved_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty when the variable was not set at all, which is not the same as set to an empty text; the
  // destructor restores each case as it was.
  std::optional<std::string> saved_;
};

TEST(XdgPaths, EachBaseComesFromItsVariableOrTheDefaultBelowHome) {
  ScopedEnv home("HOME", "/home/ana/");
  // The runtime fallback sits in the cache folder; keep that at its default.
  ScopedEnv cacheDefault("XDG_CACHE_HOME", std::nullopt);
  struct Case {
    const char* variable;
    std::string (*base)();
    std::string fallback;
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME", &XdgPaths::configHome, "/home/ana/.config"},
      {"XDG_DATA_HOME", &XdgPaths::dataHome, "/home/ana/.local/share"},
      {"XDG_CACHE_HOME", &XdgPaths::cacheHome, "/home/ana/.cache"},
      {"XDG_RUNTIME_DIR", &XdgPaths::runtimeDir, "/home/ana/.cache/runtime"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable);
    {
      ScopedEnv set(c.variable, "/srv/x/");
      EXPECT_EQ(c.base(), "/srv/x");
    }
    {
      ScopedEnv unset(c.variable, std::nullopt);
      EXPECT_EQ(c.base(), c.fallback);
    }
    {
      // Relative and empty values are invalid and ignored.
      ScopedEnv relative(c.variable, "relative/dir");
      EXPECT_EQ(c.base(), c.fallback);
      // Nested on the same variable: this object saves "relative/dir" and is destroyed first, so
      // the outer one can still restore the original value.
      ScopedEnv empty(c.variable, "");
      EXPECT_EQ(c.base(), c.fallback);
    }
  }
}

TEST(XdgPaths, SystemDataFoldersAndHome) {
  {
    // Of the four parts, the relative and the empty one are dropped, the order is kept and the
    // last slash is trimmed.
    ScopedEnv dirs("XDG_DATA_DIRS", "/opt/share:relative/share::/usr/share/");
    EXPECT_EQ(XdgPaths::dataDirs(), (std::vector<std::string>{"/opt/share", "/usr/share"}));
  }
  for (const std::optional<std::string>& unset : {std::optional<std::string>(), {""}}) {
    ScopedEnv dirs("XDG_DATA_DIRS", unset);
    EXPECT_EQ(XdgPaths::dataDirs(), (std::vector<std::string>{"/usr/local/share", "/usr/share"}));
  }
  ScopedEnv home("HOME", "/home/ana/");
  EXPECT_EQ(XdgPaths::home(), "/home/ana");
}

TEST(XdgPaths, ApplicationFoldersSitBelowTheBases) {
  ScopedEnv config("XDG_CONFIG_HOME", "/c");
  ScopedEnv data("XDG_DATA_HOME", "/d");
  ScopedEnv cache("XDG_CACHE_HOME", "/k");
  ScopedEnv runtime("XDG_RUNTIME_DIR", "/r");
  EXPECT_EQ(XdgPaths::appConfigDir(), "/c/velmora");
  EXPECT_EQ(XdgPaths::appDataDir(), "/d/velmora");
  EXPECT_EQ(XdgPaths::appCacheDir(), "/k/velmora");
  EXPECT_EQ(XdgPaths::appRuntimeDir(), "/r/velmora");
}

TEST(XdgPaths, EnsureDirectoryMakesPrivateFoldersAndRefusesFiles) {
  const std::string root = test::makeTempDir("xdg");
  const std::string deep = root + "/a/b/velmora";
  ASSERT_TRUE(XdgPaths::ensureDirectory(deep).ok());
  struct stat st {};
  ASSERT_EQ(::stat(deep.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The folders made on the way down must be private too, not just the last one.
  ASSERT_EQ(::stat((root + "/a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(XdgPaths::ensureDirectory(deep).ok());  // already there

  test::writeFile(root + "/file", "x");
  // A regular file stands where a folder is needed, so creation has to fail, and the message must
  // contain its path.
  const Status status = XdgPaths::ensureDirectory(root + "/file/sub");
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.error().find(root + "/file"), std::string::npos) << status.error();
}

}  // namespace
}  // namespace velmora
