#pragma once
// The two forms of the milestone events' boost popup: a running event boost (its time left), and a
// boost an event offers now (a video starts it). The milestone events bring the popup; until then
// the view side has no template for it and closes the request at once, like any request without a
// view. Both wait for their turn, are dismissable, show the modal background and hide every HUD
// region.
//
// The boost and the event belong to later subsystems and may go while the request waits: the
// request holds them weakly and answers none once they are gone.

#include <memory>
#include <utility>

#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"
#include "foundation/text/enum_types.h"
#include "host/core/lifetime.h"

namespace fernwake::economy {
class IEventBoost;
}  // namespace fernwake::economy
namespace fernwake::milestones {
class IMilestonesEvent;
}  // namespace fernwake::milestones

namespace fernwake::app {

class EventBoostActivePopupRequest final : public PopupRequest {
 public:
  explicit EventBoostActivePopupRequest(std::weak_ptr<economy::IEventBoost> eventBoost)
      : PopupRequest(PopupTypes::EventBoostPopup, true, true, true, false, false, HUDRegionFlags::All),
        _eventBoost(std::move(eventBoost)) {}

  // None once the boost has gone.
  std::shared_ptr<economy::IEventBoost> EventBoost() const { return _eventBoost.lock(); }

 private:
  std::weak_ptr<economy::IEventBoost> _eventBoost;
};

class EventBoostAvailablePopupRequest final : public PopupRequest {
 public:
  EventBoostAvailablePopupRequest(foundation::BoostType boostType, host::LifetimePtr<milestones::IMilestonesEvent> milestonesEvent)
      : PopupRequest(PopupTypes::EventBoostPopup, true, true, true, false, false, HUDRegionFlags::All),
        _boostType(boostType),
        _milestonesEvent(std::move(milestonesEvent)) {}

  foundation::BoostType BoostType() const { return _boostType; }
  // None once the event has gone.
  milestones::IMilestonesEvent* MilestonesEvent() const { return _milestonesEvent.get(); }

 private:
  foundation::BoostType _boostType;
  host::LifetimePtr<milestones::IMilestonesEvent> _milestonesEvent;
};

}  // namespace fernwake::app
