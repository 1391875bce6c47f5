#pragma once
// Where a park building is in its life: a ghost being placed, a timed construction, waiting for the
// finishing tap, working, being demolished, or gone. Stored as its number under "State".

#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/text/enum_types.h"
#include "island/ports/habitats.h"

namespace fernwake::buildings {

// The island declares the states (its notifications read them); the buildings own their meaning.
using BuildingState = island::BuildingState;

// Whether a stored number names a state.
constexpr bool IsBuildingState(int32_t value) { return value >= 0 && value <= 5; }

}  // namespace fernwake::buildings

namespace fernwake::foundation {
template <>
struct EnumInfo<buildings::BuildingState> {
  using E = buildings::BuildingState;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"Preview", E::Preview},         {"Constructing", E::Constructing},
      {"WaitingForConstructionFinish", E::WaitingForConstructionFinish},
      {"Normal", E::Normal},           {"Demolishing", E::Demolishing},
      {"Destroyed", E::Destroyed}};
};
}  // namespace fernwake::foundation
