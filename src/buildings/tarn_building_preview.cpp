/*
 * Keeps the ghost's area and mirrored flag and announces each real change, so listeners can follow
 * the drag.
 */
#include "buildings/tarn_building_preview.h"

#include <stdexcept>

#include "buildings/tarn_building.h"

namespace fernwake::buildings {

bool TARNBuildingPreview::CanPlace() const {
  return _island.IsOpenArea(_area, _buildingProperties.SurfaceType(), _originalBuilding);
}

void TARNBuildingPreview::MoveTo(foundation::GridIndex index) {
  if (index == _area.Index) return;
  // Kept before the write, because listeners get the old area as the argument and read the new one
  // from Area().
  const foundation::GridArea oldArea = _area;
  _area.Index = index;
  _movedEvent.Raise(*this, oldArea);
}

void TARNBuildingPreview::SetIsFlipped(bool isFlipped) {
  if (isFlipped == _isFlipped) return;
  _isFlipped = isFlipped;
  _flippedEvent.Raise(*this);
}

persistence::StorageDictionary TARNBuildingPreview::Serialize() const { throw std::logic_error(SerializeMessage); }

}  // namespace fernwake::buildings
