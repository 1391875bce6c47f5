#pragma once
// Text anchors as points of a unit box, and the content anchors a list pins its content by.

#include "host/math/text_anchor.h"
#include "host/math/vector.h"

namespace fernwake::ui::recycler::Utilities {

// Upper-left (0, 1) to lower-right (1, 0); any other value the centre.
host::Vector2 TextAnchorToAnchor(host::TextAnchor anchor);
// Horizontal lists are pinned at their left: (0, y of the alignment).
host::Vector2 GetHorizontalContentAnchor(host::TextAnchor alignment);
// Vertical lists are pinned at their top: (x of the alignment, 1).
host::Vector2 GetVerticalContentAnchor(host::TextAnchor alignment);

}  // namespace fernwake::ui::recycler::Utilities
