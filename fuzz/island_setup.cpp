// Feeds arbitrary text to the island setup reader as a setup file beside the shipped ones, then
// builds the island's grid from what it read and reads every cell. A broken setup may only be
// logged and left out.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "host/core/log.h"
#include "island/island_setup_loader.h"
#include "island/isometric_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    host::EngineLog::SetEcho(false);
    return true;
  }();
  (void)quiet;
  using fernwake::island::IslandSetup;
  using fernwake::island::IslandSetupLoader;
  const std::optional<IslandSetup> setup = IslandSetupLoader::Parse(
      "IslandSetups/Fuzz.txtpb", std::string_view(reinterpret_cast<const char*>(data), size));
  if (!setup) return 0;
  const auto cells = setup->Size();
  if (cells.x < 0 || cells.y < 0 || cells.x > IslandSetupLoader::MaxSide || cells.y > IslandSetupLoader::MaxSide) {
    fprintf(stderr, "a setup of size (%d, %d) was accepted\n", cells.x, cells.y);
    abort();
  }
  if (setup->XBackgroundImages() < 1) abort();
  // Keep runs short: the grid allocates every cell.
  if (int64_t{cells.x} * cells.y > 256 * 256) return 0;
  fernwake::island::IsometricGrid grid(*setup, false);
  float total = 0;
  for (const auto& [surface, share] : grid.SurfaceTypePercentages()) {
    if (share < 0 || share > 1.0001f) abort();
    total += share;
  }
  (void)total;
  for (int32_t v = -1; v <= cells.y; ++v) {
    for (int32_t u = -1; u <= cells.x; ++u) {
      if (grid.GetSurfaceType(u, v) != (grid.IsWithinBounds(u, v) ? (*setup)(u, v) : fernwake::foundation::SurfaceType::None))
        abort();
    }
  }
  return 0;
}
