#pragma once
// The app's resources: text assets read by their resource path ("Localization/Cultures") below a
// resource root folder, <repo>/data unless the program or a test sets another. Tests may also put
// in-memory texts in place of files.

#include <optional>
#include <string>
#include <string_view>

namespace host {

class Resources {
 public:
  // The folder resource paths are read from.
  static void SetRoot(std::string root);
  static std::string Root();

  // The text of a resource, or nullopt when there is none. A path that leaves the root (absolute,
  // or with a ".." part) is refused.
  static std::optional<std::string> LoadText(std::string_view path);

  // In-memory resources for tests; they win over files. nullopt hides a file of that path.
  static void SetOverrideForTesting(std::string path, std::optional<std::string> text);
  static void ClearOverridesForTesting();
};

}  // namespace host
