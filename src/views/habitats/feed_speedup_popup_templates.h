#pragma once
// The templates of the needs bars (feed and water mode), the two speed-up popups and the
// experience information, for the game scene to list beside the other features' popups.

#include <vector>

#include "popups/popup_template.h"

namespace fernwake::views {

const std::vector<popups::PopupTemplate>& FeedSpeedupPopupTemplates();

}  // namespace fernwake::views
