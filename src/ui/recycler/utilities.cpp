/*
 * Maps alignments to unit-box points, from which the two content anchors keep one coordinate and
 * fix the other at the list's starting edge.
 */
#include "ui/recycler/utilities.h"

namespace fernwake::ui::recycler::Utilities {

host::Vector2 TextAnchorToAnchor(host::TextAnchor anchor) {
  switch (anchor) {
    case host::TextAnchor::UpperLeft: return {0, 1};
    case host::TextAnchor::UpperCenter: return {0.5f, 1};
    case host::TextAnchor::UpperRight: return {1, 1};
    case host::TextAnchor::MiddleLeft: return {0, 0.5f};
    case host::TextAnchor::MiddleCenter: return {0.5f, 0.5f};
    case host::TextAnchor::MiddleRight: return {1, 0.5f};
    case host::TextAnchor::LowerLeft: return {0, 0};
    case host::TextAnchor::LowerCenter: return {0.5f, 0};
    case host::TextAnchor::LowerRight: return {1, 0};
  }
  return {0.5f, 0.5f};
}

// The alignment acts only across the scroll axis: LowerRight gives (0, 0), its x of 1 being
// dropped.
host::Vector2 GetHorizontalContentAnchor(host::TextAnchor alignment) { return {0, TextAnchorToAnchor(alignment).y}; }

// LowerRight gives (1, 1) here, so taller content extends downwards from the pinned top.
host::Vector2 GetVerticalContentAnchor(host::TextAnchor alignment) { return {TextAnchorToAnchor(alignment).x, 1}; }

}  // namespace fernwake::ui::recycler::Utilities
