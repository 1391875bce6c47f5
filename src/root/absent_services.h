#pragma once
// What the game holds in place of services whose subsystems have not landed, in the forms those
// services take when they have nothing to do: the events' content cannot be downloaded; local notifications may not be scheduled on any channel. None of them changes what the player has.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "buildings/ports/movie_theater.h"
#include "host/core/event.h"
#include "island/ports/notifications.h"
#include "events/ports/requestable_assets.h"
#include "ui/ports/live_events.h"

namespace fernwake::root {

// The events' downloadable content while no content server is in the build: none for an empty key,
// else a handle that never finishes downloading, as on a device that is offline.
class UnavailableRequestableAssets final : public events::RequestableAssets {
 public:
  std::unique_ptr<events::RequestableAsset> CreateAsset(const std::string& key,
                                                        std::optional<foundation::DateTime> expiry) override;
};

// Row 29 while device integration is absent: no channel may schedule, so the providers registered
// here are kept but never asked.
class UnschedulableLocalNotifications final : public island::ILocalNotificationManager {
 public:
  bool CanScheduleNotifications(island::NotificationChannelId) const override { return false; }
  void RegisterNotificationProvider(island::INotificationProvider* provider) override;
  void UnregisterNotificationProvider(island::INotificationProvider* provider) override;
  const std::vector<island::INotificationProvider*>& Providers() const { return _providers; }

 private:
  std::vector<island::INotificationProvider*> _providers;
};

}  // namespace fernwake::root
