#pragma once
// The scrolling list the settings family's list popups are built with (languages, notification
// channels): a scroll view that scrolls up and down only, whose content lays its rows out from the
// top, 10 apart and centred, each row keeping its own size.

#include "host/core/game_object.h"
#include "host/math/vector.h"
#include "host/ui/scroll_view.h"

namespace fernwake::views {

struct PopupScrollList {
  host::ScrollView& scroll;
  host::GameObject& content;
};

// "ScrollRect" of `size` at `position` in `parent`, with its "Content" of the same size.
PopupScrollList BuildPopupScrollList(host::GameObject& parent, host::Vector2 size, host::Vector2 position);

}  // namespace fernwake::views
