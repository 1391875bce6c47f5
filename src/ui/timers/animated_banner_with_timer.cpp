/*
 * Passes a banner's text, end time and entrance to three parts of the view, any of which may be
 * unset and is then skipped. The VIP form builds on the base calls: its badge is shown once the
 * base banner is up and hidden while the object has not yet been switched off.
 */
#include "ui/timers/animated_banner_with_timer.h"

#include <utility>

namespace fernwake::ui::timers {

void AnimatedBannerWithTimer::Show(foundation::LocalizedString text, foundation::DateTime endDateTime,
                                   bool skipAnimation) {
  // Comes first, since a timer view under this object starts ticking only while live.
  gameObject().SetActive(true);
  if (_s.text) _s.text->SetLocalizedString(std::move(text));
  if (_s.dateTimeTimerView) _s.dateTimeTimerView->StartTimer(endDateTime, true, nullptr);
  if (!_s.tweener) return;
  if (skipAnimation) {
    _s.tweener->StopAndReset(true);
  } else {
    _s.tweener->StopAndReset(false);
    _s.tweener->Play();
  }
}

void AnimatedBannerWithTimer::Hide() {
  if (_s.dateTimeTimerView) _s.dateTimeTimerView->StopTimer();
  gameObject().SetActive(false);
}

void AnimatedBannerWithTimerAndVIPIcon::Initialize(VIPGameManager& vipGameManager) {
  if (_vipAnimation) _vipAnimation->Initialize(vipGameManager);
}

void AnimatedBannerWithTimerAndVIPIcon::Show(foundation::LocalizedString text, foundation::DateTime endDateTime,
                                             bool skipAnimation) {
  AnimatedBannerWithTimer::Show(std::move(text), endDateTime, skipAnimation);
  if (_vipAnimation) _vipAnimation->Show();
}

void AnimatedBannerWithTimerAndVIPIcon::Hide() {
  if (_vipAnimation && _vipAnimation->IsShowing()) _vipAnimation->Hide();
  AnimatedBannerWithTimer::Hide();
}

}  // namespace fernwake::ui::timers
