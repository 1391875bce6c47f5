#pragma once
// The templates of the popups this library ships, one per popup view class, for the game scene to
// list beside the popups library's own (GameScenePopupTemplates).

#include <vector>

#include "popups/popup_template.h"

namespace fernwake::views {
using namespace economy;

const std::vector<popups::PopupTemplate>& EconomyPopupTemplates();

}  // namespace fernwake::views
