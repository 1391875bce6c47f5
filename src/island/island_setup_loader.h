#pragma once
// Reads the authored island setups: one protobuf-text file per island ("*.txtpb") in a resource
// folder, in file-name order, with the background JPEG files beside them. Setups are shipped data;
// still, a file that does not parse, names an unknown island or surface letter, has a negative (or
// an unreasonably large) size or repeats an island already read is logged with its file and line
// and left out, and the others load.

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "island/island_setup.h"

namespace fernwake::island {

class IslandSetupLoader {
 public:
  static constexpr std::string_view Extension = ".txtpb";
  // Larger sides are refused: no island comes near, and a grid allocates its cells up front.
  static constexpr int32_t MaxSide = 4096;

  class Ahead;

  // Every setup in the folder (a resource path such as "IslandSetups/"); each one read is logged
  // with its id, size and file.
  static std::vector<IslandSetup> LoadAll(std::string_view folder);
  // The folder's setup files read at once and their texts parsed on a worker thread meanwhile, so
  // that the caller can go on with other work. Nothing is logged until LoadAll takes them, which then
  // answers and logs exactly what LoadAll of the folder does.
  static Ahead ReadAhead(std::string_view folder);
  static std::vector<IslandSetup> LoadAll(Ahead ahead);

  // One setup from the text of `file` (a resource path); its images are read from the file's
  // folder. Nullopt, logged, when it is broken.
  static std::optional<IslandSetup> Parse(std::string_view file, std::string_view text);

  // The surface a letter of the surface map stands for; nullopt for an unknown letter.
  static std::optional<foundation::SurfaceType> SurfaceOfLetter(char letter);
};

class IslandSetupLoader::Ahead {
 public:
  struct Parsed;  // one file's text parsed; the loader's own
  Ahead(Ahead&&) noexcept;
  Ahead& operator=(Ahead&&) noexcept;
  ~Ahead();  // waits for the worker when it was not taken

 private:
  friend class IslandSetupLoader;
  Ahead();
  std::vector<std::string> files_;
  // One per file, in their order; none for a file that cannot be read.
  std::future<std::vector<std::unique_ptr<Parsed>>> parsed_;
};

}  // namespace fernwake::island
