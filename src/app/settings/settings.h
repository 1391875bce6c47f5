#pragma once
// The player's device-wide choices: music and sound effects (on/off and volume), notifications,
// whether social sign-in is allowed, and the display language. Kept on the device root's child
// "Settings", so they survive a new game. Every change fires one SettingChangedEvent; the music and
// sound values are also mirrored into the preference store for the audio fallback.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/text/localization.h"
#include "host/core/event.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

enum class SettingType { Music = 0, SoundEffects = 1, Notifications = 2, Language = 3, SocialAuthentication = 4 };

class Settings {
 public:
  using SettingChangedEventHandler = host::Delegate<void(SettingType)>;

  static constexpr const char* MusicEnabledKey = "MusicEnabled";
  static constexpr const char* MusicVolumeKey = "MusicVolume";
  static constexpr const char* SoundEffectsEnabledKey = "SoundEffectsEnabled";
  static constexpr const char* SoundEffectsVolumeKey = "SoundEffectsVolume";
  static constexpr const char* NotificationsEnabledKey = "NotificationsEnabled";
  static constexpr const char* SocialAuthenticationAllowedKey = "SocialAuthenticationAllowed";
  static constexpr const char* CultureIdentifierKey = "CultureIdentifier";

  // Reads the stored choices (mirroring the audio ones), then makes the stored language current.
  explicit Settings(persistence::StorageDictionary storage);

  // The localization's default culture for this device; empty when it has none.
  static std::string DefaultLanguage();

  bool MusicEnabled() const { return _musicEnabled; }
  float MusicVolumeRange() const { return _musicVolumeRange; }
  bool SoundEffectsEnabled() const { return _soundEffectsEnabled; }
  float SoundEffectsVolumeRange() const { return _soundEffectsVolumeRange; }
  bool NotificationsEnabled() const { return _notificationsEnabled; }
  bool SocialAuthenticationAllowed() const { return _socialAuthenticationAllowed; }
  const std::string& CultureIdentifier() const { return _cultureIdentifier; }

  // Each setter does nothing for the value it already has. Volumes are not clamped: the settings
  // popup passes its slider values.
  void ToggleMusic(bool enabled);
  void ToggleSoundEffects(bool enabled);
  void ToggleNotifications(bool enabled);
  void ToggleSocialAuthenticationAllowed(bool allowed);
  void SetMusicVolumeRange(float volume);
  void SetSoundEffectsVolumeRange(float volume);

  // The culture with that identifier, in the localization's order; nothing when none matches.
  // The flag has no effect.
  void SwitchLanguage(std::string_view cultureIdentifier, bool force = false);
  // Nothing when it is already current or not one of the localization's cultures.
  void SwitchLanguage(const foundation::Localization::CulturePtr& culture);

  persistence::StorageDictionary Serialize() const;

  host::Event<SettingType> SettingChangedEvent;
  void Subscribe(const SettingChangedEventHandler& handler) { SettingChangedEvent.Subscribe(handler); }
  void Unsubscribe(const SettingChangedEventHandler& handler) { SettingChangedEvent.Unsubscribe(handler); }
  void FireSettingChangedEvent(SettingType type) { SettingChangedEvent.Raise(type); }
  // Expires with the settings; views that follow them subscribe while they live.
  std::weak_ptr<const void> Lifetime() const { return _lifetime; }

 private:
  // Stores a different value, mirrors it when a mirror is given, and fires the type.
  template <class V>
  void Change(V& field, std::type_identity_t<V> value, SettingType type, void (*mirror)(V) = nullptr);

  persistence::StorageDictionary _storage;
  bool _musicEnabled = true;
  float _musicVolumeRange = 1.0f;
  bool _soundEffectsEnabled = true;
  float _soundEffectsVolumeRange = 1.0f;
  bool _notificationsEnabled = true;
  bool _socialAuthenticationAllowed = false;
  std::string _cultureIdentifier;
  std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
};

}  // namespace fernwake::app
