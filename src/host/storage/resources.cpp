/*
 * Reads resource files below a root folder, with in-memory overrides consulted first. The root and
 * the overrides are shared state behind one mutex; loading and listing take what they need under
 * the lock and then touch the disk without it. `LoadBytes` goes through `LoadText`, so both obey
 * the same overrides and path checks.
 */
#include "host/storage/resources.h"

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "host/core/log.h"

namespace host {
namespace {

// Guards `RootValue` and `Overrides`. It is not recursive, so a function holding it must not call
// another public method of `Resources`.
std::mutex mutex;

std::string DefaultRoot() {
  // The repository's data folder: named by the environment when set, else the one the build names.
  if (const char* source = std::getenv("FERNWAKE_SOURCE_DIR"); source != nullptr && *source != '\0') {
    return std::string(source) + "/data";
  }
#ifdef FERNWAKE_DATA_DIR
  // The build names its checkout's data folder; __FILE__ can be relative under a compiler cache.
  return FERNWAKE_DATA_DIR;
#else
  return "data";
#endif
}

// `DefaultRoot` runs once, at the first use; later changes to the environment variable have no
// effect.
std::string& RootValue() {
  static std::string root = DefaultRoot();
  return root;
}

// Maps a resource path to its replacement text; an entry holding nullopt marks the path as hidden,
// which differs from having no entry. Paths match by exact spelling.
std::map<std::string, std::optional<std::string>, std::less<>>& Overrides() {
  static std::map<std::string, std::optional<std::string>, std::less<>> overrides;
  return overrides;
}

// Compares whole path parts, so "a/../b" is refused while a name like "a..b" passes. An empty path
// is refused too.
bool StaysInsideRoot(std::string_view path) {
  std::filesystem::path p{std::string(path)};
  if (path.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

}  // namespace

void Resources::SetRoot(std::string root) {
  std::lock_guard<std::mutex> lock(mutex);
  RootValue() = std::move(root);
}

std::string Resources::Root() {
  std::lock_guard<std::mutex> lock(mutex);
  return RootValue();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  std::string root;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = Overrides().find(path);
    // A hidden path returns its nullopt here and never reaches the file.
    if (found != Overrides().end()) return found->second;
    root = RootValue();
  }
  if (!StaysInsideRoot(path)) {
    EngineLog::Error("[Resources] Refused a resource path outside the resources: " + std::string(path));
    return std::nullopt;
  }
  std::filesystem::path file = std::filesystem::path(root) / std::string(path);
  std::error_code error;
  // A missing file or a folder gives nullopt; the error-code overload keeps a failing query from
  // throwing.
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // Tests for a read error only, so an empty file gives an empty text rather than nullopt.
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) {
  std::optional<std::string> bytes = LoadText(path);
  if (!bytes) return std::nullopt;
  return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

std::vector<std::string> Resources::List(std::string_view folder) {
  std::string prefix(folder);
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  std::set<std::string> names;
  std::set<std::string> hidden;
  std::string root;
  {
    std::lock_guard<std::mutex> lock(mutex);
    root = RootValue();
    for (const auto& [path, text] : Overrides()) {
      // Keeps paths that continue the prefix with a slash and at least one more character. For the
      // prefix "Maps", "Maps/a" passes with the name "a", while "Mapsets/a" fails because index 4
      // is not a slash. The size test comes first to keep that index in range.
      if (path.size() <= prefix.size() + 1 || path.compare(0, prefix.size(), prefix) != 0 || path[prefix.size()] != '/')
        continue;
      const std::string name = path.substr(prefix.size() + 1);
      if (name.find('/') != std::string::npos) continue;
      (text ? names : hidden).insert(name);
    }
  }
  // An empty prefix means the root itself, which `StaysInsideRoot` would refuse, so it skips the
  // check.
  if (!prefix.empty() && !StaysInsideRoot(prefix)) {
    EngineLog::Error("[Resources] Refused a resource folder outside the resources: " + std::string(folder));
    return {};
  }
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::path(root) / prefix;
  // A missing folder sets `error` and the loop never starts, leaving just the overrides' names.
  // `typeError` is separate so that one entry whose type cannot be read is skipped without ending
  // the listing.
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (!hidden.count(name)) names.insert(name);
  }
  return {names.begin(), names.end()};
}

void Resources::SetOverrideForTesting(std::string path, std::optional<std::string> text) {
  std::lock_guard<std::mutex> lock(mutex);
  Overrides()[std::move(path)] = std::move(text);
}

void Resources::ClearOverridesForTesting() {
  std::lock_guard<std::mutex> lock(mutex);
  Overrides().clear();
}

}  // namespace host
