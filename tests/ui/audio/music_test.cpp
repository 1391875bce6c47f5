/*
 * Tests music from a single audio source up to the player that picks a source for a scene, and the
 * variant that steps through several songs. A test starts a fade or a dip, runs the fixture's
 * clock forward and then compares the state and volume with what the recorder noted for the named
 * source. Times are mostly run 0.05 s past a limit so that the last step of a fade is included.
 * The single source is heard at the cube of its volume, the multi-track one at the volume itself,
 * so expected values differ between the fixtures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_fixture.h"
#include "ui/audio/music_audio_source.h"
#include "ui/audio/music_player.h"

namespace fernwake::ui {
namespace {

using State = MusicAudioSource::State;

class MusicTest : public ::testing::Test {
 protected:
  // The element is called name + "Music", but the recorder knows the source by the bare name, and
  // that is the one to pass to Heard and Entries.
  MusicAudioSource& Single(const std::string& name, float songLength = 120) {
    auto& music = fx.ui.Element(name + "Music").Add<MusicAudioSource>();
    music._audioSource = &fx.Source(name, songLength);
    return music;
  }
  // The volume as heard, from the recorder.
  float Heard(const std::string& source) const { return fx.LastVolume(source).value_or(-1); }

  testing::AudioFixture fx;
  testing::ManualAudioSettings settings;
};

TEST_F(MusicTest, TheSingleSourceIsHeardAtTheCubeOfItsVolume) {
  MusicAudioSource& music = Single("Song");
  // With a duration of 0 the source is at its target and Playing before any frame runs. Heard is
  // 0.5 * 0.5 * 0.5 = 0.125.
  music.FadeIn(0.5f, 0);
  EXPECT_EQ(music.currentState(), State::Playing);
  EXPECT_FLOAT_EQ(music.volume(), 0.5f);
  EXPECT_FLOAT_EQ(Heard("Song"), 0.125f);
}

TEST_F(MusicTest, FadesRunOverTheirDurationAndIgnoreRepeats) {
  MusicAudioSource& music = Single("Song");
  music.FadeIn(1.0f, 3.0f);
  EXPECT_EQ(music.currentState(), State::FadeIn);
  EXPECT_FLOAT_EQ(Heard("Song"), 0.0f);  // the first step sets `from` exactly
  // The fade is linear in the volume: 1.5 s of 3 s gives 0.5.
  fx.ui.fx.Run(1.5);
  EXPECT_NEAR(music.volume(), 0.5f, 1e-4);
  music.FadeIn(1.0f, 3.0f);  // already fading in: nothing
  // This brings the time to 3.05 s since the first call. Had the repeat restarted the fade, it
  // would be about halfway and the state still FadeIn.
  fx.ui.fx.Run(1.55);
  EXPECT_EQ(music.currentState(), State::Playing);
  EXPECT_FLOAT_EQ(Heard("Song"), 1.0f);

  music.FadeOut(3.0f, true);
  EXPECT_EQ(music.currentState(), State::FadeOut);
  fx.ui.fx.Run(3.05);
  EXPECT_EQ(music.currentState(), State::Stopped);
  EXPECT_FLOAT_EQ(Heard("Song"), 0.0f);
  EXPECT_EQ(fx.Entries("Song", host::SoundAction::Stop).size(), 1u);
  music.FadeOut(3.0f, true);  // stopped: nothing
  EXPECT_EQ(fx.Entries("Song", host::SoundAction::Stop).size(), 1u);
}

TEST_F(MusicTest, ADipGoesDownInATenthHoldsInRealTimeAndReturnsToFullOverThreeSeconds) {
  struct Sample {
    double at;  // seconds after the dip began
    float volume;
    float tolerance;
  };
  struct Case {
    const char* name;
    float duration;
    std::vector<Sample> samples;
  };
  const std::vector<Case> cases = {
      {"held 2 s", 2.0f, {{0.1, 0.2f, 1e-4f}, {1.0, 0.2f, 1e-4f}, {2.05, 0.2f, 1e-4f}, {3.6, 0.6f, 0.02f},
                          {5.15, 1.0f, 1e-4f}, {8.0, 1.0f, 1e-4f}}},
      {"no hold", 0.0f, {{0.1, 0.2f, 1e-4f}, {6.0, 0.2f, 1e-4f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MusicAudioSource& music = Single(c.name);
    music.FadeIn(0.7f, 0);
    music.SetVolume(0.2f, c.duration);
    EXPECT_EQ(music.currentState(), State::Playing);
    const double start = fx.Now();
    for (const auto& s : c.samples) {
      // Samples are given as times since the start of the dip while Run takes a span, so the time
      // already run is subtracted.
      fx.ui.fx.Run(start + s.at - fx.Now());
      EXPECT_NEAR(music.volume(), s.volume, s.tolerance) << "at " << s.at;
      EXPECT_NEAR(Heard(c.name), s.volume * s.volume * s.volume, s.tolerance) << "at " << s.at;
    }
  }
}

TEST_F(MusicTest, ADipOfAStoppedOrFadingOutSourceSilencesIt) {
  MusicAudioSource& music = Single("Song");
  music.FadeIn(1.0f, 0);
  music.FadeOut(3.0f, true);
  fx.ui.fx.Run(1.0);
  // One second into the three-second fade-out the song can still be heard, and the call cuts it
  // off instead of dipping it. A dip would have been over after 0.1 + 2 + 3 = 5.1 s, so the 6 s
  // run below shows that no return to full volume follows.
  music.SetVolume(0.2f, 2.0f);
  EXPECT_EQ(music.currentState(), State::Stopped);
  EXPECT_FLOAT_EQ(Heard("Song"), 0.0f);
  fx.ui.fx.Run(6.0);
  EXPECT_FLOAT_EQ(Heard("Song"), 0.0f);
}

class MusicPlayerTest : public MusicTest {
 protected:
  // The base fixture and the three members below are built before this body runs, so the sources
  // exist when they are handed over, and they are set before Initialize.
  MusicPlayerTest() {
    player._gameMusicAudioSource = &game;
    player._welcomeMusicAudioSource = &welcome;
    player.Initialize(&settings);
  }
  MusicAudioSource& game = Single("Game");
  MusicAudioSource& welcome = Single("Welcome");
  MusicPlayer& player = fx.ui.Element("MusicPlayer").Add<MusicPlayer>();
};

TEST_F(MusicPlayerTest, SwitchingScenesFadesTheOldOutAndTheNewInTogether) {
  player.PlayMusic(MusicScene::Welcome);
  fx.ui.fx.Run(3.05);
  EXPECT_EQ(welcome.currentState(), State::Playing);

  player.PlayMusic(MusicScene::Welcome);  // already playing: nothing
  EXPECT_EQ(welcome.currentState(), State::Playing);
  EXPECT_EQ(fx.Entries("Welcome", host::SoundAction::Play).size(), 1u);

  player.PlayMusic(MusicScene::Game);
  EXPECT_EQ(welcome.currentState(), State::FadeOut);
  EXPECT_EQ(game.currentState(), State::FadeIn);
  fx.ui.fx.Run(1.5);
  // Both fades are linear and last 3 s, so the falling and the rising volume add up to 1 along the
  // way.
  EXPECT_NEAR(welcome.volume() + game.volume(), 1.0f, 1e-4);
  fx.ui.fx.Run(1.55);
  EXPECT_EQ(welcome.currentState(), State::Stopped);
  EXPECT_EQ(game.currentState(), State::Playing);
  EXPECT_EQ(player.activeMusicAudioSource(), &game);
}

TEST_F(MusicPlayerTest, WithMusicOffTheSceneSourceWaitsForTheSwitch) {
  settings.musicEnabled = false;
  player.PlayMusic(MusicScene::Game);
  // The source becomes the active one although nothing plays, which is how the later settings
  // change knows what to fade in.
  EXPECT_EQ(player.activeMusicAudioSource(), &game);
  EXPECT_EQ(game.currentState(), State::Stopped);
  EXPECT_TRUE(fx.Entries("Game", host::SoundAction::Play).empty());

  settings.musicEnabled = true;
  settings.FireSettingsChangedEvent();
  EXPECT_EQ(game.currentState(), State::FadeIn);
  fx.ui.fx.Run(3.05);
  settings.musicEnabled = false;
  settings.FireSettingsChangedEvent();
  EXPECT_EQ(game.currentState(), State::FadeOut);

  player.SetVolume(0.2f, 1.0f);  // passed on: a fading-out source is silenced
  EXPECT_EQ(game.currentState(), State::Stopped);
}

TEST_F(MusicPlayerTest, AnUnknownSceneIsLoggedAndPlaysTheGameMusic) {
  player.PlayMusic(static_cast<MusicScene>(7));
  EXPECT_TRUE(fx.ui.fx.logs.Contains(host::LogLevel::Error, "Cannot determine music clip for MusicScene: 7"));
  EXPECT_EQ(player.activeMusicAudioSource(), &game);
}

class MultiTrackTest : public MusicTest {
 protected:
  // Songs last 20 s. With a fade of 3 s a song waits 20 - 3 = 17 s before it fades out, and the
  // next one starts 15 s after that fade-out began, so a full round takes 32 s.
  MultiTrackTest() {
    for (const char* name : {"One", "Two", "Three"}) music._audioSources.emplace_back(&fx.Source(name, 20));
  }
  MultiTrackMusicAudioSource& music = fx.ui.Element("GameMusic").Add<MultiTrackMusicAudioSource>();
};

TEST_F(MultiTrackTest, EachSongPlaysItsLengthLessTheFadeThenTheGapThenTheNextAndTheFirstAfterTheLast) {
  music.FadeIn(1.0f, 3.0f);
  fx.ui.fx.Run(3.05);
  EXPECT_FLOAT_EQ(Heard("One"), 1.0f);  // the value itself, not its cube
  fx.ui.fx.Run(15.45);  // 18.5 s: the wait of 17 s is over, the fade-out runs on the first song
  EXPECT_EQ(music.currentState(), State::Waiting);
  // The index moves on as soon as the fade-out begins, while the first song is still sounding: 1.5
  // s into the 3 s fade it is at 0.5.
  EXPECT_EQ(music.currentSource(), 1);
  EXPECT_NEAR(Heard("One"), 0.5f, 0.02f);
  EXPECT_FALSE(fx.LastVolume("Two").has_value());
  fx.ui.fx.Run(4.55);
  EXPECT_EQ(music.currentState(), State::Stopped);
  EXPECT_TRUE(fx.Entries("Two", host::SoundAction::Play).empty());
  fx.ui.fx.Run(9.0);  // 15 s after the fade-out began
  EXPECT_EQ(fx.Entries("Two", host::SoundAction::Play).size(), 1u);
  EXPECT_EQ(music.currentState(), State::FadeIn);

  // The clock stands at 32.05 s and two more rounds take it to 96.05 s: the third song started at
  // 64 s and the first again at 96 s.
  fx.ui.fx.Run(2 * (17 + 15.0));
  EXPECT_EQ(fx.Entries("Three", host::SoundAction::Play).size(), 1u);
  EXPECT_EQ(music.currentSource(), 0);
  EXPECT_EQ(fx.Entries("One", host::SoundAction::Play).size(), 2u);
}

TEST_F(MultiTrackTest, AFadeInWhilePlayingRestartsTheSongsWaitFromItsFullLength) {
  music.FadeIn(1.0f, 3.0f);
  fx.ui.fx.Run(10.0);
  music.FadeIn(1.0f, 3.0f);  // as a settings change does
  fx.ui.fx.Run(10.0);        // 20 s in: the first wait would have ended at 17 s
  EXPECT_EQ(music.currentState(), State::Playing);
  EXPECT_EQ(music.currentSource(), 0);
  // The second call came at 10 s, so its wait of 17 s ends at 27 s, and 27.1 s is just past it.
  fx.ui.fx.Run(7.1);
  EXPECT_EQ(music.currentState(), State::Waiting);
}

TEST_F(MultiTrackTest, ADipInTheGapStartsTheNextSongWhenItEnds) {
  music.FadeIn(1.0f, 0);
  fx.ui.fx.Run(18.0);
  ASSERT_EQ(music.currentState(), State::Waiting);
  // The dip replaces what was left of the gap: the next song starts after 0.1 + 1 + 3 = 4.1 s, at
  // 22.1 s instead of 32 s.
  music.SetVolume(0.2f, 1.0f);
  EXPECT_EQ(music.currentState(), State::Waiting);
  fx.ui.fx.Run(4.0);  // 0.1 s + 1 s + 3 s
  EXPECT_EQ(music.currentState(), State::Waiting);
  fx.ui.fx.Run(0.15);
  EXPECT_EQ(music.currentState(), State::FadeIn);
  EXPECT_EQ(fx.Entries("Two", host::SoundAction::Play).size(), 1u);
}

TEST_F(MultiTrackTest, APauseStopsTheSongAndResumingFadesInTheNext) {
  fx.ui.fx.Background(5);  // before any music: nothing
  EXPECT_EQ(music.currentSource(), 0);
  music.FadeIn(1.0f, 0);
  // The pause stops the first song and moves the index on, so coming back fades in the second song
  // rather than resuming the first.
  fx.ui.fx.Background(5);
  EXPECT_EQ(fx.Entries("One", host::SoundAction::Stop).size(), 1u);
  EXPECT_EQ(music.currentSource(), 1);
  EXPECT_EQ(music.currentState(), State::FadeIn);
  EXPECT_EQ(fx.Entries("Two", host::SoundAction::Play).size(), 1u);
}

TEST(MultiTrackWithoutSongsTest, FadingInLogsAnErrorAndStaysSilent) {
  testing::AudioFixture fx;
  auto& music = fx.ui.Element("GameMusic").Add<MultiTrackMusicAudioSource>();
  music.FadeIn(1.0f, 3.0f);
  fx.ui.fx.Run(30);
  music.SetVolume(0.2f, 1.0f);
  music.FadeOut(3.0f, true);
  EXPECT_TRUE(fx.ui.fx.logs.Contains(host::LogLevel::Error, "GameMusic has no songs"));
  EXPECT_EQ(music.currentState(), State::Stopped);
  // No call above may reach a sound source, so the recorder stays empty throughout.
  EXPECT_TRUE(fx.recorder.Entries().empty());
  // With an empty list an index of 3 has nothing to point at and the current source stays 0.
  music.SetCurrentSource(3);
  EXPECT_EQ(music.currentSource(), 0);
}

}  // namespace
}  // namespace fernwake::ui
