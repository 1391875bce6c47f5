/*
 * Checks the shipped effect assets end to end: that sound and particle lookups resolve, that
 * currencies pick the right burst, and how a gold burst behaves once played. The fixture loads the
 * asset folder, builds the collections from it and hands them to an AssetCollections component;
 * the tests then read them back through the static GetAsset calls. Because that lookup state is
 * static, it has to be filled before a test body and reset after it.
 */
#include "ui/particles/particles_asset_collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/assets/asset_store.h"
#include "host/audio/sound.h"
#include "host/core/game_object.h"
#include "host/scenes/template.h"
#include "host/storage/prefs.h"
#include "ui/audio/audio_asset_collection.h"
#include "ui/audio/audio_manager.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "ui/particles/spawned_reward_particles.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using foundation::CurrencyType;

// The shipped manifests over the shipped stand-in assets.
class ShippedEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store.LoadFolder("Assets");
    collections = std::make_unique<UiAssetCollections>(store);
    host::GameObject::Create("Collections").Add<AssetCollections>(collections->All());
  }
  void TearDown() override {
    AudioAssetCollection::ResetForTesting();
    ParticlesAssetCollection::ResetForTesting();
  }

  // Members are built top to bottom and destroyed in reverse, so prefs outlives the scope that
  // points at it and store outlives the collections built from it.
  testing::UiFixture ui{0.05f};
  host::MemoryPrefStore prefs;
  host::ScopedEnginePrefs prefsScope{prefs};
  host::AssetStore store;
  std::unique_ptr<UiAssetCollections> collections;
};

TEST_F(ShippedEffectsTest, EveryClipAndEveryEffectIsThere) {
  for (const auto& [name, clip] : foundation::EnumInfo<Clip>::Values) {
    auto sound = AudioAssetCollection::GetAsset(clip);
    ASSERT_NE(sound, nullptr) << name;
    EXPECT_EQ(sound->name, name);
  }
  for (const auto& [name, type] : foundation::EnumInfo<ParticleType>::Values) {
    EXPECT_NE(ParticlesAssetCollection::GetAsset(type), nullptr) << name;
  }
  // ui exists before SetUp runs, so this also catches warnings and errors logged while the folder
  // was loaded.
  EXPECT_EQ(ui.fx.logs.Count(host::LogLevel::Warning) + ui.fx.logs.Count(host::LogLevel::Error), 0u);
}

TEST_F(ShippedEffectsTest, CurrencyRewardsMapToTheirBursts) {
  struct Case {
    CurrencyType currency;
    // Empty means the currency has no burst and the lookup has to return null.
    std::optional<ParticleType> effect;
  };
  const std::vector<Case> cases = {
      {CurrencyType::Cash, ParticleType::UICashReward},
      {CurrencyType::Gold, ParticleType::UIGoldReward},
      {CurrencyType::XP, ParticleType::UIXpReward},
      {CurrencyType::BasicToken, ParticleType::UIBasicTokenReward},
      {CurrencyType::ExploreToken, ParticleType::UIExploreTokenReward},
      {CurrencyType::WildToken, ParticleType::UIWildTokenReward},
      {CurrencyType::Crane, std::nullopt},
      {CurrencyType::Unknown, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.currency));
    const ParticlesTemplatePtr found = ParticlesAssetCollection::GetCurrencyRewardParticles(c.currency);
    if (c.effect) {
      EXPECT_EQ(found, ParticlesAssetCollection::GetAsset(*c.effect));
    } else {
      EXPECT_EQ(found, nullptr);
    }
  }
}

TEST_F(ShippedEffectsTest, ARewardBurstPlinksThreeTimesAQuarterSecondApartAndRemovesItself) {
  host::GameObject& audio = host::GameObject::Create("Audio");
  // Kept inactive until the player is assigned, so the manager does not come to life with
  // _soundEffectPlayer still unset.
  audio.SetActive(false);
  auto& manager = audio.Add<AudioManager>();
  auto& player = host::GameObject::Create("SfxPlayer").Add<SoundEffectPlayer>();
  player._sfxAudioSource = &host::GameObject::Create("Sfx").Add<host::SoundSource>();
  manager._soundEffectPlayer = &player;
  audio.SetActive(true);
  host::AudioRecorder recorder;

  SpawnedParticles& effect = host::Instantiate(*ParticlesAssetCollection::GetAsset(ParticleType::UIGoldReward));
  ASSERT_NE(dynamic_cast<SpawnedRewardParticles*>(&effect), nullptr);
  ASSERT_EQ(effect._particleSystems.size(), 2u);
  // The ref turns false once the object is destroyed, which a plain reference could not show.
  host::Ref<host::GameObject> object(&effect.gameObject());
  const double start = ui.fx.clocks().time;
  effect.Play();
  ui.fx.Run(1.0);
  std::vector<double> plings;
  for (const auto& e : recorder.Entries(host::SoundAction::PlayOneShot)) {
    EXPECT_EQ(e.clip, "RewardPling");
    plings.push_back(e.time - start);
  }
  ASSERT_EQ(plings.size(), 3u);
  EXPECT_NEAR(plings[0], 0.0, 1e-6);
  // Time moves in 0.05 s frames, so a pling may land one frame off; 0.051 allows that frame and a
  // little rounding.
  EXPECT_NEAR(plings[1], 0.25, 0.051);
  EXPECT_NEAR(plings[2], 0.5, 0.051);

  // Played with a sorting order the burst sounds nothing.
  SpawnedParticles& quiet = host::Instantiate(*ParticlesAssetCollection::GetAsset(ParticleType::UIGoldReward));
  recorder.Clear();
  quiet.Play(5);
  ui.fx.Run(1.0);
  EXPECT_TRUE(recorder.Entries(host::SoundAction::PlayOneShot).empty());

  ui.fx.Run(3.0);  // Confetti: 1 s + up to 2 s
  // 5 s have run since the first Play, well past the 3 s its longest confetti can last. The quiet
  // burst is not checked here.
  EXPECT_FALSE(object);
}

}  // namespace
}  // namespace fernwake::ui
