#pragma once
// The templates of the popups that act on the island, one per popup view class, for the game scene
// to list beside the other libraries' own (GameScenePopupTemplates).

#include <vector>

#include "popups/popup_template.h"

namespace fernwake::views {

const std::vector<popups::PopupTemplate>& IslandPopupTemplates();

}  // namespace fernwake::views
