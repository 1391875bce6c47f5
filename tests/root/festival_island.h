// The shipped island laid out with a patch of plaza beside the entrance, where festival grounds
// can stand (the shipped island has plaza only under the entrance plaza), for the events that
// wait for the festival terrain; and the way back to the shipped island for the tests after.
#pragma once

#include <sstream>
#include <string>

#include "host/storage/resources.h"
#include "root/scene_fixture.h"

namespace fernwake::root::testing {

inline std::string IslandSetupPath() { return std::string(Model::IslandSetupsFolder) + "Island01.txtpb"; }

inline void UseIslandWithFestivalPlaza() {
  std::istringstream in(SceneTest::SourceFileText("data/IslandSetups/Island01.txtpb"));
  std::string out, line;
  int row = -1;
  while (std::getline(in, line)) {
    if (line.rfind("surface_row: \"", 0) == 0) {
      ++row;
      if (row >= 112 && row <= 115) line.replace(14 + 72, 4, "PPPP");
    }
    out += line + "\n";
  }
  host::Resources::SetOverrideForTesting(IslandSetupPath(), out);
}

inline void UseShippedIsland() {
  host::Resources::SetOverrideForTesting(IslandSetupPath(), SceneTest::SourceFileText("data/IslandSetups/Island01.txtpb"));
}

}  // namespace fernwake::root::testing
