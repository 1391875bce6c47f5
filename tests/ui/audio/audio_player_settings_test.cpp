/*
 * Checks two sources of audio settings, one that answers from the player prefs and one that wraps
 * app::Settings. The first is driven by writing keys into the store and reading them back through
 * the getters. The second is driven by changing settings and counting the change events it passes
 * on. Its answers are read after the changes, to show that they follow the wrapped settings.
 */
#include "ui/audio/audio_player_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "foundation/text/localization.h"
#include "foundation/text/localization_fixture.h"
#include "host/storage/resources.h"
#include "persistence/prefs/player_project_prefs.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::ui {
namespace {

using persistence::PlayerProjectPrefs;

TEST(FallbackAudioPlayerSettingsTest, ReadsTheStoreAtEveryQueryAndTakesADamagedVolumeAsZero) {
  struct Case {
    const char* name;
    std::optional<float> stored;  // none: the key is absent
    float read;
    bool logged;
  };
  const std::vector<Case> cases = {
      {"absent", std::nullopt, 1.0f, false},
      {"half", 0.5f, 0.5f, false},
      {"zero", 0.0f, 0.0f, false},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), 0.0f, true},
      {"below zero", -0.25f, 0.0f, true},
  };
  testing::AudioFixture fx;
  FallbackAudioPlayerSettings settings;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProjectPrefs::DeleteKey("Music_Volume");
    PlayerProjectPrefs::DeleteKey("SFX_Volume");
    if (c.stored) {
      PlayerProjectPrefs::SetFloat("Music_Volume", *c.stored);
      PlayerProjectPrefs::SetFloat("SFX_Volume", *c.stored);
    }
    // The log keeps growing from case to case, so the count before the reads is the baseline. A
    // damaged value such as -0.25 is logged once by each of the two getters, which makes 2.
    const size_t errors = fx.ui.fx.logs.Count(host::LogLevel::Error);
    EXPECT_EQ(settings.MusicVolumeRange(), c.read);
    EXPECT_EQ(settings.SfxVolumeRange(), c.read);
    EXPECT_EQ(fx.ui.fx.logs.Count(host::LogLevel::Error) - errors, c.logged ? 2u : 0u);
  }
  EXPECT_TRUE(fx.ui.fx.logs.Contains(host::LogLevel::Error, "\"Music_Volume\""));

  EXPECT_TRUE(settings.MusicEnabled());
  EXPECT_TRUE(settings.SfxEnabled());
  // These static setters write to the store, and the provider built before them must give the new
  // values, so it may not cache what it read earlier.
  FallbackAudioPlayerSettings::MusicEnabledPref(false);
  FallbackAudioPlayerSettings::SfxVolumeRangePref(0.25f);
  EXPECT_FALSE(settings.MusicEnabled());
  EXPECT_TRUE(settings.SfxEnabled());
  EXPECT_EQ(settings.SfxVolumeRange(), 0.25f);
  EXPECT_EQ(PlayerProjectPrefs::GetFloat("SFX_Volume", 1), 0.25f);
}

class SettingsAudioPlayerSettingsTest : public foundation::testing::LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    SetResource("Localization/Cultures", foundation::testing::CultureXml({{"English", "en-US", ""}}));
  }
  testing::AudioFixture fx;
};

TEST_F(SettingsAudioPlayerSettingsTest, MusicAndSoundChangesAreReportedOthersAreNot) {
  app::Settings settings{persistence::StorageDictionary{}};
  SettingsAudioPlayerSettings provider(settings);
  int raised = 0;
  // Counts the provider's own event, so a change in the wrapped settings shows up here only if the
  // provider passes it on.
  provider.SettingsChangedEvent.Subscribe([&raised] { ++raised; });

  settings.SetMusicVolumeRange(0.5f);
  settings.ToggleSoundEffects(false);
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(provider.MusicVolumeRange(), 0.5f);
  EXPECT_FALSE(provider.SfxEnabled());
  EXPECT_TRUE(provider.MusicEnabled());
  EXPECT_EQ(provider.SfxVolumeRange(), 1.0f);

  settings.ToggleNotifications(false);
  settings.ToggleSocialAuthenticationAllowed(true);
  EXPECT_EQ(raised, 2);

  // Release ends the forwarding: without it, switching the music off would bring the count to 3.
  provider.Release();
  settings.ToggleMusic(false);
  EXPECT_EQ(raised, 2);
}

}  // namespace
}  // namespace fernwake::ui
