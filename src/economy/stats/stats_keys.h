#pragma once
// How the statistics name enumeration values in their keys: the member name, except that
// BuildingType 16 (Commercial) is written by its other name, "AllFacilities".

#include <string>

#include "foundation/text/enum_extensions.h"

namespace fernwake::economy {

inline std::string BuildingTypeName(foundation::BuildingType type) {
  if (type == foundation::BuildingType::AllFacilities) return "AllFacilities";
  return foundation::EnumExtensions::EnumName(type);
}

}  // namespace fernwake::economy
