#include "device/notifications/notification_permission_requester.h"

#include <memory>
#include <utility>

#include "app/device/record_reads.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/popup_manager.h"
#include "cards/card_pack_manager.h"
#include "device/notifications/local_notification_manager.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"

namespace fernwake::device::notifications {

namespace {

constexpr const char* Owner = "LocalNotificationPermissionRequester";

}  // namespace

BaseNotificationPermissionRequestTrigger::BaseNotificationPermissionRequestTrigger(
    persistence::StorageDictionary storage, FiredCallback onTriggerFired,
    std::vector<const BaseNotificationPermissionRequestTrigger*> dependencies)
    : _storage(std::move(storage)),
      _onTriggerFired(std::move(onTriggerFired)),
      _dependencies(std::move(dependencies)),
      _triggerHasBeenFired(app::records::Read<bool>(_storage, TriggerHasBeenFiredKey, false, Owner)),
      _triggerHasBeenFiredSinceReset(app::records::Read<bool>(_storage, TriggerHasBeenFiredSinceResetKey, false, Owner)) {}

bool BaseNotificationPermissionRequestTrigger::CanFire() const {
  if (_triggerHasBeenFiredSinceReset) return false;
  for (const auto* dependency : _dependencies) {
    if (dependency && !dependency->TriggerHasBeenFired()) return false;
  }
  return true;
}

void BaseNotificationPermissionRequestTrigger::TryFireTrigger() {
  if (!CanFire()) return;
  _triggerHasBeenFired = true;
  _triggerHasBeenFiredSinceReset = true;
  if (_onTriggerFired) _onTriggerFired(*this);
}

persistence::StorageDictionary BaseNotificationPermissionRequestTrigger::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  storage.Set(TriggerHasBeenFiredKey, _triggerHasBeenFired);
  storage.Set(TriggerHasBeenFiredSinceResetKey, _triggerHasBeenFiredSinceReset);
  return storage;
}

FreeCardPackNotificationPermissionRequestTrigger::FreeCardPackNotificationPermissionRequestTrigger(
    persistence::StorageDictionary storage, host::Event<>& openedFreeCardPackEvent, FiredCallback onTriggerFired,
    std::vector<const BaseNotificationPermissionRequestTrigger*> dependencies)
    : BaseNotificationPermissionRequestTrigger(std::move(storage), std::move(onTriggerFired), std::move(dependencies)),
      _openedFreeCardPack(openedFreeCardPackEvent, {this, &FreeCardPackNotificationPermissionRequestTrigger::OnOpenedFreeCardPack}) {}

foundation::LocalizedString FreeCardPackNotificationPermissionRequestTrigger::RequestText() const {
  return foundation::Localization::Key(RequestTextKey);
}

LocalNotificationPermissionRequester::LocalNotificationPermissionRequester(
    persistence::StorageDictionary storage, LocalNotificationManager& localNotificationManager,
    app::PopupManager& popupManager, economy::DailyBonusManager* dailyBonusManager,
    host::Event<>& openedFreeCardPackEvent)
    : _storage(std::move(storage)),
      _localNotificationManager(localNotificationManager),
      _popupManager(popupManager),
      _dailyBonusManager(dailyBonusManager) {
  _cooldownDateTime = app::records::ReadDateTime(_storage, CooldownDateTimeKey, Owner);
  // No stored cooldown: none, from the moment of construction.
  if (!_cooldownDateTime) _cooldownDateTime = foundation::TrustedClock::UtcNow();
  _freeCardPackTrigger = std::make_unique<FreeCardPackNotificationPermissionRequestTrigger>(
      app::records::Child(_storage, FreeCardPackTriggerKey, Owner), openedFreeCardPackEvent,
      [this](BaseNotificationPermissionRequestTrigger& trigger) { OnNotificationRequestTriggerFired(trigger); },
      std::vector<const BaseNotificationPermissionRequestTrigger*>{});
  _allTriggers = {_freeCardPackTrigger.get()};
}

LocalNotificationPermissionRequester::LocalNotificationPermissionRequester(
    persistence::StorageDictionary storage, LocalNotificationManager& localNotificationManager,
    app::PopupManager& popupManager, economy::DailyBonusManager& dailyBonusManager,
    cards::CardPackManager& cardPackManager)
    : LocalNotificationPermissionRequester(std::move(storage), localNotificationManager, popupManager,
                                           &dailyBonusManager, cardPackManager.OpenedFreeCardPackEvent) {}

bool LocalNotificationPermissionRequester::IsOnCooldown() const {
  return _cooldownDateTime && *_cooldownDateTime > foundation::TrustedClock::UtcNow();
}

bool LocalNotificationPermissionRequester::PermissionIsNotDetermined() const {
  return _localNotificationManager.PermissionStatus() == NotificationPermissionStatus::NotDetermined;
}

void LocalNotificationPermissionRequester::OnNotificationRequestTriggerFired(
    BaseNotificationPermissionRequestTrigger& trigger) {
  if (!PermissionIsNotDetermined() || IsOnCooldown()) return;

  using foundation::Localization;
  auto request = std::make_shared<app::GenericPopupRequest>(AnalyticsScreenName, false);
  request->SetTexts(Localization::Key(TitleKey), trigger.RequestText(), nullptr, nullptr);
  LocalNotificationManager* manager = &_localNotificationManager;
  request->SetGreenButton(Localization::Key(ConfirmKey), nullptr, [manager] { manager->RequestNotificationPermissions(); });
  request->SetRedButton(Localization::Key(CancelKey), nullptr, [] {});
  _popupManager.RequestSinglePopup(request);

  bool all = true;
  for (const auto* t : _allTriggers) all = all && t->TriggerHasBeenFiredSinceReset();
  _cooldownDateTime = foundation::TrustedClock::UtcNow().AddDays(all ? AllTriggersCooldownDays : CooldownDays);
  if (all) {
    for (auto* t : _allTriggers) t->ResetTriggerHasBeenFiredSinceReset();
  }
}

persistence::StorageDictionary LocalNotificationPermissionRequester::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  storage.SetOrRemove(CooldownDateTimeKey, _cooldownDateTime);
  storage.Set(FreeCardPackTriggerKey, _freeCardPackTrigger->Serialize());
  return storage;
}

}  // namespace fernwake::device::notifications
