#pragma once
// The app's resources: text assets read by their resource path ("Localization/Cultures") below a
// resource root folder, <repo>/data unless the program or a test sets another. Tests may also put
// in-memory texts in place of files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Resources {
 public:
  // The folder resource paths are read from.
  static void SetRoot(std::string root);
  static std::string Root();

  // The text of a resource, or nullopt when there is none. A path that leaves the root (absolute,
  // or with a ".." part) is refused.
  static std::optional<std::string> LoadText(std::string_view path);
  // The bytes of a binary resource (an image), or nullopt when there is none; the same paths as
  // LoadText.
  static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
  // The names of the files directly in a resource folder ("IslandSetups"), sorted by name, with the
  // in-memory resources of that folder; empty for a missing folder or one outside the root.
  static std::vector<std::string> List(std::string_view folder);

  // In-memory resources for tests; they win over files. nullopt hides a file of that path.
  static void SetOverrideForTesting(std::string path, std::optional<std::string> text);
  static void ClearOverridesForTesting();
};

}  // namespace host
