#pragma once
// The two popups a milestone event asks for at its end and for a skip: the last-chance offer of
// the next milestones after the event expired, and the skip of one milestone for gold. The skip
// answers a tap on a milestone inside the event popup, so it opens at once over it rather than
// waiting in the queue for that popup to close.

#include <memory>
#include <utility>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_request.h"
#include "host/core/lifetime.h"

namespace fernwake::milestones {

class IMilestonesEvent;
class MilestonesEventMilestone;

namespace MilestonesPopupTypes {
inline constexpr app::PopupType MilestonesEventEndPopup{"MilestonesEventEndPopup"};
inline constexpr app::PopupType MilestonesEventSkipMilestonePopup{"MilestonesEventSkipMilestonePopup"};
}  // namespace MilestonesPopupTypes

// The event and its milestones are held by their lifetimes: they may go while the request waits.
class MilestonesEventEndPopupRequest final : public app::PopupRequest {
 public:
  MilestonesEventEndPopupRequest(std::vector<MilestonesEventMilestone*> buyableMilestones,
                                 host::LifetimePtr<IMilestonesEvent> milestonesEvent, app::Currency lastChanceCost,
                                 app::Currency pointsToNextMilestone)
      : PopupRequest(MilestonesPopupTypes::MilestonesEventEndPopup, true, true, true, false, false),
        BuyableMilestones(std::move(buyableMilestones)),
        LastChanceCost(std::move(lastChanceCost)),
        PointsToNextMilestone(std::move(pointsToNextMilestone)),
        _milestonesEvent(std::move(milestonesEvent)) {}

  bool IsValid() const override { return _milestonesEvent.get() != nullptr; }
  IMilestonesEvent* MilestonesEvent() const { return _milestonesEvent.get(); }

  // Only while MilestonesEvent() answers.
  const std::vector<MilestonesEventMilestone*> BuyableMilestones;
  const app::Currency LastChanceCost;
  const app::Currency PointsToNextMilestone;

 private:
  host::LifetimePtr<IMilestonesEvent> _milestonesEvent;
};

class MilestonesEventSkipMilestonePopupRequest final : public app::PopupRequest {
 public:
  MilestonesEventSkipMilestonePopupRequest(host::LifetimePtr<IMilestonesEvent> milestonesEvent,
                                           MilestonesEventMilestone& milestone)
      : PopupRequest(MilestonesPopupTypes::MilestonesEventSkipMilestonePopup, false, true, true, false, false),
        _milestonesEvent(std::move(milestonesEvent)),
        _milestone(&milestone) {}

  bool IsValid() const override { return _milestonesEvent.get() != nullptr; }
  IMilestonesEvent* MilestonesEvent() const { return _milestonesEvent.get(); }
  // Only while MilestonesEvent() answers.
  MilestonesEventMilestone* Milestone() const { return _milestonesEvent.get() ? _milestone : nullptr; }

 private:
  host::LifetimePtr<IMilestonesEvent> _milestonesEvent;
  MilestonesEventMilestone* _milestone;
};

}  // namespace fernwake::milestones
