#pragma once
// An audio manager with one effect source and a short clip for each clip key given, for tests of
// views that sound: it counts what was played, by clip name.
//
//   testing::EffectSounds sounds{Clip::Woosh};
//   EXPECT_EQ(sounds.Plays("Woosh"), 5u);

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "foundation/text/enum_extensions.h"
#include "host/audio/sound.h"
#include "host/core/game_object.h"
#include "ui/audio/audio_asset_collection.h"
#include "ui/audio/audio_manager.h"
#include "ui/audio/sound_effect_player.h"

namespace fernwake::ui::testing {

class EffectSounds {
 public:
  // Needs a host (the test's fixture) that outlives it.
  EffectSounds(std::initializer_list<Clip> clips) {
    for (Clip clip : clips) {
      collection.Assets().emplace_back(clip, host::SoundClip::Create(foundation::EnumExtensions::EnumName(clip), 0.01f));
    }
    collection.Initialize();
    host::GameObject& audio = host::GameObject::Create("Audio");
    audio.SetActive(false);
    auto& manager = audio.Add<AudioManager>();
    auto& player = host::GameObject::Create("SfxPlayer", &audio).Add<SoundEffectPlayer>();
    player._sfxAudioSource = &host::GameObject::Create("Sfx", &audio).Add<host::SoundSource>();
    manager._soundEffectPlayer = &player;
    audio.SetActive(true);
  }
  ~EffectSounds() { AudioAssetCollection::ResetForTesting(); }
  EffectSounds(const EffectSounds&) = delete;
  EffectSounds& operator=(const EffectSounds&) = delete;

  size_t Plays(std::string_view clip) const {
    size_t n = 0;
    for (const auto& e : recorder.Entries(host::SoundAction::PlayOneShot)) n += e.clip == clip ? 1 : 0;
    return n;
  }

  AudioAssetCollection collection;
  host::AudioRecorder recorder;
};

}  // namespace fernwake::ui::testing
