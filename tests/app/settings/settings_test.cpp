/*
 * Checks that the settings object keeps four things in step: its stored record, the audio
 * preference store, the current language and its change event. Building it reads the record,
 * replaces unusable entries with defaults, copies the audio choices to the preferences and makes
 * the language current. Later setters update the value and raise the event only for a real change,
 * and Serialize writes the result back. Tests subscribe after construction, so they record only
 * what the setters raise.
 */
#include "app/settings/settings.h"

#include <gtest/gtest.h>

#include "app/device/device_fixture.h"
#include "app/settings/audio_prefs.h"

namespace fernwake::app {
namespace {

using foundation::Localization;
using persistence::StorageDictionary;

class SettingsTest : public testing::DeviceRecordTest {
 protected:
  // The handler writes into this fixture's list, so the settings object must not raise events
  // after the fixture is gone; the tests keep it as a local.
  void Record(Settings& settings) {
    settings.SettingChangedEvent.Subscribe([this](SettingType t) { fired.push_back(t); });
  }
  std::vector<SettingType> fired;
};

TEST_F(SettingsTest, AFreshInstallHasEverythingOnButSocialSignInAndMirrorsTheAudio) {
  StorageDictionary node;
  Settings settings(node);
  EXPECT_TRUE(settings.MusicEnabled());
  EXPECT_EQ(settings.MusicVolumeRange(), 1.0f);
  EXPECT_TRUE(settings.SoundEffectsEnabled());
  EXPECT_EQ(settings.SoundEffectsVolumeRange(), 1.0f);
  EXPECT_TRUE(settings.NotificationsEnabled());
  EXPECT_FALSE(settings.SocialAuthenticationAllowed());
  EXPECT_EQ(settings.CultureIdentifier(), "English");
  EXPECT_EQ(Localization::CurrentCulture()->Identifier(), "English");
  // The audio keys exist right after construction, although the record was empty and no setter
  // ran: defaults are mirrored too.
  for (std::string_view key : {"Music_Enabled", "Music_Volume", "SFX_Enabled", "SFX_Volume"}) {
    EXPECT_TRUE(prefs.HasKey(key)) << key;
  }
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 0u);

  const StorageDictionary saved = settings.Serialize();
  // All seven values are written, defaults included: two for music, two for sound effects, and one
  // each for notifications, social sign-in and the language.
  EXPECT_EQ(saved.InternalDictionary()->size(), 7u);
  EXPECT_EQ(saved.Get<std::string>("CultureIdentifier", ""), "English");
}

TEST_F(SettingsTest, StoredChoicesAreReadAndTheStoredLanguageBecomesCurrent) {
  StorageDictionary node;
  // The sound effects switch is left out on purpose: it must read as on and reach the preferences
  // as such, next to values that were stored.
  node.Set("MusicEnabled", false);
  node.Set("MusicVolume", 0.3f);
  node.Set("SoundEffectsVolume", 0.6f);
  node.Set("CultureIdentifier", "Other");
  Settings settings(node);
  EXPECT_FALSE(settings.MusicEnabled());
  EXPECT_FALSE(FallbackAudioPrefs::MusicEnabled());
  EXPECT_EQ(FallbackAudioPrefs::MusicVolumeRange(), 0.3f);
  EXPECT_EQ(FallbackAudioPrefs::SfxVolumeRange(), 0.6f);
  EXPECT_TRUE(FallbackAudioPrefs::SfxEnabled());
  EXPECT_EQ(Localization::CurrentCulture()->Identifier(), "Other");
}

TEST_F(SettingsTest, AnUnknownStoredCultureFallsBackToTheDefaultLanguage) {
  StorageDictionary node;
  // A name that matches no known culture. The error names both the bad value and its replacement,
  // and the object then holds the replacement.
  node.Set("CultureIdentifier", "Klingon");
  Settings settings(node);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error,
                               "Deserialized invalid CultureIdentifier: Klingon. The identifier 'English' will be "
                               "used instead."));
  EXPECT_EQ(settings.CultureIdentifier(), "English");
}

// All cases share one settings object, so each must start from its untouched default. Switching
// music off leaves its volume at 1, which is why the volume case can still begin with an unchanged
// value.
TEST_F(SettingsTest, EverySetterFiresItsTypeOnceAndNothingForTheSameValue) {
  StorageDictionary node;
  Settings settings(node);
  Record(settings);
  struct Case {
    const char* name;
    void (*set)(Settings&, bool on);
    SettingType type;
    // Null for choices that are not mirrored to the preference store; the loop checks it before
    // calling.
    bool (*mirrored)();  // whether the preference store holds the new value, for the audio choices
  };
  const Case cases[] = {
      {"music", [](Settings& s, bool on) { s.ToggleMusic(on); }, SettingType::Music,
       [] { return !FallbackAudioPrefs::MusicEnabled(); }},
      {"music volume", [](Settings& s, bool on) { s.SetMusicVolumeRange(on ? 1.0f : 0.5f); }, SettingType::Music,
       [] { return FallbackAudioPrefs::MusicVolumeRange() == 0.5f; }},
      {"sound", [](Settings& s, bool on) { s.ToggleSoundEffects(on); }, SettingType::SoundEffects,
       [] { return !FallbackAudioPrefs::SfxEnabled(); }},
      {"sound volume", [](Settings& s, bool on) { s.SetSoundEffectsVolumeRange(on ? 1.0f : 0.5f); },
       SettingType::SoundEffects, [] { return FallbackAudioPrefs::SfxVolumeRange() == 0.5f; }},
      {"notifications", [](Settings& s, bool on) { s.ToggleNotifications(on); }, SettingType::Notifications, nullptr},
      {"social sign-in", [](Settings& s, bool on) { s.ToggleSocialAuthenticationAllowed(!on); },
       SettingType::SocialAuthentication, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fired.clear();
    c.set(settings, true);  // the value it already has
    EXPECT_TRUE(fired.empty());
    c.set(settings, false);
    EXPECT_EQ(fired, std::vector<SettingType>{c.type});
    if (c.mirrored) {
      EXPECT_TRUE(c.mirrored());
    }
  }
}

// The settings popup's slider moved to 0: the volume becomes 0 and music goes off, two events.
TEST_F(SettingsTest, TheSliderAtZeroSetsTheVolumeAndTurnsMusicOff) {
  StorageDictionary node;
  Settings settings(node);
  Record(settings);
  // Two separate calls with the same event type, hence Music twice. The type alone does not tell
  // whether the volume or the switch changed.
  settings.SetMusicVolumeRange(0.0f);
  settings.ToggleMusic(false);
  EXPECT_EQ(fired, (std::vector<SettingType>{SettingType::Music, SettingType::Music}));
  EXPECT_EQ(FallbackAudioPrefs::MusicVolumeRange(), 0.0f);
  EXPECT_FALSE(FallbackAudioPrefs::MusicEnabled());
  const StorageDictionary saved = settings.Serialize();
  // The default passed to Get differs from the expected value, so a missing key would fail the
  // check instead of passing by chance.
  EXPECT_EQ(saved.Get<float>("MusicVolume", 1.0f), 0.0f);
  EXPECT_FALSE(saved.Get<bool>("MusicEnabled", true));
}

TEST_F(SettingsTest, SwitchingLanguageFiresOnlyForAnotherKnownCulture) {
  StorageDictionary node;
  Settings settings(node);
  Record(settings);
  // The first is already the current language, the second is unknown; neither may raise an event.
  settings.SwitchLanguage("English");
  settings.SwitchLanguage("Klingon");
  EXPECT_TRUE(fired.empty());

  settings.SwitchLanguage("Other", true);
  EXPECT_EQ(fired, std::vector<SettingType>{SettingType::Language});
  EXPECT_EQ(Localization::CurrentCulture()->Identifier(), "Other");
  EXPECT_EQ(settings.Serialize().Get<std::string>("CultureIdentifier", ""), "Other");

  // A culture record that is not one of the localization's own changes nothing.
  auto stranger = std::make_shared<const Localization::Culture>(
      "Stranger", Localization::Literal("Stranger"), std::vector<std::string>{"fr-FR"},
      *host::Cultures::Get("fr-FR"), std::nullopt, "fr", "language.Stranger");
  settings.SwitchLanguage(stranger);
  // Still the single event from the switch to "Other": the foreign record is ignored although its
  // language code is a real one.
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(settings.CultureIdentifier(), "Other");
}

// Types are matched strictly, without conversion: the double 0.5 does not become a float and the
// int 0 does not read as false. Each of the three entries logs one error and falls back to its
// default.
TEST_F(SettingsTest, StoredValuesOfTheWrongKindReadAsDefaults) {
  StorageDictionary node;
  node.Set("MusicVolume", 0.5);  // a double
  node.Set("NotificationsEnabled", 0);
  node.Set("CultureIdentifier", 3);
  Settings settings(node);
  EXPECT_EQ(settings.MusicVolumeRange(), 1.0f);
  EXPECT_TRUE(settings.NotificationsEnabled());
  EXPECT_EQ(settings.CultureIdentifier(), "English");
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 3u);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error,
                               "[Settings]: Found double at _storage[MusicVolume]. Expecting float. The default is used."));
  // Saving replaces the wrong entries: the volume is now a float 1 and the culture a text, so the
  // next load finds usable values.
  const StorageDictionary saved = settings.Serialize();
  EXPECT_EQ(saved.Get<float>("MusicVolume", 0.0f), 1.0f);
  EXPECT_EQ(saved.Get<std::string>("CultureIdentifier", ""), "English");
}

}  // namespace
}  // namespace fernwake::app
