#pragma once
// Feeds the safe-area insets into a recycler list's padding: the list keeps its full size and
// pads its content clear of notches and rounded corners. Its owner calls Initialize.

#include "host/core/object.h"
#include "ui/recycler/recycler_scroll_rect.h"
#include "ui/safearea/safe_area_handler.h"

namespace fernwake::ui::recycler {

template <class TElement, class TElementView>
class SafeAreaRecyclerScrollRect : public safearea::SafeAreaHandler {
 public:
  explicit SafeAreaRecyclerScrollRect(RecyclerScrollRect<TElement, TElementView>* recyclerScrollRect,
                                      safearea::SafeAreaSettings settings = {})
      : SafeAreaHandler(settings), _recyclerScrollRect(recyclerScrollRect) {}

 protected:
  void ApplySafeArea(float left, float right, float top, float bottom) override {
    if (_recyclerScrollRect == nullptr) return;
    // Whole pixels, cut toward zero.
    _recyclerScrollRect->UpdateDynamicPadding(
        {static_cast<int>(left), static_cast<int>(right), static_cast<int>(top), static_cast<int>(bottom)});
  }

 private:
  host::Ref<RecyclerScrollRect<TElement, TElementView>> _recyclerScrollRect;
};

}  // namespace fernwake::ui::recycler
