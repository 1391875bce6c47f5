/*
 * Connects the game's notification channels and the island's providers to the base notification
 * manager. Construction builds the channels from the save data, publishes them in a process-wide
 * list and passes the same objects to the base class, so a switch toggled in one place is seen
 * everywhere. Each island provider is wrapped in an adapter that translates and converts its
 * notifications whenever it is asked. Pausing or quitting the app starts scheduling, resuming
 * cancels, and Serialize writes the switches back.
 */
#include "device/notifications/local_notification_manager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/device/record_reads.h"
#include "app/settings/settings.h"
#include "device/notifications/notifier.h"
#include "foundation/general/game_utilities.h"
#include "foundation/text/localization.h"

namespace fernwake::device::notifications {

namespace {

constexpr const char* Owner = "LocalNotificationManager";

using foundation::Localization;

// A static inside a function is created on first use, so the list is ready even for a caller that
// runs during static initialization.
std::vector<std::shared_ptr<NotificationChannel>>& ChannelList() {
  static std::vector<std::shared_ptr<NotificationChannel>> channels;
  return channels;
}

// The island counts seconds in 64 bits and the notification in 32; 3000000000 becomes 2147483647
// instead of turning negative.
int32_t ClampSeconds(int64_t seconds) {
  return static_cast<int32_t>(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A null text gives an empty string, so callers need no check of their own.
std::string Translate(const foundation::LocalizedString& text) { return text ? text->Translate() : std::string(); }

}  // namespace

// These names are also save keys: renaming one would make the player's stored switch unreachable
// and the channel would start switched on again. The view points at literals, so it stays valid
// for the whole run.
std::string_view ChannelIdentifier(NotificationChannelId channelId) {
  switch (channelId) {
    case NotificationChannelId::General: return "General";
    case NotificationChannelId::ZooEntrance: return "ZooEntrance";
    case NotificationChannelId::DailyBonus: return "DailyBonus";
    case NotificationChannelId::BreedingCenter: return "BreedingCenter";
    case NotificationChannelId::AnimalArrival: return "AnimalArrival";
    case NotificationChannelId::Expansion: return "Expansion";
    case NotificationChannelId::FreeRewards: return "FreeRewards";
    case NotificationChannelId::Kiosk: return "Kiosk";
    case NotificationChannelId::Events: return "Events";
  }
  return {};
}

NotificationData::NotificationData(island::NotificationId notificationId, NotificationChannelId channelId,
                                   int32_t seconds, const foundation::LocalizedString& description, bool sound)
    : NotificationData(static_cast<int32_t>(notificationId), channelId, seconds, description, sound) {}

// The text is translated here and kept as a plain string, so a later change of language does not
// alter a notification already built.
NotificationData::NotificationData(int32_t notificationId, NotificationChannelId channelId, int32_t seconds,
                                   const foundation::LocalizedString& description, bool sound)
    : _notificationId(notificationId),
      _channelId(ChannelIdentifier(channelId)),
      _seconds(seconds),
      _description(Translate(description)),
      _sound(sound) {}

std::string NotificationData::ToString() const {
  return "NotificationId: " + std::to_string(_notificationId) + "\nChannelId: " + _channelId +
         "\nSeconds: " + std::to_string(_seconds) + "\nTitle: " + GameTitle + "\nDescription: " + _description +
         "\nSound: " + (_sound ? "True" : "False");
}

// Name and description are translated once, at build time, while _popupSettings keeps the
// localized texts themselves for the popup. A channel without a stored switch starts enabled.
NotificationChannel::NotificationChannel(const notifications::NotificationChannelSettings& settings,
                                         const persistence::StorageDictionary& storage)
    : _settings(settings),
      _popupSettings{settings.Name, settings.Action, settings.ShowInSettings},
      _channelId(settings.Identifier()),
      _name(Translate(settings.Name)),
      _description(Translate(settings.Description)),
      _isActive(true),
      _isEnabled(app::records::Read<bool>(storage, IsEnabledKey, true, Owner)) {}

// The settings row needs some channel id and carries General, but ChannelId() answers the removed
// channel's own name. Identify such a channel by ChannelId(), never by its settings row.
NotificationChannel::NotificationChannel(RemovedNotificationChannelId removed)
    : _settings{NotificationChannelId::General, Localization::EmptyLocalizedString(),
                Localization::EmptyLocalizedString(), Localization::EmptyLocalizedString(), false},
      _popupSettings{Localization::EmptyLocalizedString(), Localization::EmptyLocalizedString(), false},
      _channelId(removed == RemovedNotificationChannelId::LocalNotificationScheduler
                     ? "LocalNotificationScheduler"
                     : std::to_string(static_cast<int32_t>(removed))),
      _isActive(false),
      _isEnabled(false) {}

persistence::StorageDictionary NotificationChannel::Serialize() const {
  persistence::StorageDictionary node;
  node.Set(IsEnabledKey, _isEnabled);
  return node;
}

std::string NotificationChannel::ToString() const {
  return "ChannelId: " + _channelId + "\nName: " + _name + "\nDescription: " + _description +
         "\nIsActive: " + (_isActive ? "True" : "False") + "\nIsEnabled: " + (_isEnabled ? "True" : "False");
}

// Asks one of the island's providers and turns its notifications into the game's.
class LocalNotificationManager::IslandProvider final : public INotificationProvider {
 public:
  // The wrapped provider is not owned, so it must stay alive until it is unregistered.
  explicit IslandProvider(island::INotificationProvider* provider) : provider(provider) {}
  std::vector<std::shared_ptr<INotificationData>> GetNotifications() override {
    std::vector<std::shared_ptr<INotificationData>> out;
    for (const island::NotificationData& data : provider->GetNotifications()) {
      foundation::LocalizedString text = Localization::Key(data.DescriptionKey);
      // Formatting runs only when there are arguments. Each argument is itself a key, so it is
      // shown as its own localized text and not as the raw key.
      if (!data.DescriptionArgumentKeys.empty()) {
        foundation::LocalizedStrings args;
        for (const std::string& key : data.DescriptionArgumentKeys) args.push_back(Localization::Key(key));
        text = Localization::Format(text, std::move(args));
      }
      out.push_back(std::make_shared<NotificationData>(data.Id, data.Channel, ClampSeconds(data.Seconds), text,
                                                       data.Sound));
    }
    return out;
  }
  island::INotificationProvider* provider;
};

// Built once, on the first call, and then shared. A new channel needs both a row here and a name
// in ChannelIdentifier; if either is missing, CanScheduleNotifications answers false for it. The
// rows hold localized texts, which are translated only when a NotificationChannel is built from
// them.
const std::vector<NotificationChannelSettings>& LocalNotificationManager::NotificationChannelsSettings() {
  static const std::vector<NotificationChannelSettings> table = [] {
    auto key = [](const char* k) { return Localization::Key(k); };
    return std::vector<NotificationChannelSettings>{
        {NotificationChannelId::General, key("general"), Localization::EmptyLocalizedString(),
         Localization::Format(key("general_notifications_description"),
                              {foundation::VRNUtilities::GameTitleLocalization()}),
         false},
        {NotificationChannelId::ZooEntrance, key("park_entrance"), key("full_register"),
         key("zoo_entrance_notifications_description"), true},
        {NotificationChannelId::DailyBonus, key("daily_bonus"), key("ready_to_collect"),
         Localization::Format(key("daily_bonus_notifications_description"), {key("daily_bonus")}), false},
        {NotificationChannelId::BreedingCenter, key("breeding-center"), key("ready_to_reveal"),
         key("breeding_center_notifications_description"), true},
        {NotificationChannelId::AnimalArrival, key("dinosaur_arrival"), key("transport_ready"),
         key("animal_arrival_notifications_description"), true},
        {NotificationChannelId::Expansion, key("shop_expansions"), key("ready_to_unlock"),
         key("expansions_notifications_description"), true},
        {NotificationChannelId::FreeRewards, key("free_rewards"), key("ready_to_collect"),
         key("free_rewards_notifications_description"), true},
        {NotificationChannelId::Kiosk, key("kiosk"), key("available_guide_requests"),
         key("kiosk_notifications_description"), false},
        {NotificationChannelId::Events, key("events"), key("events_starting_soon"),
         key("events_notifications_description"), false},
    };
  }();
  return table;
}

// Must stay static, because the constructor calls it to feed the base class, before any member of
// the manager exists.
std::vector<std::shared_ptr<INotificationChannel>> LocalNotificationManager::CreateNotificationChannels(
    const persistence::StorageDictionary& storage) {
  persistence::StorageDictionary root = storage;
  persistence::StorageDictionary channels = app::records::Child(root, NotificationChannelsKey, Owner);
  std::vector<std::shared_ptr<NotificationChannel>> built;
  for (const NotificationChannelSettings& row : NotificationChannelsSettings()) {
    const persistence::StorageDictionary node = app::records::Child(channels, row.Identifier(), Owner);
    built.push_back(std::make_shared<NotificationChannel>(row, node));
  }
  // Replaces the whole list at once. Channels of an earlier manager live on through the shared
  // pointers in its own _channels.
  ChannelList() = built;
  // The returned interface pointers share ownership of the same channel objects, so ToggleEnabled
  // on one also changes what the base class and Serialize see.
  return {built.begin(), built.end()};
}

const std::vector<std::shared_ptr<NotificationChannel>>& LocalNotificationManager::AllNotificationChannels() {
  return ChannelList();
}

// Until the next manager is built, CanScheduleNotifications then answers false for every channel.
void LocalNotificationManager::ResetForTesting() { ChannelList().clear(); }

// The order matters: the base class is initialized first, so the channels are read from storage
// before it is moved into _storage, and _channels then copies the list that this call has just
// filled. The settings are held by reference and must outlive the manager.
LocalNotificationManager::LocalNotificationManager(persistence::StorageDictionary storage,
                                                   const app::Settings& settings)
    : NotificationsManager(CreateNotificationChannels(storage)),
      _storage(std::move(storage)),
      _settings(settings),
      _channels(ChannelList()) {}

// Defined here because IslandProvider is complete only in this file, and destroying the unique_ptr
// adapters needs the complete type.
LocalNotificationManager::~LocalNotificationManager() = default;

bool LocalNotificationManager::NotificationsEnabled() const { return _settings.NotificationsEnabled(); }

// Looks at the channel's own switch only; the overall setting is answered separately by
// NotificationsEnabled.
bool LocalNotificationManager::CanScheduleNotifications(NotificationChannelId channelId) const {
  const std::string_view id = ChannelIdentifier(channelId);
  if (id.empty()) return false;
  for (const auto& channel : ChannelList()) {
    if (channel->ChannelId() == id) return channel->IsEnabled();
  }
  return false;
}

void LocalNotificationManager::RegisterNotificationProvider(island::INotificationProvider* provider) {
  if (provider == nullptr) return;
  // Duplicates are found by the wrapped pointer, since every registration would otherwise create a
  // new adapter with a new address that the base class could not recognize as the same provider.
  for (const auto& adapter : _islandProviders) {
    if (adapter->provider == provider) {
      NotificationsDebug::LogWarning(
          "[NotificationsManager] INotificationProvider implementation has already been registered");
      return;
    }
  }
  _islandProviders.push_back(std::make_unique<IslandProvider>(provider));
  // The base class receives the adapter's raw address, which stays valid when the vector grows
  // because each adapter is allocated on its own.
  NotificationsManager::RegisterNotificationProvider(_islandProviders.back().get());
}

void LocalNotificationManager::UnregisterNotificationProvider(island::INotificationProvider* provider) {
  auto it = std::find_if(_islandProviders.begin(), _islandProviders.end(),
                         [provider](const auto& adapter) { return adapter->provider == provider; });
  // A null provider also ends here with the warning, because registration never stores an adapter
  // for null.
  if (it == _islandProviders.end()) {
    NotificationsDebug::LogWarning("[NotificationsManager] INotificationProvider implementation was not registered");
    return;
  }
  // The base class must let go of the adapter before the erase destroys it, or it would keep a
  // dangling pointer.
  NotificationsManager::UnregisterNotificationProvider(it->get());
  _islandProviders.erase(it);
}

void LocalNotificationManager::ApplicationPaused(bool paused) {
  if (paused) {
    TryScheduleNotifications();
  } else {
    CancelNotifications();
  }
}

// Takes the same path as a pause, so a quit that comes without one still tries to schedule.
void LocalNotificationManager::ApplicationQuit() { TryScheduleNotifications(); }

persistence::StorageDictionary LocalNotificationManager::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  persistence::StorageDictionary channels = app::records::Child(storage, NotificationChannelsKey, Owner);
  // Overwrites only the entries of known channels, which leaves the others in the node untouched.
  // It uses _channels because the process-wide list may already hold a newer manager's switches.
  for (const auto& channel : _channels) channels.Set(channel->ChannelId(), channel->Serialize());
  return storage;
}

}  // namespace fernwake::device::notifications
