#pragma once
// The icons of the balloons over walkers: WalkerBalloonView shows a cash, XP or basic-token
// balloon by its currency's large sprite, EventWalkerBalloonView an event balloon by its event's
// balloon image. A tap collects the balloon once: the first tap makes the icon's button stop
// taking touches. What a balloon pays shows as plings over the island's overlays, and its
// currency flies from the icon.

#include <memory>

#include "foundation/time/timing.h"
#include "host/core/event_subscription.h"
#include "host/ui/image.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/plings/pling_manager.h"
#include "ui/widgets/event_image.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/overlays/overlay_manager.h"
#include "walkers/balloons/walker_balloon.h"
#include "walkers/balloons/walker_balloon_kinds.h"

namespace fernwake::views {

// Set with the template.
struct WalkerBalloonViewParts {
  host::Ref<host::Image> image;
  // The picture that takes the taps.
  host::Ref<host::Image> button;
  host::Ref<ui::CurrencyAnimationSource> currencyAnimationSource;
  host::Ref<ui::PlingManager> plingManager;
};

class WalkerBalloonView : public GridTileIcon, public host::IPointerClickHandler {
 public:
  WalkerBalloonView(OverlayParts overlay = {}, GridTileIconParts icon = {}, WalkerBalloonViewParts parts = {})
      : GridTileIcon(overlay, icon), parts(parts) {}

  // The balloon is kept while the icon lives; the timing and the overlay manager outlive it.
  void Initialize(std::shared_ptr<walkers::WalkerBalloon> balloon, const foundation::Timing& timing,
                  OverlayManager& overlayManager);
  void OnIconClicked();
  void OnPointerClick(host::PointerData&) override { OnIconClicked(); }
  bool IsInteractable() const { return _interactable; }

  WalkerBalloonViewParts parts;

 protected:
  void OnDestroy() override { Forget(); }

 private:
  void OnCurrenciesCollected(const app::Currency& currency, const foundation::decimal& multiplier,
                             walkers::BalloonClip sound);
  void Forget();

  std::shared_ptr<walkers::WalkerBalloon> _balloon;
  host::Ref<host::GameObject> _plingParent;
  bool _interactable = true;
  host::EventSubscription<const app::Currency&, const foundation::decimal&, walkers::BalloonClip> _collected;
};

struct EventWalkerBalloonViewParts {
  host::Ref<ui::widgets::EventImage> eventImage;
  host::Ref<host::Image> button;
  host::Ref<ui::CurrencyAnimationSource> currencyAnimationSource;
  host::Ref<ui::PlingManager> plingManager;
};

class EventWalkerBalloonView : public ButtonGridTileIcon {
 public:
  EventWalkerBalloonView(OverlayParts overlay = {}, GridTileIconParts icon = {}, EventWalkerBalloonViewParts parts = {})
      : ButtonGridTileIcon(overlay, icon), parts(parts) {}

  void Initialize(std::shared_ptr<walkers::EventWalkerBalloon> balloon, const foundation::Timing& timing,
                  OverlayManager& overlayManager);
  // Runs the click action once: the first tap makes the button stop taking touches.
  void OnClicked() override;
  bool IsInteractable() const { return _interactable; }

  EventWalkerBalloonViewParts parts;

 protected:
  void OnDestroy() override { Forget(); }

 private:
  void OnCurrenciesCollected(const app::Currency& currency, const foundation::decimal& multiplier,
                             walkers::BalloonClip sound);
  void Forget();

  std::shared_ptr<walkers::EventWalkerBalloon> _balloon;
  host::Ref<host::GameObject> _plingParent;
  bool _interactable = true;
  host::EventSubscription<const app::Currency&, const foundation::decimal&, walkers::BalloonClip> _collected;
};

}  // namespace fernwake::views
