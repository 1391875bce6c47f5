#pragma once
// The popup templates the game scene holds, one per popup view class. A request whose view has no
// template here is closed at once with an error; each popup adds its template when it lands.

#include <vector>

#include "popups/popup_template.h"

namespace fernwake::views {
using namespace popups;

const std::vector<PopupTemplate>& GameScenePopupTemplates();

}  // namespace fernwake::views
