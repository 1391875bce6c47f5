/*
 * Runs the text swap as nested routines: the endless outer one yields SwapTo for each change,
 * which in turn yields a wait for the tweener. The loop lives from OnEnable to DeInitialize, while
 * the countdown itself is left to the routine action view.
 */
#include "ui/timers/sale_banner_view.h"

namespace fernwake::ui::timers {

void SaleBannerView::Initialize(foundation::IRoutineAction* saleAction) {
  if (_s.routineActionView) _s.routineActionView->Show(saleAction, false);
}

void SaleBannerView::DeInitialize() {
  // Disabling and then destroying the view comes through here twice; the second pass finds no
  // routine left to stop.
  if (_textSwapRoutine) StopRoutine(*_textSwapRoutine);
  _textSwapRoutine.reset();
  if (_s.routineActionView) _s.routineActionView->Deinit();
}

void SaleBannerView::OnEnable() {
  if (_textSwapRoutine) return;
  _textSwapRoutine = TextSwapRoutine();
  host::Routine routine = *_textSwapRoutine;
  StartRoutine(routine);
}

void SaleBannerView::OnDisable() { DeInitialize(); }

void SaleBannerView::OnDestroy() { DeInitialize(); }

void SaleBannerView::ShowHeadline(bool headline) {
  if (_s.bannerText) _s.bannerText->gameObject().SetActive(headline);
  if (_s.timerTextRoot) _s.timerTextRoot->SetActive(!headline);
}

host::Routine SaleBannerView::TextSwapRoutine() {
  if (_s.textAlphaTweener) _s.textAlphaTweener->StopAndReset(false);
  ShowHeadline(true);
  for (;;) {
    co_yield SwapTo(false);
    co_yield SwapTo(true);
  }
}

host::Routine SaleBannerView::SwapTo(bool headline) {
  co_yield host::Seconds{_s.textAlphaPauseDuration};
  if (_s.textAlphaTweener) {
    _s.textAlphaTweener->Play();
    co_yield WaitWhilePlaying();
  }
  // Swapped between the forward and the reverse play, while the text is faded out. Without a
  // tweener the pause alone separates swaps.
  ShowHeadline(headline);
  if (_s.textAlphaTweener) {
    _s.textAlphaTweener->PlayReverse();
    co_yield WaitWhilePlaying();
  }
}

host::Routine SaleBannerView::WaitWhilePlaying() {
  while (_s.textAlphaTweener && _s.textAlphaTweener->IsPlaying()) co_yield host::NextFrame{};
}

}  // namespace fernwake::ui::timers
