/*
 * Turns manifest entries into effect templates and picks the template that belongs to a currency.
 * EntryFromManifest resolves the key and all particle settings up front and captures them in a
 * factory, so a failed lookup shows while loading and not when an effect is spawned. The factory
 * calls BuildEffect, which assembles a new object from those settings.
 */
#include "ui/particles/particles_asset_collection.h"

#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/fx/particle_system.h"
#include "ui/particles/spawned_reward_particles.h"

namespace fernwake::ui {

using foundation::CurrencyType;

ParticlesTemplatePtr ParticlesAssetCollection::GetCurrencyRewardParticles(CurrencyType currencyType) {
  // A currency without a case gives null, so callers must test the result before instantiating it.
  switch (currencyType) {
    case CurrencyType::Cash: return GetAsset(ParticleType::UICashReward);
    case CurrencyType::Gold: return GetAsset(ParticleType::UIGoldReward);
    case CurrencyType::XP: return GetAsset(ParticleType::UIXpReward);
    case CurrencyType::BasicToken: return GetAsset(ParticleType::UIBasicTokenReward);
    case CurrencyType::ExploreToken: return GetAsset(ParticleType::UIExploreTokenReward);
    case CurrencyType::WildToken: return GetAsset(ParticleType::UIWildTokenReward);
    default: return nullptr;
  }
}

ParticlesTemplatePtr ParticlesAssetCollection::GetCurrencyRewardParticles(const app::Currency& currency) {
  return GetCurrencyRewardParticles(currency.ToCurrencyType());
}

namespace {

// Builds the effect's object: one child per particle system, each with its renderer, all listed on
// the effect.
SpawnedParticles& BuildEffect(const std::string& name, const std::vector<std::shared_ptr<host::ParticleSettings>>& systems,
                              bool reward) {
  host::GameObject& root = host::GameObject::Create(name);
  // Both branches yield a base reference, but the object keeps its own type, so the virtual Play
  // still reaches the reward version.
  SpawnedParticles& effect = reward ? root.Add<SpawnedRewardParticles>() : root.Add<SpawnedParticles>();
  for (const auto& settings : systems) {
    // Each child hangs under the root, the object that SpawnedParticles later destroys.
    host::GameObject& child = host::GameObject::Create(settings->name, &root);
    auto& system = child.Add<host::ParticleSystem>();
    system.Apply(*settings);
    // System and renderer are appended in the same round, so equal indexes in the two lists belong
    // to the same child.
    effect._particleSystems.emplace_back(&system);
    effect._particleRenderers.emplace_back(&child.Add<host::ParticleSystemRenderer>());
  }
  return effect;
}

}  // namespace

std::optional<ParticlesAssetCollection::Entry> ParticlesAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  ParticleType key{};
  if (!assets.Key(entry.key(), key)) return std::nullopt;
  if (!entry.has_particles()) {
    assets.Fail("no particle effect given");
    return std::nullopt;
  }
  std::vector<std::shared_ptr<host::ParticleSettings>> systems;
  for (const std::string& name : entry.particles().system()) {
    std::shared_ptr<host::ParticleSettings> settings;
    // One unresolved name drops the whole entry, so no effect is built from part of its list.
    if (!assets.Asset(name, "particle settings", settings)) return std::nullopt;
    systems.push_back(std::move(settings));
  }
  const bool reward = entry.particles().reward();
  // The factory holds its own copies of the name and the list, because it can run after the
  // manifest entry is gone. The shared pointers keep the settings alive, and all effects built
  // from this template use the same ones.
  return Entry(key, std::make_shared<const host::Template<SpawnedParticles>>(
                        entry.key(), [name = entry.key(), systems, reward]() -> SpawnedParticles& {
                          return BuildEffect(name, systems, reward);
                        }));
}

}  // namespace fernwake::ui
