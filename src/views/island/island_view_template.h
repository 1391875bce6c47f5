#pragma once
// The island view template of the game scene: what an island's scene view is made of, built in
// code. Under the IslandView root: the island camera with its 2D raycaster and camera view, the
// island input on a ground collider under the whole island, the world-space overlay canvas with its
// raycaster and sorter, the background images, the grid overlay, the grid view, the grid colouring,
// the road editing view and the expansion view.

#include "host/scenes/template.h"
#include "views/island/island_view.h"

namespace fernwake::views {

// The one template, made on first use.
const host::Template<IslandView>& IslandViewTemplate();

}  // namespace fernwake::views
