#pragma once
// The road types a road cell meets on its four sides (None where no road is), which its drawing and
// its walker paths follow. The island works it out from the neighbouring cells; the buildings and
// walkers subsystems add the path queries when they land.

#include "foundation/text/enum_types.h"

namespace fernwake::island {

class RoadTile {
 public:
  using RoadType = foundation::RoadType;

  constexpr RoadTile() = default;
  // In the order NE, SW, SE, NW.
  constexpr RoadTile(RoadType ne, RoadType sw, RoadType se, RoadType nw) : _ne(ne), _sw(sw), _se(se), _nw(nw) {}

  static constexpr RoadTile Empty() { return {}; }

  constexpr RoadType NE() const { return _ne; }
  constexpr RoadType SW() const { return _sw; }
  constexpr RoadType SE() const { return _se; }
  constexpr RoadType NW() const { return _nw; }

  constexpr bool operator==(const RoadTile&) const = default;

 private:
  RoadType _ne = RoadType::None;
  RoadType _sw = RoadType::None;
  RoadType _se = RoadType::None;
  RoadType _nw = RoadType::None;
};

}  // namespace fernwake::island
