// The folders form layers in the order of the README's layout table: a file
// includes project headers only from its own folder and the folders listed
// above its own. The table is read from the README itself, so the rule and
// its documentation cannot drift apart.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
const fs::path kSource = VELMORA_SOURCE_DIR;

// The folders of the "## Layout" table, top (lowest layer) first.
std::vector<std::string> layoutFolders() {
  std::ifstream readme(kSource / "README.md");
  std::vector<std::string> folders;
  bool inLayout = false;
  const std::regex row(R"(^\| `([a-z]+)/` \|)");
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("## ", 0) == 0) inLayout = line == "## Layout";
    std::smatch match;
    if (inLayout && std::regex_search(line, match, row)) folders.push_back(match[1]);
  }
  return folders;
}

// The top folder of each project header `file` includes ("jobs/X.h" -> jobs).
std::vector<std::string> includedFolders(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> folders;
  const std::regex include(R"(^\s*#\s*include\s+"([a-z]+)/)");
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (std::regex_search(line, match, include)) folders.push_back(match[1]);
  }
  return folders;
}

bool isSource(const fs::path& path) {
  const std::string ending = path.extension().string();
  return ending == ".cpp" || ending == ".h";
}

TEST(LayoutTest, NoFolderIncludesOneBelowItInTheReadmesTable) {
  const std::vector<std::string> folders = layoutFolders();
  ASSERT_GE(folders.size(), 10u) << "the README's layout table was not found";
  std::map<std::string, size_t> layer;
  for (size_t i = 0; i < folders.size(); ++i) layer[folders[i]] = i;

  std::ostringstream wrong;
  for (const std::string& folder : folders) {
    if (!fs::is_directory(kSource / folder)) {
      wrong << folder << "/ is in the table but not in the tree\n";
      continue;
    }
    for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
      if (!entry.is_regular_file() || !isSource(entry.path())) continue;
      for (const std::string& used : includedFolders(entry.path())) {
        const auto at = layer.find(used);
        if (at != layer.end() && at->second > layer[folder])
          wrong << fs::relative(entry.path(), kSource).string() << " includes " << used << "/\n";
      }
    }
  }
  // Every folder of the tree that holds code has its place in the table.
  for (const auto& entry : fs::directory_iterator(kSource)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name.starts_with(".") || name.starts_with("build") ||
        layer.count(name))
      continue;
    for (const auto& inner : fs::recursive_directory_iterator(entry.path()))
      if (inner.is_regular_file() && isSource(inner.path())) {
        wrong << name << "/ holds code but is not in the table\n";
        break;
      }
  }
  EXPECT_EQ(wrong.str(), "");
}

}  // namespace
}  // namespace velmora
