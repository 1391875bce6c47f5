#pragma once
// What the event tutorials use of the milestone events: the event's tutorial flag, its gold pass,
// its point currency and art, its milestones' rewards and their refreshes, its info popup, and the
// three popup requests a tutorial looks for. The milestone
// events (milestones/) implement the event; their popups bring the views of the requests.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_request.h"
#include "economy/boosts/boost_ports.h"
#include "foundation/time/event_query.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::milestones {
class MilestonesEventProperties;
}  // namespace fernwake::milestones

namespace fernwake::tutorials {

// The tabs of the milestone event popup.
enum class MilestonesEventTab : int32_t { Rewards = 0, Tasks = 1 };
// The pages of the milestone event info popup.
enum class MilestonesEventInfoPopupContentType : int32_t { EventInfo = 0, CollectEventCurrencyInfo = 1 };
// The rows of the info popup, and what each row's button does.
enum class MilestonesEventInfoItemType : int32_t { ManageYourPark = 0, CollectEventCurrency = 1, EarnRewards = 2, CompleteTasks = 3 };
enum class MilestonesEventInfoActionType : int32_t { ShowCollectEventCurrency = 0, ShowRewards = 1, ShowTasks = 2 };
using MilestonesEventInfoItems = std::vector<std::pair<MilestonesEventInfoItemType, MilestonesEventInfoActionType>>;

// What a tutorial reads of one milestone: whether either of its rewards was collected, and whether
// its free reward was.
struct MilestoneRewardsState {
  bool claimedAnyReward = false;
  bool freePassRewardCollected = false;
  // The milestone is reached and its free-pass reward waits to be collected.
  bool freePassRewardCollectable = false;
};

// How the event's info popup is asked for: in the given sequence (the active one when none),
// optionally opened at a page.
struct MilestonesEventInfoPopupRequestData {
  std::shared_ptr<app::PopupSequence> popupSequence;
  std::optional<MilestonesEventInfoPopupContentType> contentType;
  bool enqueue = true;
  bool firstInQueue = false;
};

class IMilestonesEvent {
 public:
  virtual ~IMilestonesEvent() = default;
  // Saved with the event.
  virtual bool IsTutorialFinished() const = 0;
  virtual void SetTutorialFinished() = 0;
  virtual bool IsGoldPassPurchased() const = 0;
  // Nothing once the pass is bought; otherwise the gold pass popup in the active sequence.
  virtual void OpenGoldPassPopup() = 0;
  // The player's balance of the event's points.
  virtual app::Currency MilestonesEventCurrency() const = 0;
  // The event's downloadable art; may be none.
  virtual const economy::RequestableAsset* EventAsset() const = 0;
  // The milestones' rewards, in the milestones' order.
  virtual std::vector<MilestoneRewardsState> MilestoneRewardsStates() const = 0;
  virtual void RequestInfoPopup(const MilestonesEventInfoPopupRequestData& data) = 0;
  // A milestone re-read its state (a reward was claimed).
  host::Event<> MilestoneRefreshedEvent;
};

namespace MilestonesPopupTypes {
inline constexpr app::PopupType MilestonesEventPopup{"MilestonesEventPopup"};
inline constexpr app::PopupType MilestonesEventInfoPopup{"MilestonesEventInfoPopup"};
inline constexpr app::PopupType GoldPassPopup{"GoldPassPopup"};
}  // namespace MilestonesPopupTypes

// The event popup: waits its turn, dismissable, with the modal background; valid while the event
// is active. The event is held weakly: it may go while the request waits.
class MilestonesEventPopupRequest final : public app::PopupRequest {
 public:
  using ActiveCheck = std::function<bool()>;
  MilestonesEventPopupRequest(const foundation::EventBase* eventBase, host::LifetimePtr<IMilestonesEvent> milestonesEvent,
                              std::optional<MilestonesEventTab> targetTab, ActiveCheck isActive)
      : PopupRequest(MilestonesPopupTypes::MilestonesEventPopup, true, true, true, false, false),
        EventBase(eventBase),
        TargetTab(targetTab),
        _milestonesEvent(std::move(milestonesEvent)),
        _isActive(std::move(isActive)) {}

  bool IsValid() const override { return _milestonesEvent.get() != nullptr && (!_isActive || _isActive()); }
  IMilestonesEvent* MilestonesEvent() const { return _milestonesEvent.get(); }
  void RequestTabSwitch(MilestonesEventTab tab) { TabSwitchRequestedEvent.Raise(tab); }

  const foundation::EventBase* const EventBase;
  const std::optional<MilestonesEventTab> TargetTab;
  host::Event<MilestonesEventTab> TabSwitchRequestedEvent;

 private:
  host::LifetimePtr<IMilestonesEvent> _milestonesEvent;
  ActiveCheck _isActive;
};

class MilestonesEventInfoPopupRequest final : public app::PopupRequest {
 public:
  MilestonesEventInfoPopupRequest(const foundation::EventBase* eventBase,
                                  host::LifetimePtr<IMilestonesEvent> milestonesEvent, MilestonesEventInfoItems infoItems,
                                  std::optional<MilestonesEventInfoPopupContentType> contentType,
                                  bool enqueue = true, bool firstInQueue = false)
      : PopupRequest(MilestonesPopupTypes::MilestonesEventInfoPopup, enqueue, true, true, firstInQueue, false),
        EventBase(eventBase),
        InfoItems(std::move(infoItems)),
        ContentType(contentType),
        _milestonesEvent(std::move(milestonesEvent)) {}

  IMilestonesEvent* MilestonesEvent() const { return _milestonesEvent.get(); }

  const foundation::EventBase* const EventBase;
  const MilestonesEventInfoItems InfoItems;
  const std::optional<MilestonesEventInfoPopupContentType> ContentType;

 private:
  host::LifetimePtr<IMilestonesEvent> _milestonesEvent;
};

// Dismissable, without the modal background; valid when there is no check or it answers false.
class GoldPassPopupRequest final : public app::PopupRequest {
 public:
  GoldPassPopupRequest(const foundation::EventBase* eventBase,
                       std::shared_ptr<const milestones::MilestonesEventProperties> eventProperties,
                       const economy::RequestableAsset* eventAsset, std::function<bool()> hasPurchasedGoldPassCheck,
                       bool enqueue)
      : PopupRequest(MilestonesPopupTypes::GoldPassPopup, enqueue, true, false, false, false),
        EventBase(eventBase),
        EventProperties(std::move(eventProperties)),
        EventAsset(eventAsset),
        HasPurchasedGoldPassCheck(std::move(hasPurchasedGoldPassCheck)) {}

  bool IsValid() const override { return !HasPurchasedGoldPassCheck || !HasPurchasedGoldPassCheck(); }

  const foundation::EventBase* const EventBase;
  const std::shared_ptr<const milestones::MilestonesEventProperties> EventProperties;
  const economy::RequestableAsset* const EventAsset;
  const std::function<bool()> HasPurchasedGoldPassCheck;
};

}  // namespace fernwake::tutorials
