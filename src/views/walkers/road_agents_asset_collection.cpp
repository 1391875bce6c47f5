/*
 * Turns manifest entries into the shared settings of each walker kind and looks them up by key.
 * Animations are read first and indexed by name; states, transitions and behaviour sprites then
 * refer to those same objects, which is what lets the settings match them by pointer. Errors come
 * in two grades: assets.Fail with an empty result gives up the whole entry, while Skip logs and
 * drops just the part that cannot be used. KeepKinds later removes entries whose key belongs to no
 * walker kind.
 */
#include "views/walkers/road_agents_asset_collection.h"

#include <cmath>
#include <map>
#include <utility>

#include "host/core/log.h"

namespace fernwake::views {

namespace {

constexpr const char* kPrefix = "[RoadAgentsAssetCollection] ";

namespace pb = ui::manifest_pb;

void Skip(const std::string& key, const std::string& what) {
  host::EngineLog::Error(std::string(kPrefix) + "'" + key + "': " + what + ", skipped");
}

// The frames of a manifest animation; false after assets.Fail. No frames is an empty description.
bool ReadDefinition(const pb::SpriteAnimation& value, ui::ManifestAssets& assets,
                    foundation::AnimatedSpriteDefinition& definition) {
  definition = {};
  if (!assets.Sprites(value.sprite(), definition._sprites)) return false;
  // An empty mode keeps the definition's default; a mode that cannot be read fails the animation.
  if (!value.mode().empty() && !assets.AnimationMode(value.mode(), definition._animationMode)) return false;
  // Returns before the rate is looked at, so an animation without frames may leave it unset.
  if (value.sprite_size() == 0) return true;
  const float fps = value.frames_per_second();
  // NaN compares false with everything, so the test against zero alone would let it through.
  if (!std::isfinite(fps) || fps <= 0) return assets.Fail("an animation needs a positive frame rate");
  definition._framesPerSecond = fps;
  return true;
}

bool HasFrames(const RoadAgentAnimationDefinition& definition) {
  const auto& headings = definition.DirectionalSprites()._directionalSprites;
  if (headings.empty()) return false;
  // One empty heading is enough to refuse, since a walker turning that way would have nothing to
  // show. Child frames are not looked at.
  for (const auto& heading : headings) {
    const auto& sprites = heading.GetAnimatedSpriteDefinition().Sprites();
    if (!sprites || sprites->empty()) return false;
  }
  return true;
}

std::optional<walkers::AgentAnimationType> AnimationType(const std::string& name) {
  // The match is exact, case included; other names give none, and the caller skips those sprites.
  if (name == "Idle") return walkers::AgentAnimationType::Idle;
  if (name == "Walk") return walkers::AgentAnimationType::Walk;
  return std::nullopt;
}

bool Finite(float value) { return std::isfinite(value); }

}  // namespace

std::optional<RoadAgentsAssetCollection::Entry> RoadAgentsAssetCollection::EntryFromManifest(
    const pb::CollectionEntry& entry, ui::ManifestAssets& assets) {
  if (!entry.has_road_agent()) {
    assets.Fail("not a road agent entry");
    return std::nullopt;
  }
  const pb::RoadAgentValue& value = entry.road_agent();
  const std::string& key = entry.key();

  std::map<std::string, RoadAgentAnimationDefinitionPtr> animations;
  for (const pb::RoadAgentAnimationValue& a : value.animation()) {
    foundation::DirectionalSprites headings;
    for (const pb::DirectionalSpriteValue& h : a.heading()) {
      foundation::DirectionalSprite heading;
      if (!ReadDefinition(h.animation(), assets, heading._animatedSpriteDefinition)) return std::nullopt;
      for (const pb::SpriteAnimation& child : h.child()) {
        foundation::AnimatedSpriteDefinition definition;
        if (!ReadDefinition(child, assets, definition)) return std::nullopt;
        heading._childAnimatedSpriteDefinitions.push_back(std::move(definition));
      }
      heading._flipped = h.flipped();
      headings._directionalSprites.push_back(std::move(heading));
    }
    const host::Vector3 offset{a.offset().x(), a.offset().y(), 0};
    // A manifest without a scale means full size, not the zeros its unset fields would read as.
    // Offsets stay in the plane with z 0.
    const host::Vector3 scale = a.has_scale() ? host::Vector3{a.scale().x(), a.scale().y(), 1} : host::Vector3{1, 1, 1};
    if (!Finite(a.speed()) || !Finite(offset.x) || !Finite(offset.y) || !Finite(scale.x) || !Finite(scale.y)) {
      assets.Fail("animation '" + a.name() + "' has a value that is not a number");
      return std::nullopt;
    }
    // States and transitions refer to animations by name, so a second one of the same name would
    // be ambiguous. The map would silently keep the first.
    if (animations.contains(a.name())) {
      assets.Fail("two animations named '" + a.name() + "'");
      return std::nullopt;
    }
    animations.emplace(a.name(), std::make_shared<const RoadAgentAnimationDefinition>(a.name(), std::move(headings),
                                                                                      a.speed(), offset, scale));
  }
  const auto find = [&](const std::string& name) -> RoadAgentAnimationDefinitionPtr {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : it->second;
  };

  std::vector<RoadAgentBehaviourSettings::State> states;
  for (const pb::RoadAgentStateValue& s : value.state()) {
    RoadAgentAnimationDefinitionPtr definition = find(s.animation());
    if (definition == nullptr) {
      Skip(key, "the state of no animation '" + s.animation() + "'");
      continue;
    }
    if (!HasFrames(*definition)) {
      Skip(key, "the state '" + s.animation() + "' without frames");
      continue;
    }
    const float lo = s.min_duration(), hi = s.max_duration();
    // Equal bounds are fine and give a fixed duration, zero included; 3 to 2 is refused.
    if (!Finite(lo) || !Finite(hi) || lo < 0 || hi < lo) {
      Skip(key, "the state '" + s.animation() + "' with a bad duration");
      continue;
    }
    states.push_back({definition, foundation::SerializedFloatRange(lo, hi)});
  }
  // The view neither updates nor draws its agent without a current state, so a kind must have at
  // least one.
  if (states.empty()) {
    assets.Fail("no state with frames");
    return std::nullopt;
  }
  // Reads the finished list of states, so transitions have to come after them. An animation may
  // exist and still be no state, because its state was skipped or never listed.
  const auto isState = [&](const RoadAgentAnimationDefinitionPtr& definition) {
    for (const auto& state : states)
      if (state._roadAgentAnimationDefinition == definition) return true;
    return false;
  };

  std::vector<RoadAgentBehaviourSettings::Transition> transitions;
  for (const pb::RoadAgentTransitionValue& t : value.transition()) {
    RoadAgentAnimationDefinitionPtr from = find(t.from());
    if (from == nullptr || !isState(from)) {
      Skip(key, "the transition from '" + t.from() + "', which is no state");
      continue;
    }
    RoadAgentBehaviourSettings::Transition transition{from, {}};
    for (const std::string& to : t.to()) {
      RoadAgentAnimationDefinitionPtr target = find(to);
      if (target == nullptr || !isState(target)) {
        Skip(key, "the transition from '" + t.from() + "' to '" + to + "', which is no state");
        continue;
      }
      // Repeated targets are kept and act as weights: A, A, B leads to A in two of three draws.
      transition._to.push_back(std::move(target));
    }
    // Dropping the empty transition changes what follows: GetNextState then finds none for the
    // state and draws a random one, whereas an empty target list would hold the walker in the
    // state it has.
    if (transition._to.empty()) {
      Skip(key, "the transition from '" + t.from() + "' to no state");
      continue;
    }
    transitions.push_back(std::move(transition));
  }

  std::vector<RoadAgentBehaviourSettings::AgentBehaviourSprites> behaviourSprites;
  for (const pb::RoadAgentBehaviourSpritesValue& b : value.behaviour_sprites()) {
    const auto type = AnimationType(b.type());
    RoadAgentAnimationDefinitionPtr definition = find(b.animation());
    // The animation need not be a state here, only have frames for each heading. When a type is
    // listed twice, GetAnimationsFor returns the first.
    if (!type || definition == nullptr || !HasFrames(*definition)) {
      Skip(key, "the behaviour sprites '" + b.type() + "' of animation '" + b.animation() + "'");
      continue;
    }
    behaviourSprites.push_back({*type, std::move(definition)});
  }

  std::optional<foundation::AnimatedSpriteDefinitionAsset> remove;
  // Without frames the asset stays absent, and a removed walker only fades.
  if (value.remove_animation().sprite_size() > 0) {
    foundation::AnimatedSpriteDefinitionAsset asset;
    if (!ReadDefinition(value.remove_animation(), assets, asset._animatedSpriteDefinition)) return std::nullopt;
    // A removal without a mode gets Single instead of the default that ReadDefinition leaves; a
    // named mode was already read above.
    asset._animatedSpriteDefinition._animationMode = value.remove_animation().mode().empty()
                                                         ? foundation::AnimationMode::Single
                                                         : asset._animatedSpriteDefinition._animationMode;
    remove = std::move(asset);
  }
  // Presence is tested rather than the value, so an explicit 0 stays 0. The defaults repeat those
  // of the RoadAgentAssetSettings constructor.
  const float minOffset = value.has_min_random_y_offset() ? value.min_random_y_offset() : -2.0f;
  const float maxOffset = value.has_max_random_y_offset() ? value.max_random_y_offset() : 4.0f;
  if (!Finite(minOffset) || !Finite(maxOffset) || maxOffset < minOffset) {
    assets.Fail("a bad random offset range");
    return std::nullopt;
  }
  return Entry(key, std::make_shared<const RoadAgentAssetSettings>(
                        key, RoadAgentBehaviourSettings(std::move(states), std::move(transitions), std::move(behaviourSprites)),
                        std::move(remove), minOffset, maxOffset));
}

size_t RoadAgentsAssetCollection::LoadShipped(const host::AssetStore& store,
                                              const ui::PreparsedCollectionManifests* preparsed) {
  return ui::LoadCollectionFile(*this, ManifestPath, store, preparsed);
}

size_t RoadAgentsAssetCollection::KeepKinds(const app::WalkerPropertiesList& kinds) {
  size_t dropped = 0;
  // The predicate also logs and counts, so each entry that goes is reported once and adds one to
  // the result.
  std::erase_if(Assets(), [&](const Entry& entry) {
    const bool known = kinds.GetWalkerProperties([&](const app::WalkerProperties& w) {
      return w.BaseKey() == entry.Key();
    }) != nullptr;
    if (!known) {
      Skip(entry.Key(), "no walker kind of that key");
      ++dropped;
    }
    return !known;
  });
  // The cache is rebuilt only when entries went and this collection is the current instance.
  if (dropped > 0 && Instance() == this) BuildAssetCache();
  return dropped;
}

RoadAgentAssetSettingsPtr RoadAgentsAssetCollection::Find(const std::string& baseKey) {
  // Checked before the lookup, so an unknown key is logged and gives null, which
  // RoadAgentView::Initialize accepts by reporting it and leaving the view as it was.
  if (ContainsAsset(baseKey)) return GetAsset(baseKey);
  host::EngineLog::Error("Missing RoadAgentAnimationDefinition for key '" + baseKey + "'");
  return nullptr;
}

}  // namespace fernwake::views
