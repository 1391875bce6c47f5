/*
 * Runs the audio manager and its players against a recording host and checks mixer levels, music
 * dips and clip playback. Manager wires the scene objects and switches the manager on; after that
 * the tests use its static calls, which reach the instance and the clip collection through global
 * state, so TearDown has to reset the collection. Levels come from the preference store until
 * Initialize is given settings, and from the store again after Initialize with null. Time passes
 * only when a test runs the frame fixture.
 */
#include "ui/audio/audio_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "audio_fixture.h"
#include "foundation/text/localization.h"
#include "foundation/text/localization_fixture.h"
#include "persistence/prefs/player_project_prefs.h"
#include "persistence/storage/storage_dictionary.h"
#include "ui/audio/animation_sfx_trigger.h"
#include "ui/audio/audio_asset_collection.h"

namespace fernwake::ui {
namespace {

using persistence::PlayerProjectPrefs;
// The level for a range of 0, as 20 times the natural logarithm of 0 is minus infinity. It differs
// from the -80 of a disabled or muted group.
constexpr float kSilence = -std::numeric_limits<float>::infinity();

class AudioManagerTest : public foundation::testing::LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    SetResource("Localization/Cultures", foundation::testing::CultureXml({{"English", "en-US", ""}}));
    // The lengths matter: the jingle test counts on the 2 s of LevelUp to know when the music may
    // rise again.
    clips.Assets().emplace_back(Clip::LevelUp, host::SoundClip::Create("LevelUp", 2.0f));
    clips.Assets().emplace_back(Clip::RewardPling, host::SoundClip::Create("RewardPling", 0.5f));
    clips.Initialize();
  }
  void TearDown() override {
    AudioAssetCollection::ResetForTesting();
    LocalizationTest::TearDown();
  }

  // The manager with its two players, created as the scene makes it.
  AudioManager& Manager() {
    host::GameObject& object = fx.ui.Element("Audio");
    // Kept inactive until the players and the mixer are set, so that what the manager does on
    // becoming active, such as applying the stored levels, finds them in place.
    object.SetActive(false);
    auto& manager = object.Add<AudioManager>();
    auto& sfx = fx.ui.Element("SfxPlayer").Add<SoundEffectPlayer>();
    sfx._sfxAudioSource = &fx.Source("Sfx");
    sfx._ambientAudioSource = &ambience;
    auto& music = fx.ui.Element("MusicPlayer").Add<MusicPlayer>();
    music._gameMusicAudioSource = &gameMusic;
    music._welcomeMusicAudioSource = &welcomeMusic;
    gameMusic._audioSource = &fx.Source("GameSong", 120);
    welcomeMusic._audioSource = &fx.Source("WelcomeSong", 120);
    manager._soundEffectPlayer = &sfx;
    manager._musicPlayer = &music;
    manager._audioMixer = mixer;
    object.SetActive(true);
    return manager;
  }
  float Level(std::string_view parameter) const { return *mixer->GetFloat(parameter); }
  size_t Plays(const char* clip) const {
    size_t n = 0;
    for (const auto& e : fx.Entries("Sfx", host::SoundAction::PlayOneShot)) n += e.clip == clip ? 1 : 0;
    return n;
  }

  // Has to stay above the sources, which are created in it: members are initialised in the order
  // of their declaration.
  testing::AudioFixture fx;
  AudioAssetCollection clips;
  std::shared_ptr<host::SoundMixer> mixer =
      std::make_shared<host::SoundMixer>("Master", std::vector<std::string>{"MusicVolume", "SFXVolume"});
  host::SoundSource& ambience = fx.Source("Ambience", 60);
  MusicAudioSource& gameMusic = fx.ui.Element("GameMusic").Add<MusicAudioSource>();
  MusicAudioSource& welcomeMusic = fx.ui.Element("WelcomeMusic").Add<MusicAudioSource>();
};

TEST_F(AudioManagerTest, TheMixerLevelsFollowTheRangesByTheNaturalLogarithm) {
  struct Case {
    float range;
    bool enabled;
    float level;
  };
  const std::vector<Case> cases = {
      {1.0f, true, 0.0f},    {0.5f, true, 20.0f * std::log(0.5f)}, {0.0f, true, kSilence},
      {1.0f, false, -80.0f}, {0.5f, false, -80.0f},                {0.0f, false, -80.0f},
  };
  // Pins the kind of logarithm by number: a range of 0.5 gives -13.86, where base 10 would give
  // -6.02.
  EXPECT_NEAR(20.0f * std::log(0.5f), -13.86f, 0.01f);
  AudioManager& manager = Manager();
  ASSERT_EQ(AudioManager::Instance(), &manager);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.range << (c.enabled ? " on" : " off"));
    fx.recorder.Clear();
    FallbackAudioPlayerSettings::MusicVolumeRangePref(c.range);
    FallbackAudioPlayerSettings::SfxVolumeRangePref(c.range);
    FallbackAudioPlayerSettings::MusicEnabledPref(c.enabled);
    FallbackAudioPlayerSettings::SfxEnabledPref(c.enabled);
    AudioManager::Initialize(nullptr);
    EXPECT_EQ(Level("MusicVolume"), c.level);
    EXPECT_EQ(Level("SFXVolume"), c.level);
    // Effects first, then music, as the recorder saw them.
    const auto levels = fx.recorder.Entries(host::SoundAction::MixerLevel);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].clip, "SFXVolume");
    EXPECT_EQ(levels[1].clip, "MusicVolume");
    // Holds in the disabled rows too: the conversion ignores the enabled flag, so for 0.5 and off
    // this is about -13.86 while the mixer stands at -80.
    EXPECT_EQ(AudioManager::GetMusicVolumeRange(), 20.0f * std::log(c.range));
  }
}

TEST_F(AudioManagerTest, ADamagedStoredVolumeSilencesTheGroupInsteadOfReachingTheMixerAsNaN) {
  PlayerProjectPrefs::SetFloat("Music_Volume", std::numeric_limits<float>::quiet_NaN());
  Manager();
  EXPECT_EQ(Level("MusicVolume"), kSilence);
  EXPECT_EQ(Level("SFXVolume"), 0.0f);
  EXPECT_TRUE(fx.ui.fx.logs.Contains(host::LogLevel::Error, "\"Music_Volume\" is not a number"));
}

TEST_F(AudioManagerTest, WithSettingsTheLevelsChangeAtOnceAndMuteIsNotCounted) {
  Manager();
  app::Settings settings{persistence::StorageDictionary{}};
  AudioManager::Initialize(&settings);
  settings.SetMusicVolumeRange(0.5f);
  EXPECT_EQ(Level("MusicVolume"), 20.0f * std::log(0.5f));

  AudioManager::Mute(AudioTypeFlags::Music);
  EXPECT_EQ(Level("MusicVolume"), -80.0f);
  EXPECT_EQ(Level("SFXVolume"), 0.0f);
  AudioManager::Mute(AudioTypeFlags::All);
  AudioManager::Mute(AudioTypeFlags::All);
  EXPECT_EQ(Level("SFXVolume"), -80.0f);
  settings.ToggleSoundEffects(false);  // applying the settings ends the mute too
  AudioManager::Mute(AudioTypeFlags::All);
  // Mute has been called four times by now, and a single Unmute brings the music back, so callers
  // need not balance their calls. The effects stay at -80 because the settings disable them, not
  // because of the mute.
  AudioManager::Unmute();
  EXPECT_EQ(Level("MusicVolume"), 20.0f * std::log(0.5f));
  EXPECT_EQ(Level("SFXVolume"), -80.0f);  // disabled
  EXPECT_FALSE(ambience.isPlaying());

  settings.ToggleSoundEffects(true);  // a sound change starts the ambience in any scene
  EXPECT_TRUE(ambience.isPlaying());

  AudioManager::Initialize(nullptr);  // back to the store, which mirrored the settings
  EXPECT_EQ(Level("MusicVolume"), 20.0f * std::log(0.5f));
  settings.SetMusicVolumeRange(1.0f);  // no longer followed
  EXPECT_EQ(Level("MusicVolume"), 20.0f * std::log(0.5f));
}

TEST_F(AudioManagerTest, ClipsAreFoundInTheCollectionAndAJingleLowersTheMusicForItsLength) {
  Manager();
  AudioManager::PlayMusic(MusicScene::Game);
  EXPECT_TRUE(ambience.isPlaying());
  fx.ui.fx.Run(3.05);
  ASSERT_EQ(gameMusic.currentState(), MusicAudioSource::State::Playing);

  AudioManager::PlayClipWithLowerMusicVolume(Clip::LevelUp, false, 1.0f, AudioManager::LowVolumeMusicScale);
  EXPECT_EQ(Plays("LevelUp"), 1u);
  fx.ui.fx.Run(1.0);
  EXPECT_FLOAT_EQ(gameMusic.volume(), 0.2f);
  fx.ui.fx.Run(1.2);  // the clip's 2 s and the 0.1 s dip are over: the music comes back
  EXPECT_GT(gameMusic.volume(), 0.2f);

  AudioManager::PlayClipWithLowerMusicVolume(Clip::Click, false, 1.0f, 0.2f);  // not in the collection
  EXPECT_TRUE(fx.ui.fx.logs.Contains(host::LogLevel::Warning, "Couldn't find asset 'Click'"));
  fx.ui.fx.Run(4.0);
  // The clip that was not found must not leave the music held at 0.2; after 4 s it is back at full
  // volume.
  EXPECT_FLOAT_EQ(gameMusic.volume(), 1.0f);

  // The last argument is a delay in seconds. Nothing plays at once; 0.25 s is five frames of 0.05
  // s, so a run of 0.3 s is enough to reach the play.
  AudioManager::PlayClip(Clip::RewardPling, false, 0.5f, 0.25f);
  EXPECT_EQ(Plays("RewardPling"), 0u);
  fx.ui.fx.Run(0.3);
  EXPECT_EQ(Plays("RewardPling"), 1u);
}

TEST_F(AudioManagerTest, AnimationsTriggerClipsByNameWhileActive) {
  Manager();
  auto& trigger = fx.ui.Element("Animated").Add<AnimationSfxTrigger>();
  const auto event = [](const char* name, Clip clip) {
    host::AnimationEvent e;
    e.functionName = name;
    // The event carries the clip as its enum number, while functionName picks which action of the
    // trigger runs.
    e.intParameter = static_cast<int>(clip);
    return e;
  };
  EXPECT_TRUE(trigger.ReceiveAnimationEvent(event("TriggerSfx", Clip::RewardPling)));
  EXPECT_EQ(Plays("RewardPling"), 1u);
  trigger.SetActive(false);
  trigger.ReceiveAnimationEvent(event("TriggerSfx", Clip::RewardPling));
  trigger.ReceiveAnimationEvent(event("TriggerSfxWithoutMusic", Clip::LevelUp));
  EXPECT_EQ(Plays("RewardPling"), 1u);
  EXPECT_EQ(Plays("LevelUp"), 0u);
  trigger.SetActive(true);
  trigger.ReceiveAnimationEvent(event("TriggerSfxWithoutMusic", Clip::LevelUp));
  EXPECT_EQ(Plays("LevelUp"), 1u);
}

TEST_F(AudioManagerTest, WithoutAManagerEveryCallIsQuiet) {
  AudioManager::PlayClip(Clip::LevelUp, false, 1.0f, 0);
  AudioManager::Mute(AudioTypeFlags::All);
  AudioManager::Unmute();
  AudioManager::PlayMusic(MusicScene::Game);
  // No manager has been made in this test yet, so the static calls have no instance to act on and
  // must leave the recorder empty.
  EXPECT_TRUE(fx.recorder.Entries().empty());

  AudioManager& manager = Manager();
  // Destroying the object must also clear the instance, or later static calls would reach a
  // manager that is gone.
  host::DestroyNow(manager.gameObject());
  EXPECT_FALSE(AudioManager::IsAvailable());
}

}  // namespace
}  // namespace fernwake::ui
