#pragma once
// The spawned particle effects by ParticleType. Each value is a template: callers instantiate it
// (at a position or under a parent) and play the copy.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "app/currency/currency.h"
#include "foundation/text/enum_types.h"
#include "host/scenes/template.h"
#include "ui/collections/asset_collection.h"
#include "ui/collections/manifest_loader.h"
#include "ui/particles/spawned_particles.h"

namespace fernwake::ui {

enum class ParticleType : int32_t {
  GoldFountain = 0, CashFountain = 1, SceneryDestroy = 2, UICashReward = 3, UIGoldReward = 4, UIXpReward = 5,
  UIBasicTokenReward = 6, UIExploreTokenReward = 7, UIWildTokenReward = 8, RoadPlacement = 9,
};

using ParticlesTemplatePtr = std::shared_ptr<const host::Template<SpawnedParticles>>;

namespace entries {
struct Particles : SerializableDictionary<ParticleType, ParticlesTemplatePtr> {
  using SerializableDictionary::SerializableDictionary;
};
}  // namespace entries

class ParticlesAssetCollection
    : public DictionaryAssetCollection<entries::Particles, ParticleType, ParticlesTemplatePtr,
                                       ParticlesAssetCollection> {
 public:
  using Particles = entries::Particles;

  // The reward burst of a currency; none for a currency without one.
  static ParticlesTemplatePtr GetCurrencyRewardParticles(foundation::CurrencyType currencyType);
  static ParticlesTemplatePtr GetCurrencyRewardParticles(const app::Currency& currency);

  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

}  // namespace fernwake::ui

namespace fernwake::foundation {

template <>
struct EnumInfo<ui::ParticleType> {
  using E = ui::ParticleType;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"GoldFountain", E::GoldFountain},
      {"CashFountain", E::CashFountain},
      {"SceneryDestroy", E::SceneryDestroy},
      {"UICashReward", E::UICashReward},
      {"UIGoldReward", E::UIGoldReward},
      {"UIXpReward", E::UIXpReward},
      {"UIBasicTokenReward", E::UIBasicTokenReward},
      {"UIExploreTokenReward", E::UIExploreTokenReward},
      {"UIWildTokenReward", E::UIWildTokenReward},
      {"RoadPlacement", E::RoadPlacement},
  };
};

}  // namespace fernwake::foundation
