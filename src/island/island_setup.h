#pragma once
// One island as authored content: its id, its size and the surface of every cell, its expansion
// blocks, background images, camera bounds, the special and starting buildings and its weather and
// particle templates. Read-only once built; `IslandSetupLoader` builds them from the files under
// "IslandSetups/".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/enum_types.h"
#include "host/math/bounds.h"
#include "host/math/vector.h"

namespace fernwake::island {

// One expansion block: it covers the 8 × 8 cells from 8 × Index.
struct IslandSetupExpansion {
  host::Vector2Int Index;
  bool InitiallyUnlocked = false;
  bool AutomaticallyUnlocked = false;
  // How many scenery tiles the block carries while locked.
  int32_t SceneryItemCount = 8;
  bool HasExpansionChest = true;
};

// A fixed special tile (the park entrance, its extension and its plaza) at its cell.
struct IslandSetupSpecialBuilding {
  host::Vector2Int Index;
  foundation::SpecialBuildingType Type = foundation::SpecialBuildingType::ZooEntrance;
  bool Flipped = false;
  std::string BaseKey;
};

// A tile a new game starts with.
class IslandSetupStartingBuilding {
 public:
  IslandSetupStartingBuilding(std::string baseKey, host::Vector2Int index, bool flipped)
      : _name(std::move(baseKey)), _index(index), _isFlipped(flipped) {}

  // The grid tile's base key.
  const std::string& Name() const { return _name; }
  host::Vector2Int Index() const { return _index; }
  bool IsFlipped() const { return _isFlipped; }

 private:
  std::string _name;
  host::Vector2Int _index;
  bool _isFlipped;
};

class IslandSetup {
 public:
  // What an author sets; the defaults are those of a newly made setup (a 1 × 1 island whose only
  // cell has no surface).
  struct Fields {
    foundation::IslandId IslandId = foundation::IslandId::Island01;
    int32_t BaseHappiness = 0;
    // x is the u extent, y the v extent; neither may be negative.
    host::Vector2Int Size{1, 1};
    // Cell (u, v) is entry u + v × Size.x.
    std::vector<foundation::SurfaceType> Tiles{foundation::SurfaceType::None};
    host::Vector2 Offset;
    std::vector<IslandSetupExpansion> Expansions;
    // Background images per row.
    int32_t XBackgroundImages = 1;
    // The JPEG bytes of each background image, row by row.
    std::vector<std::vector<uint8_t>> BackgroundImageBytes;
    host::Bounds IslandBounds;
    std::vector<IslandSetupSpecialBuilding> SpecialBuildings;
    std::vector<IslandSetupStartingBuilding> StartingBuildings;
    // Template names, instantiated under the island view when present.
    std::optional<std::string> WeatherManagerViewTemplate;
    std::optional<std::string> ParticlesTemplate;
    // Where the setup was read from, for log lines; empty for one built in code.
    std::string SourceFile;
  };

  IslandSetup() : IslandSetup(Fields{}) {}
  // A negative size is std::invalid_argument. A tiles array shorter than x × y is logged and its
  // missing cells read None; fewer than 1 background image per row is logged and taken as 1.
  explicit IslandSetup(Fields fields);

  foundation::IslandId IslandId() const { return _f.IslandId; }
  int32_t BaseHappiness() const { return _f.BaseHappiness; }
  host::Vector2Int Size() const { return _f.Size; }
  // The surface of cell (u, v); None for a cell outside the size.
  foundation::SurfaceType operator()(int32_t u, int32_t v) const;
  foundation::SurfaceType operator[](host::Vector2Int cell) const { return (*this)(cell.x, cell.y); }
  host::Vector2 Offset() const { return _f.Offset; }
  const std::vector<IslandSetupExpansion>& Expansions() const { return _f.Expansions; }
  int32_t XBackgroundImages() const { return _f.XBackgroundImages; }
  const std::vector<std::vector<uint8_t>>& BackgroundImageBytes() const { return _f.BackgroundImageBytes; }
  host::Bounds IslandBounds() const { return _f.IslandBounds; }
  const std::vector<IslandSetupSpecialBuilding>& SpecialBuildings() const { return _f.SpecialBuildings; }
  const std::vector<IslandSetupStartingBuilding>& StartingBuildings() const { return _f.StartingBuildings; }
  const std::optional<std::string>& WeatherManagerViewTemplate() const { return _f.WeatherManagerViewTemplate; }
  const std::optional<std::string>& ParticlesTemplate() const { return _f.ParticlesTemplate; }
  const std::string& SourceFile() const { return _f.SourceFile; }

 private:
  Fields _f;
};

}  // namespace fernwake::island
