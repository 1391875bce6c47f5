#pragma once
// The game's own question before the platform's one-time notification prompt: at a moment when a
// notification clearly helps (a trigger fires; the game has one, opening a free card pack), a
// message popup asks, and only a yes starts the platform's prompt. After each question the
// requester waits a day, or a week once every trigger has fired; then the triggers are reset.
//
// A trigger that fires while the requester waits, or after the permission was decided, stays fired
// until the next reset. The red button leaves the permission undecided.

#include <functional>
#include <optional>
#include <vector>

#include "foundation/text/localized_string.h"
#include "foundation/values/date_time.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {
class PopupManager;
}
namespace fernwake::cards {
class CardPackManager;
}
namespace fernwake::economy {
class DailyBonusManager;
}

namespace fernwake::device::notifications {

class LocalNotificationManager;

enum class NotificationPermissionRequestSource : int32_t { DailyReward = 0, CurrencyConversion = 1, FreeCardPack = 2 };

class BaseNotificationPermissionRequestTrigger {
 public:
  static constexpr const char* TriggerHasBeenFiredKey = "TriggerHasBeenFired";
  static constexpr const char* TriggerHasBeenFiredSinceResetKey = "TriggerHasBeenFiredSinceReset";
  using FiredCallback = std::function<void(BaseNotificationPermissionRequestTrigger&)>;

  virtual ~BaseNotificationPermissionRequestTrigger() = default;
  BaseNotificationPermissionRequestTrigger(const BaseNotificationPermissionRequestTrigger&) = delete;
  BaseNotificationPermissionRequestTrigger& operator=(const BaseNotificationPermissionRequestTrigger&) = delete;

  bool TriggerHasBeenFired() const { return _triggerHasBeenFired; }
  bool TriggerHasBeenFiredSinceReset() const { return _triggerHasBeenFiredSinceReset; }
  void ResetTriggerHasBeenFiredSinceReset() { _triggerHasBeenFiredSinceReset = false; }
  // Not fired since the last reset, and every dependency has fired at least once.
  bool CanFire() const;
  // When it can fire: both flags set, then the requester's handler runs.
  void TryFireTrigger();
  // The two flags in the trigger's own node.
  persistence::StorageDictionary Serialize() const;

  virtual foundation::LocalizedString RequestText() const = 0;
  virtual NotificationPermissionRequestSource RequestSource() const = 0;

 protected:
  // Wrong kinds read as false (logged).
  BaseNotificationPermissionRequestTrigger(persistence::StorageDictionary storage, FiredCallback onTriggerFired,
                                           std::vector<const BaseNotificationPermissionRequestTrigger*> dependencies);

 private:
  persistence::StorageDictionary _storage;
  FiredCallback _onTriggerFired;
  std::vector<const BaseNotificationPermissionRequestTrigger*> _dependencies;
  bool _triggerHasBeenFired = false;
  bool _triggerHasBeenFiredSinceReset = false;
};

// Fires each time the card-pack manager reports an opened free card pack.
class FreeCardPackNotificationPermissionRequestTrigger final : public BaseNotificationPermissionRequestTrigger {
 public:
  static constexpr const char* RequestTextKey = "free_pack_notification_permission_request";

  // The event must outlive the trigger.
  FreeCardPackNotificationPermissionRequestTrigger(persistence::StorageDictionary storage,
                                                   host::Event<>& openedFreeCardPackEvent, FiredCallback onTriggerFired,
                                                   std::vector<const BaseNotificationPermissionRequestTrigger*> dependencies);

  foundation::LocalizedString RequestText() const override;
  NotificationPermissionRequestSource RequestSource() const override {
    return NotificationPermissionRequestSource::FreeCardPack;
  }

 private:
  void OnOpenedFreeCardPack() { TryFireTrigger(); }

  host::EventSubscription<> _openedFreeCardPack;
};

class LocalNotificationPermissionRequester {
 public:
  static constexpr const char* CooldownDateTimeKey = "CooldownDateTime";
  static constexpr const char* FreeCardPackTriggerKey = "FreeCardPackTrigger";
  static constexpr const char* AnalyticsScreenName = "notification_permission_request";
  static constexpr const char* TitleKey = "notification_consent_request";
  static constexpr const char* ConfirmKey = "timewarp_confirm";
  static constexpr const char* CancelKey = "timewarp_cancel";
  static constexpr double CooldownDays = 1;
  static constexpr double AllTriggersCooldownDays = 7;

  // The daily bonus manager is kept for triggers of its own moment; none uses it yet. Every
  // collaborator must outlive the requester.
  LocalNotificationPermissionRequester(persistence::StorageDictionary storage,
                                       LocalNotificationManager& localNotificationManager,
                                       app::PopupManager& popupManager, economy::DailyBonusManager* dailyBonusManager,
                                       host::Event<>& openedFreeCardPackEvent);
  LocalNotificationPermissionRequester(persistence::StorageDictionary storage,
                                       LocalNotificationManager& localNotificationManager,
                                       app::PopupManager& popupManager, economy::DailyBonusManager& dailyBonusManager,
                                       cards::CardPackManager& cardPackManager);

  bool IsOnCooldown() const;
  bool PermissionIsNotDetermined() const;
  std::optional<foundation::DateTime> CooldownDateTime() const { return _cooldownDateTime; }
  const FreeCardPackNotificationPermissionRequestTrigger& FreeCardPackTrigger() const { return *_freeCardPackTrigger; }
  persistence::StorageDictionary Serialize() const;

 private:
  void OnNotificationRequestTriggerFired(BaseNotificationPermissionRequestTrigger& trigger);

  persistence::StorageDictionary _storage;
  LocalNotificationManager& _localNotificationManager;
  app::PopupManager& _popupManager;
  // Given with the requester's other services; none of its triggers reads it.
  [[maybe_unused]] economy::DailyBonusManager* _dailyBonusManager;
  std::optional<foundation::DateTime> _cooldownDateTime;
  std::unique_ptr<FreeCardPackNotificationPermissionRequestTrigger> _freeCardPackTrigger;
  std::vector<BaseNotificationPermissionRequestTrigger*> _allTriggers;
};

}  // namespace fernwake::device::notifications
