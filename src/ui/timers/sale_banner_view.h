#pragma once
// A sale banner that alternates, until it is switched off, between its headline and the sale's
// countdown, fading the text out and in around each swap. Switching it off drops the sale: the
// owner initialises it again after switching it on.

#include <optional>

#include "foundation/routines/routine_action.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/routine_action_view.h"
#include "ui/tweening/tweener.h"

namespace fernwake::ui::timers {

struct SaleBannerViewSettings {
  // The headline.
  host::Ref<VRNText> bannerText{};
  // Holds the countdown.
  host::Ref<host::GameObject> timerTextRoot{};
  host::Ref<RoutineActionView> routineActionView{};
  float textAlphaPauseDuration = 0;
  // Fades the banner's text.
  host::Ref<tweening::Tweener> textAlphaTweener{};
};

class SaleBannerView : public host::Behaviour {
 public:
  explicit SaleBannerView(SaleBannerViewSettings settings = {}) : _s(settings) {}

  // Shows the sale's countdown without touching the countdown's object.
  void Initialize(foundation::IRoutineAction* saleAction);
  // Stops swapping and drops the sale.
  void DeInitialize();

  bool IsSwapping() const { return _textSwapRoutine.has_value(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowHeadline(bool headline);
  host::Routine TextSwapRoutine();
  host::Routine SwapTo(bool headline);
  host::Routine WaitWhilePlaying();

  SaleBannerViewSettings _s;
  std::optional<host::Routine> _textSwapRoutine;
};

}  // namespace fernwake::ui::timers
