/*
 * Checks when a SoundSource counts as playing, which levels a SoundMixer accepts, and what an
 * AudioRecorder notes of both. Playing time advances with the host's frames, so the tests move it
 * with Step and Run and then read isPlaying(). Refused calls are seen through their return values
 * and the captured log.
 */
#include "host/audio/sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

class SoundTest : public ::testing::Test {
 protected:
  HeadlessHost fx;
  // It is never handed to the source or the mixer: existing during the test is enough for it to
  // collect their actions.
  AudioRecorder recorder;
  std::shared_ptr<SoundMixer> mixer = std::make_shared<SoundMixer>("Master", std::vector<std::string>{"MusicVolume", "SFXVolume"});
  SoundSource& source = GameObject::Create("Sfx").Add<SoundSource>();
};

TEST_F(SoundTest, PlayingFlagFollowsTheUnscaledFrameClock) {
  enum Kind { Run, Away, Frozen };  // Frozen: frames at time scale 0
  // Frozen frames do count, because the clock is unscaled: 0.5 + 0.25 + 0.15 is 0.9 s and still
  // playing, and another 0.2 passes the 1 s length. Without the frozen 0.25 the total would be
  // 0.85 and the last row would fail.
  struct Step {
    Kind kind;
    double seconds;
    bool playing;
  };
  // A 1 s clip: the 10 s in the background and the frozen game count for nothing, the frames do.
  const Step steps[] = {
      {Run, 0.5, true}, {Away, 10, true}, {Frozen, 0.25, true}, {Run, 0.15, true}, {Run, 0.2, false},
  };
  source.clip = SoundClip::Create("Ambience", 1.0f);
  fx.Step();
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "after " << s.seconds << " s of kind " << s.kind);
    if (s.kind == Away) {
      fx.Background(s.seconds);
    } else {
      // Set on every run, so a frozen step does not leave the next one at scale 0.
      fx.host.SetTimeScale(s.kind == Frozen ? 0.0f : 1.0f);
      fx.Run(s.seconds);
    }
    EXPECT_EQ(source.isPlaying(), s.playing);
  }
}

TEST_F(SoundTest, OneShotsPlayOverTheClipAndStopEndsAll) {
  source.clip = SoundClip::Create("Loop", 0.1f);
  source.loop = true;
  source.Play();
  // Fifty times the length of the clip.
  fx.Run(5);
  EXPECT_TRUE(source.isPlaying());  // a loop plays until stopped
  source.Stop();
  EXPECT_FALSE(source.isPlaying());

  // The flag covers one-shots as well: this 0.5 s clip is playing at 0.3 s and over at 0.6 s.
  source.PlayOneShot(SoundClip::Create("Pling", 0.5f), 0.3f);
  fx.Run(0.3);
  EXPECT_TRUE(source.isPlaying());
  fx.Run(0.3);
  EXPECT_FALSE(source.isPlaying());

  source.PlayOneShot(SoundClip::Create("Pling", 0.5f));
  source.Stop();
  EXPECT_FALSE(source.isPlaying());

  source.PlayOneShot(nullptr);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning, "PlayOneShot without a clip"));
}

TEST_F(SoundTest, NothingPlaysWithoutAClipOrWhileDisabled) {
  source.Play();
  EXPECT_FALSE(source.isPlaying());

  source.clip = SoundClip::Create("Click", 1.0f);
  source.SetEnabled(false);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  source.SetEnabled(true);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  source.gameObject().SetActive(false);  // going away silences it
  // Activating the object again does not resume what was playing.
  source.gameObject().SetActive(true);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SoundTest, MixerTakesOnlyItsExposedLevels) {
  EXPECT_EQ(mixer->GetFloat("MusicVolume"), 0.0f);
  // This is the natural logarithm: 20 times -0.693 is -13.86, where base 10 would give about
  // -6.02.
  EXPECT_TRUE(mixer->SetFloat("MusicVolume", 20.0f * std::log(0.5f)));
  EXPECT_NEAR(*mixer->GetFloat("MusicVolume"), -13.86f, 0.01f);

  const float silence = -std::numeric_limits<float>::infinity();
  // Minus infinity, the logarithm of zero volume, is a valid level, while NaN below is refused and
  // leaves the old level in place.
  EXPECT_TRUE(mixer->SetFloat("SFXVolume", silence));
  EXPECT_EQ(mixer->GetFloat("SFXVolume"), silence);

  EXPECT_FALSE(mixer->SetFloat("AmbienceVolume", -80));
  EXPECT_FALSE(mixer->GetFloat("AmbienceVolume"));
  EXPECT_FALSE(mixer->SetFloat("SFXVolume", std::nanf("")));
  EXPECT_EQ(mixer->GetFloat("SFXVolume"), silence);
  // Three calls were refused but only two errors are logged, so a refusal does not always leave a
  // message.
  EXPECT_EQ(fx.logs.Count(LogLevel::Error), 2u);
}

TEST_F(SoundTest, RecorderLogsEachActionWithItsFrameAndRoutedLevel) {
  source.mixer = mixer;
  source.mixerParameter = "SFXVolume";
  source.clip = SoundClip::Create("Ambience", 2.0f);
  fx.Step(2);
  mixer->SetFloat("SFXVolume", -6);
  source.SetVolume(1.5f);  // clamped
  source.Play();
  fx.Step();
  source.PlayOneShot(SoundClip::Create("LevelUp", 1.0f), 0.5f);
  source.Stop();

  const auto& e = recorder.Entries();
  // Assigning the mixer, the parameter and the clip leaves no entry; only the five actions do.
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].action, SoundAction::MixerLevel);
  EXPECT_EQ(e[0].source, "Master");
  // For a mixer entry the source field holds the mixer's name and the clip field the parameter's.
  EXPECT_EQ(e[0].clip, "SFXVolume");
  EXPECT_EQ(e[0].value, -6);
  EXPECT_EQ(e[1].action, SoundAction::Volume);
  EXPECT_EQ(e[1].value, 1.0f);
  EXPECT_EQ(e[2].action, SoundAction::Play);
  EXPECT_EQ(e[2].frame, 2);
  EXPECT_EQ(e[2].clip, "Ambience");
  // The level of the routed parameter is noted with the play, so the -6 set earlier appears here.
  EXPECT_EQ(e[2].mixerLevel, -6.0f);
  EXPECT_EQ(e[3].action, SoundAction::PlayOneShot);
  EXPECT_EQ(e[3].frame, 3);
  EXPECT_EQ(e[3].clip, "LevelUp");
  EXPECT_EQ(e[3].value, 0.5f);
  EXPECT_EQ(e[3].source, "Sfx");
  EXPECT_GT(e[3].time, e[2].time);
  EXPECT_EQ(e[4].action, SoundAction::Stop);
  // The filter matches the exact action, so the one-shot is not counted as a Play.
  EXPECT_EQ(recorder.Entries(SoundAction::Play).size(), 1u);
}

}  // namespace
}  // namespace host
