/*
 * Snaps the advisor and dialog tweeners to their end or start, skips one that is not assigned, and
 * begins hidden.
 */
#include "views/tutorials/tutorial_advisor_view.h"

namespace fernwake::views {

void TutorialAdvisorView::Initialize() { Hide(); }

void TutorialAdvisorView::Show() {
  if (_advisorTweener) _advisorTweener->StopAndReset(true);
  if (_dialogTweener) _dialogTweener->StopAndReset(true);
}

void TutorialAdvisorView::Hide() {
  if (_advisorTweener) _advisorTweener->StopAndReset(false);
  if (_dialogTweener) _dialogTweener->StopAndReset(false);
}

void TutorialAdvisorView::SetDialogYOffset(int32_t offset) {
  host::LayoutGroup* group = _dialogLayoutGroup.get();
  if (group == nullptr) return;
  // The padding is read, changed and written back whole, so the other three sides keep their
  // values.
  host::RectOffset padding = group->padding();
  padding.bottom = offset;
  group->SetPadding(padding);
}

}  // namespace fernwake::views
