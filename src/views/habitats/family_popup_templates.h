#pragma once
// The templates of the habitat family, object and naming popups, for the game scene to list.

#include <vector>

#include "popups/popup_template.h"

namespace fernwake::views {

const std::vector<popups::PopupTemplate>& FamilyPopupTemplates();

}  // namespace fernwake::views
