#pragma once
// A banner with a text, a countdown on the trusted clock and an entrance animation; the VIP form
// also shows the VIP badge.

#include "foundation/text/localized_string.h"
#include "foundation/values/date_time.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "ui/ports/shop.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/timer_view.h"
#include "ui/tweening/tweener.h"
#include "ui/widgets/vip_animation.h"

namespace fernwake::ui::timers {

struct AnimatedBannerWithTimerSettings {
  host::Ref<VRNText> text{};
  host::Ref<DateTimeTimerView> dateTimeTimerView{};
  host::Ref<tweening::Tweener> tweener{};
};

class AnimatedBannerWithTimer : public host::Behaviour {
 public:
  explicit AnimatedBannerWithTimer(AnimatedBannerWithTimerSettings settings = {}) : _s(settings) {}

  // Activates the banner, sets the text and starts the countdown (no finished action); skipping the
  // animation rests the tweener at its end, otherwise it plays from its start.
  virtual void Show(foundation::LocalizedString text, foundation::DateTime endDateTime, bool skipAnimation);
  // Stops the countdown and deactivates the banner.
  virtual void Hide();

 private:
  AnimatedBannerWithTimerSettings _s;
};

class AnimatedBannerWithTimerAndVIPIcon : public AnimatedBannerWithTimer {
 public:
  AnimatedBannerWithTimerAndVIPIcon(AnimatedBannerWithTimerSettings settings, host::Ref<widgets::VIPAnimation> vipAnimation)
      : AnimatedBannerWithTimer(settings), _vipAnimation(vipAnimation) {}

  void Initialize(VIPGameManager& vipGameManager);
  void Show(foundation::LocalizedString text, foundation::DateTime endDateTime, bool skipAnimation) override;
  void Hide() override;

 private:
  host::Ref<widgets::VIPAnimation> _vipAnimation;
};

}  // namespace fernwake::ui::timers
