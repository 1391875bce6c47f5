#pragma once
// What the island asks of the device's local notifications: whether a channel may schedule now,
// and a place to register the providers asked for notifications when the app pauses. Device
// integration implements it (device/notifications/local_notification_manager.h).

#include <cstdint>
#include <string>
#include <vector>

namespace fernwake::island {

// The game's notification channels and ids; the numbers are the device's.
enum class NotificationChannelId : int32_t {
  General = 1,
  ZooEntrance = 2,
  DailyBonus = 3,
  BreedingCenter = 4,
  AnimalArrival = 5,
  Expansion = 6,
  FreeRewards = 7,
  Kiosk = 8,
  Events = 9
};
enum class NotificationId : int32_t {
  Crash = 0,
  ComeBack = 1,
  DailyRewards = 2,
  ZooEntrance = 3,
  CardPacks = 4,
  AnimalArrival = 5,
  Expansion = 6,
  Kiosk = 7,
  BreedingCenter = 8,
  Events = 9,
  Habitat = 10,
  Test = 100
};

struct NotificationData {
  int32_t Id = 0;
  NotificationChannelId Channel = NotificationChannelId::Expansion;
  // From now.
  int64_t Seconds = 0;
  // The localization key of the text.
  std::string DescriptionKey;
  // The keys whose texts fill the text's placeholders, in order.
  std::vector<std::string> DescriptionArgumentKeys;
  bool Sound = false;
};

class INotificationProvider {
 public:
  virtual ~INotificationProvider() = default;
  virtual std::vector<NotificationData> GetNotifications() = 0;
};

class ILocalNotificationManager {
 public:
  virtual ~ILocalNotificationManager() = default;
  // False for a disabled or unknown channel.
  virtual bool CanScheduleNotifications(NotificationChannelId channel) const = 0;
  virtual void RegisterNotificationProvider(INotificationProvider* provider) = 0;
  virtual void UnregisterNotificationProvider(INotificationProvider* provider) = 0;
};

}  // namespace fernwake::island
