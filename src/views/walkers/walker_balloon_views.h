#pragma once
// The icons of the balloons over walkers: WalkerBalloonView shows a cash, XP or basic-token
// balloon by its currency's large sprite, EventWalkerBalloonView an event balloon by its event's
// balloon image. A tap collects the balloon once: the first tap makes the icon's button stop
// taking touches. What a balloon pays shows as plings over the island's overlays, and its
// currency flies from the icon. VisitorQuestWalkerBalloonView is a visitor's question balloon: a
// tap starts the quest, and the quest's result shows as a sprite (with the reward's plings after
// the camera went to the visitor, on success); it stays visible while the quest's popup is open.

#include <memory>
#include <optional>

#include "foundation/time/timing.h"
#include "host/routines/routine.h"
#include "island/base_island.h"
#include "host/core/event_subscription.h"
#include "host/ui/image.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/plings/pling_manager.h"
#include "ui/widgets/event_image.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/overlays/overlay_manager.h"
#include "walkers/balloons/walker_balloon.h"
#include "walkers/balloons/walker_balloon_kinds.h"
#include "walkers/agents/road_agent.h"
#include "walkers/quests/visitor_quest_walker_balloon.h"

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

struct VisitorQuestWalkerBalloonViewParts {
  host::Ref<host::Image> icon;
  // The picture that takes the taps.
  host::Ref<host::Image> button;
  std::shared_ptr<host::Sprite> successSprite;
  std::shared_ptr<host::Sprite> failedSprite;
  host::Ref<ui::PlingManager> plingManager;
  host::Ref<host::GameObject> plingParent;
};

class VisitorQuestWalkerBalloonView final : public ButtonGridTileIcon, public walkers::IVisitorQuestBalloonView {
 public:
  static constexpr float CameraScrollSeconds = 0.6f;

  VisitorQuestWalkerBalloonView(OverlayParts overlay = {}, GridTileIconParts icon = {},
                                VisitorQuestWalkerBalloonViewParts parts = {})
      : ButtonGridTileIcon(overlay, icon), parts(parts) {}

  // The balloon is kept while the icon lives and told of this view; the timing outlives the icon,
  // the island and the walker are let go of when the icon is hidden or removed (the walker's view
  // removes it before the walker goes).
  void Initialize(std::shared_ptr<walkers::VisitorQuestWalkerBalloon> balloon, GridTileIconAction onClicked,
                  const foundation::Timing& timing, island::BaseIsland& island, walkers::RoadAgent& roadAgent);
  // Once: the first tap makes the button stop taking touches, then starts the quest.
  void OnClicked() override;
  // The first result only, until the icon is hidden.
  void OnQuestCompleted(bool success, const app::Currency& reward) override;
  void Hide() override;
  void Remove() override;
  bool IsInteractable() const { return _interactable; }
  bool IsShowingResult() const { return _resultStarted; }
  bool IsResultRoutineRunning() const { return _questCompletedRoutine.has_value() && IsRunningRoutine(*_questCompletedRoutine); }

  VisitorQuestWalkerBalloonViewParts parts;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  host::Routine QuestCompleted(bool success, app::Currency reward);
  void SetInteractable(bool interactable);
  void StopResultRoutine();
  void Forget();

  std::shared_ptr<walkers::VisitorQuestWalkerBalloon> _walkerBalloon;
  island::BaseIsland* _island = nullptr;
  std::weak_ptr<const void> _islandLifetime;
  walkers::RoadAgent* _roadAgent = nullptr;
  std::optional<host::Routine> _questCompletedRoutine;
  bool _resultStarted = false;
  bool _interactable = true;
};

}  // namespace fernwake::views
