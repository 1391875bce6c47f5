/*
 * Loads the player's choices from a storage node, keeps them in fields, and writes them back into
 * that node's layout on request. Simple values change through one shared helper that stores,
 * mirrors and then notifies. The language takes its own path, because the current culture lives in
 * the global localization and the field here only follows it.
 */
#include "app/settings/settings.h"

#include <utility>

#include "app/device/record_reads.h"
#include "app/settings/audio_prefs.h"
#include "host/core/log.h"

namespace fernwake::app {

using foundation::Localization;

namespace {
constexpr const char* Owner = "Settings";
}

Settings::Settings(persistence::StorageDictionary storage) : _storage(std::move(storage)) {
  _musicVolumeRange = records::Read<float>(_storage, MusicVolumeKey, 1.0f, Owner);
  // Mirrored even when the value is just the default, so that the fallback store agrees with the
  // settings from the first load on.
  FallbackAudioPrefs::MusicVolumeRangePref(_musicVolumeRange);
  _musicEnabled = records::Read<bool>(_storage, MusicEnabledKey, true, Owner);
  FallbackAudioPrefs::MusicEnabledPref(_musicEnabled);
  _soundEffectsVolumeRange = records::Read<float>(_storage, SoundEffectsVolumeKey, 1.0f, Owner);
  FallbackAudioPrefs::SfxVolumeRangePref(_soundEffectsVolumeRange);
  _soundEffectsEnabled = records::Read<bool>(_storage, SoundEffectsEnabledKey, true, Owner);
  FallbackAudioPrefs::SfxEnabledPref(_soundEffectsEnabled);
  _notificationsEnabled = records::Read<bool>(_storage, NotificationsEnabledKey, true, Owner);
  _socialAuthenticationAllowed = records::Read<bool>(_storage, SocialAuthenticationAllowedKey, false, Owner);

  const std::string defaultLanguage = DefaultLanguage();
  _cultureIdentifier = records::ReadText(_storage, CultureIdentifierKey, defaultLanguage, Owner);
  // Checked before switching, because the switch ignores an unknown identifier and the field would
  // go on to be saved with it.
  if (!Localization::ContainsCulture(_cultureIdentifier)) {
    host::EngineLog::Error("Deserialized invalid CultureIdentifier: " + _cultureIdentifier + ". The identifier '" +
                           defaultLanguage + "' will be used instead.");
    _cultureIdentifier = defaultLanguage;
  }
  // Does nothing when this culture is already current; the field then already holds the right
  // identifier from the read above.
  SwitchLanguage(_cultureIdentifier);
}

std::string Settings::DefaultLanguage() {
  const Localization::CulturePtr culture = Localization::CachedDefaultCulture();
  return culture ? culture->Identifier() : std::string();
}

// The type_identity_t wrapper keeps the value out of template deduction, so V comes from the field
// and the value converts to it. The field and the mirror are both updated before the event, so a
// handler that reads either one sees the new value. An equal value returns early, with no mirror
// write and no event.
template <class V>
void Settings::Change(V& field, std::type_identity_t<V> value, SettingType type, void (*mirror)(V)) {
  if (value == field) return;
  field = value;
  if (mirror) mirror(value);
  FireSettingChangedEvent(type);
}

void Settings::ToggleMusic(bool enabled) {
  Change(_musicEnabled, enabled, SettingType::Music, FallbackAudioPrefs::MusicEnabledPref);
}
void Settings::SetMusicVolumeRange(float volume) {
  Change(_musicVolumeRange, volume, SettingType::Music, FallbackAudioPrefs::MusicVolumeRangePref);
}
void Settings::ToggleSoundEffects(bool enabled) {
  Change(_soundEffectsEnabled, enabled, SettingType::SoundEffects, FallbackAudioPrefs::SfxEnabledPref);
}
void Settings::SetSoundEffectsVolumeRange(float volume) {
  Change(_soundEffectsVolumeRange, volume, SettingType::SoundEffects, FallbackAudioPrefs::SfxVolumeRangePref);
}
void Settings::ToggleNotifications(bool enabled) {
  Change(_notificationsEnabled, enabled, SettingType::Notifications);
}
void Settings::ToggleSocialAuthenticationAllowed(bool allowed) {
  Change(_socialAuthenticationAllowed, allowed, SettingType::SocialAuthentication);
}

void Settings::SwitchLanguage(std::string_view cultureIdentifier, bool /*force*/) {
  for (const Localization::CulturePtr& culture : Localization::AvailableCultures()) {
    if (culture->Identifier() == cultureIdentifier) {
      // The constructor passes a view of _cultureIdentifier itself, and this call reassigns that
      // string. The return right after it matters: comparing further cultures would read a view
      // whose text may be gone.
      SwitchLanguage(culture);
      return;
    }
  }
}

void Settings::SwitchLanguage(const Localization::CulturePtr& culture) {
  // Compares culture pointers, not identifiers. A null culture is caught first, so the code below
  // can read its identifier.
  if (!culture || culture == Localization::CurrentCulture() || !Localization::ContainsCulture(culture)) return;
  // The localization switches before the event fires, so handlers that fetch texts again get the
  // new language.
  Localization::SetCurrentCulture(culture);
  _cultureIdentifier = culture->Identifier();
  FireSettingChangedEvent(SettingType::Language);
}

persistence::StorageDictionary Settings::Serialize() const {
  // Starts from the loaded node instead of an empty one, so entries under keys this class does not
  // write stay in the result.
  persistence::StorageDictionary storage = _storage;
  storage.Set(MusicEnabledKey, _musicEnabled);
  storage.Set(MusicVolumeKey, _musicVolumeRange);
  storage.Set(SoundEffectsEnabledKey, _soundEffectsEnabled);
  storage.Set(SoundEffectsVolumeKey, _soundEffectsVolumeRange);
  storage.Set(NotificationsEnabledKey, _notificationsEnabled);
  storage.Set(SocialAuthenticationAllowedKey, _socialAuthenticationAllowed);
  storage.Set(CultureIdentifierKey, _cultureIdentifier);
  return storage;
}

}  // namespace fernwake::app
