#pragma once
// What the island side reads of the building warehouse (BuildingWarehouseManager, src/buildings/):
// the stored copies of a building. Implemented when the warehouse lands; only tests supply it now.

#include <cstdint>
#include <string_view>

#include "foundation/text/enum_types.h"

namespace fernwake::island {

class IBuildingWarehouseCounts {
 public:
  virtual ~IBuildingWarehouseCounts() = default;
  // Stored copies with the base key, whatever their source.
  virtual int32_t GetBuildingCount(std::string_view baseKey) const = 0;
  // Stored copies with the base key obtained that way.
  virtual int32_t GetObtainedBuildingCount(std::string_view baseKey, foundation::BuildingObtainSource source) const = 0;
};

}  // namespace fernwake::island
