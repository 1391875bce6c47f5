/*
 * Tests the player of one-shot effects and the looping ambience, both governed by the same sound
 * effects switch. Clips are requested with or without a delay and counted through the recorder's
 * PlayOneShot entries. The ambience is followed through its source's playing state as the settings
 * provider raises its change event.
 */
#include "ui/audio/sound_effect_player.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio_fixture.h"

namespace fernwake::ui {
namespace {

class SoundEffectPlayerTest : public ::testing::Test {
 protected:
  SoundEffectPlayerTest() {
    player._sfxAudioSource = &fx.Source("Sfx");
    player._ambientAudioSource = &ambience;
    ambience.loop = true;
    player.Initialize(&settings);
  }
  size_t Plays() const { return fx.Entries("Sfx", host::SoundAction::PlayOneShot).size(); }

  testing::AudioFixture fx;
  testing::ManualAudioSettings settings;
  host::SoundSource& ambience = fx.Source("Ambience", 30);
  SoundEffectPlayer& player = fx.ui.Element("Player").Add<SoundEffectPlayer>();
  std::shared_ptr<host::SoundClip> clip = host::SoundClip::Create("Pling", 1.0f);
};

TEST_F(SoundEffectPlayerTest, TheSwitchIsReadAtTheCallNotAfterTheDelay) {
  settings.sfxEnabled = false;
  player.PlayClip(clip, false, 1.0f, 0.5f);
  // The switch is on again before the 0.5 s delay is over, yet the request made while it was off
  // must stay lost.
  settings.sfxEnabled = true;
  fx.ui.fx.Run(1.0);
  EXPECT_EQ(Plays(), 0u);

  player.PlayClip(clip, false, 0.7f, 0.5f);
  fx.ui.fx.Run(0.4);
  EXPECT_EQ(Plays(), 0u);
  // Now 0.6 s after the request, past its delay of 0.5 s; the recorded value is the volume that
  // was asked for.
  fx.ui.fx.Run(0.2);
  ASSERT_EQ(Plays(), 1u);
  EXPECT_FLOAT_EQ(fx.Entries("Sfx", host::SoundAction::PlayOneShot)[0].value, 0.7f);
}

TEST_F(SoundEffectPlayerTest, OneAtATimeDropsARepeatInsideTheClipLengthButPlainPlaysStillCount) {
  struct Step {
    double after;  // seconds to run before the request
    bool oneAtATime;
    bool plays;
  };
  // The clip lasts 1 s.
  const std::vector<Step> steps = {
      {0.0, true, true},    // no start recorded yet
      {0.5, true, false},   // 0.5 s after the first start
      {0.6, true, true},    // 1.1 s after it
      {0.3, false, true},   // never dropped, but recorded
      {0.5, true, false},   // 0.5 s after the plain play
      {0.55, true, true},
  };
  // The requests fall at 0, 0.5, 1.1, 1.4, 1.9 and 2.45 s. A dropped request does not count as a
  // start: the one at 2.45 s comes only 0.55 s after the drop at 1.9 s, but 1.05 s after the last
  // real start, so it plays.
  size_t expected = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    fx.ui.fx.Run(steps[i].after);
    player.PlayClip(clip, steps[i].oneAtATime, 1.0f, 0.0f);
    if (steps[i].plays) ++expected;
    EXPECT_EQ(Plays(), expected);
  }
}

TEST_F(SoundEffectPlayerTest, AChangedSettingStartsOrStopsTheAmbience) {
  player.PlayAmbience();
  EXPECT_TRUE(ambience.isPlaying());
  EXPECT_EQ(fx.Entries("Ambience", host::SoundAction::Play).size(), 1u);

  settings.FireSettingsChangedEvent();  // still on and already playing: not started again
  EXPECT_EQ(fx.Entries("Ambience", host::SoundAction::Play).size(), 1u);

  settings.sfxEnabled = false;
  settings.FireSettingsChangedEvent();
  EXPECT_FALSE(ambience.isPlaying());
  // An explicit request is refused too while the switch is off.
  player.PlayAmbience();
  EXPECT_FALSE(ambience.isPlaying());

  settings.sfxEnabled = true;
  settings.FireSettingsChangedEvent();
  EXPECT_TRUE(ambience.isPlaying());

  // A player following another provider no longer hears this one.
  testing::ManualAudioSettings other;
  // Initialize must drop the subscription to the first provider, otherwise the event below would
  // stop the ambience.
  player.Initialize(&other);
  settings.sfxEnabled = false;
  settings.FireSettingsChangedEvent();
  EXPECT_TRUE(ambience.isPlaying());
}

}  // namespace
}  // namespace fernwake::ui
