#pragma once
// The local-notifications package's seams: the channels the app keeps on the device, one
// notification to schedule, the providers that give them and the platform notifier. These are the
// package's own channel and provider types, apart from the channel settings the settings popup
// shows (app::INotificationChannel) and from the island's provider port.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fernwake::device::notifications {

enum class NotificationPermissionStatus { Allowed = 0, Denied = 1, NotDetermined = 2, Unknown = 3 };

// Red, green, blue and alpha, each meant to lie in 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};

class INotificationChannel {
 public:
  virtual ~INotificationChannel() = default;
  virtual std::string ChannelId() const = 0;
  virtual std::string Name() const = 0;
  virtual std::string Description() const = 0;
  virtual bool IsActive() const = 0;
};

class INotificationData {
 public:
  virtual ~INotificationData() = default;
  virtual int32_t NotificationId() const = 0;
  virtual std::string ChannelId() const = 0;
  // From now.
  virtual int32_t Seconds() const = 0;
  virtual std::string Title() const = 0;
  virtual std::optional<Color> TitleColor() const = 0;
  virtual std::string Description() const = 0;
  virtual std::optional<Color> DescriptionColor() const = 0;
  virtual bool Sound() const = 0;
  virtual std::optional<std::string> BackgroundImageName() const = 0;
};

// A plain notification record, for providers that have nothing to compute.
struct SimpleNotificationData final : INotificationData {
  int32_t id = 0;
  std::string channelId;
  int32_t seconds = 0;
  std::string title;
  std::optional<Color> titleColor;
  std::string description;
  std::optional<Color> descriptionColor;
  bool sound = false;
  std::optional<std::string> backgroundImageName;

  int32_t NotificationId() const override { return id; }
  std::string ChannelId() const override { return channelId; }
  int32_t Seconds() const override { return seconds; }
  std::string Title() const override { return title; }
  std::optional<Color> TitleColor() const override { return titleColor; }
  std::string Description() const override { return description; }
  std::optional<Color> DescriptionColor() const override { return descriptionColor; }
  bool Sound() const override { return sound; }
  std::optional<std::string> BackgroundImageName() const override { return backgroundImageName; }
};

// A channel with fixed values.
struct SimpleNotificationChannel final : INotificationChannel {
  SimpleNotificationChannel(std::string id, std::string name, std::string description, bool active)
      : id(std::move(id)), name(std::move(name)), description(std::move(description)), active(active) {}
  std::string id, name, description;
  bool active;
  std::string ChannelId() const override { return id; }
  std::string Name() const override { return name; }
  std::string Description() const override { return description; }
  bool IsActive() const override { return active; }
};

class INotificationProvider {
 public:
  virtual ~INotificationProvider() = default;
  // Empty when it has none; an entry may be null.
  virtual std::vector<std::shared_ptr<INotificationData>> GetNotifications() = 0;
};

class INotifier {
 public:
  virtual ~INotifier() = default;
  virtual NotificationPermissionStatus PermissionStatus() = 0;
  virtual void CreateNotificationChannel(const INotificationChannel& channel) = 0;
  virtual void DeleteNotificationChannel(const std::string& channelId) = 0;
  virtual void RequestPermissions() = 0;
  // False when the platform refused it (the failure is logged): the notification was not scheduled.
  virtual bool ScheduleNotification(const INotificationData& notification, int32_t badgeCount) = 0;
  virtual void CancelAllNotifications() = 0;
};

}  // namespace fernwake::device::notifications
