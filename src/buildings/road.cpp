/*
 * Lists the single road flags and builds the two kinds of road cell on the shared BasicRoad. They
 * differ in the tile module handed to it: a preview's module also holds the record being
 * previewed, which can be swapped while the preview stands. Serializing a preview throws.
 */
#include "buildings/road.h"

#include <stdexcept>

#include "foundation/text/enum_extensions.h"

namespace fernwake::buildings {

const std::vector<foundation::RoadType>& BaseRoadTypes() {
  static const std::vector<foundation::RoadType> types = [] {
    std::vector<foundation::RoadType> all;
    auto defined = [](foundation::RoadType type) {
      for (const auto& entry : foundation::EnumInfo<foundation::RoadType>::Values)
        if (entry.second == type) return true;
      return false;
    };
    // Doubling visits single bits only and stops at the first undefined value, so the flags must
    // have no gaps: with 1, 2, 4 and 16 defined, the list ends at 4.
    for (int32_t value = 1; defined(static_cast<foundation::RoadType>(value)); value *= 2)
      all.push_back(static_cast<foundation::RoadType>(value));
    return all;
  }();
  return types;
}

Road::Road(persistence::StorageDictionary storage, const app::RoadProperties& properties,
           const GridTileDependencies& dependencies, foundation::GridIndex index)
    : BasicRoad(std::move(storage), properties, dependencies, index, std::make_unique<RoadTileModule>(properties)) {}

RoadPreview::RoadPreview(const app::RoadProperties& displayed, const app::RoadProperties* previewed,
                         island::IslandRoad* existing, const GridTileDependencies& dependencies,
                         foundation::GridIndex index)
    : BasicRoad(persistence::StorageDictionary(), displayed, dependencies, index,
                std::make_unique<PreviewRoadTileModule>(displayed)),
      _existingRoad(existing) {
  // A null record means a removal, so the module is given none.
  if (previewed) UpdateRoadPreviewProperties(*previewed);
}

void RoadPreview::UpdateRoadPreviewProperties(const app::RoadProperties& properties) {
  // Set before the event is raised, so listeners read the new type.
  PreviewModule().SetPreviewRoadProperties(&properties);
  RoadTypeChangedEvent.Raise();
}

persistence::StorageDictionary RoadPreview::Serialize() const { throw std::logic_error(SerializeMessage); }

}  // namespace fernwake::buildings
