/*
 * Ties one agent to its renderers: Initialize subscribes to the agent's events and enters a random
 * state, then each frame advances the agent and refreshes position, frames, state and visibility
 * through UpdateView. A change of the agent's animation runs the same UpdateView between frames.
 * Removal first cuts the ties to the agent, then either destroys the object at once, when the view
 * is inactive, or leaves that to a routine. The agent is held by raw pointer, so RoadAgent()
 * checks the island's lifetime before handing it out. Once set, _removing stays set and stops
 * frames, clicks and animation changes.
 */
#include "views/walkers/road_agent_view.h"

#include <algorithm>
#include <utility>

#include "host/core/layers.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/math/random.h"
#include "views/island/overlays/overlay_kinds.h"
#include "views/island/overlays/overlay_type.h"

namespace fernwake::views {

namespace {

constexpr const char* kPrefix = "[RoadAgentView] ";

// The kinds whose headings carry fewer child frames than the view has child renderers, reported once each.
std::set<std::string>& ReportedShortChildLists() {
  // One set shared by all views, so many walkers of the same kind give a single report.
  static std::set<std::string> reported;
  return reported;
}

// Animated with more than one frame, otherwise still.
void ShowFrames(GridObjectRenderer& renderer, const foundation::AnimatedSpriteDefinition& definition) {
  const foundation::SharedSpriteList& sprites = definition.Sprites();
  // A missing list counts as zero frames.
  const size_t count = sprites ? sprites->size() : 0;
  foundation::AnimatedSprite* animated = renderer.AnimatedSprite();
  if (count > 1 && animated != nullptr) {
    animated->SetEnabled(true);
    animated->Play(definition);
    return;
  }
  // The animator goes off before the still is set, so that it cannot write a frame of its earlier
  // animation over it. With no frames the sprite becomes null and nothing of the former heading
  // stays visible.
  if (animated != nullptr) animated->SetEnabled(false);
  if (host::SpriteRendererComponent* sprite = renderer.Renderer()) sprite->sprite = count > 0 ? sprites->front() : nullptr;
}

}  // namespace

// The base is built before _parts, so it takes its reference from the parameter while that still
// holds the group; the move comes after.
RoadAgentView::RoadAgentView(RoadAgentViewParts parts)
    : GridObjectBaseView(host::Ref<IGridObjectRendererGroup>(parts.rendererGroup.get())), _parts(std::move(parts)) {}

void RoadAgentView::ResetReportsForTesting() { ReportedShortChildLists().clear(); }

walkers::RoadAgent* RoadAgentView::RoadAgent() const {
  // An expired lifetime means the island is gone and the raw pointer may dangle, so it is not
  // handed out even though it is not null.
  return _roadAgent != nullptr && !_islandLifetime.expired() ? _roadAgent : nullptr;
}

void RoadAgentView::Initialize(walkers::RoadAgent& roadAgent, RoadAgentAssetSettingsPtr settings,
                               const RoadAgentViewDependencies& dependencies) {
  if (settings == nullptr) {
    host::EngineLog::Error(std::string(kPrefix) + "No settings for '" + roadAgent.WalkerProperties().BaseKey() + "'");
    return;
  }
  // Drops the subscriptions to an earlier agent, so that a second Initialize does not leave the
  // view listening to two. The null check above comes first: a call without settings changes
  // nothing.
  ForgetAgent();
  // 1
  _roadAgent = &roadAgent;
  _islandLifetime = dependencies.Island.Lifetime();
  _roadAgentAssetSettings = std::move(settings);
  _timing = &dependencies.Timing;
  _overlayManager = dependencies.OverlayManager;
  gameObject().name = "RoadAgent_" + roadAgent.WalkerProperties().BaseKey();
  // 2 (the collider is sized once the first sprite shows, below)
  if (host::GameObject* root = _parts.spriteRoot.get()) {
    const int layer = host::LayerMask::NameToLayer(roadAgent.InteractionLayerName());
    // A negative number means that no layer has this name; the root then keeps its layer.
    if (layer >= 0) root->SetLayer(layer);
  }
  // 3
  _removedSubscription = host::EventSubscription<walkers::RoadAgent&>::WhileAlive(
      _islandLifetime, roadAgent.RemovedEvent, {this, &RoadAgentView::OnRemoved});
  _clickableSubscription = host::EventSubscription<>::WhileAlive(_islandLifetime, roadAgent.ClickableChangedEvent,
                                                                 {this, &RoadAgentView::OnClickableChanged});
  _animationSubscription = host::EventSubscription<walkers::AgentAnimationType>::WhileAlive(
      _islandLifetime, roadAgent.AgentAnimationChangedEvent, {this, &RoadAgentView::OnAnimationChanged});
  _emoteSubscription = host::EventSubscription<walkers::AgentEmoteType>::WhileAlive(
      _islandLifetime, roadAgent.AgentEmoteEvent, {this, &RoadAgentView::OnEmote});
  // 4
  _randomYOffset = host::Random::Range(_roadAgentAssetSettings->MinRandomYOffset(), _roadAgentAssetSettings->MaxRandomYOffset());
  // 5
  if (const auto* state = _roadAgentAssetSettings->BehaviourSettings().GetRandomState()) EnterState(*state);
  ApplyClickable();
  UpdateView(roadAgent);
  // The collider covers the main sprite as it shows now.
  host::BoxCollider2D* collider = _parts.collider.get();
  host::SpriteRendererComponent* main = SpriteRenderer();
  // Measured once, here: later headings and states do not resize the collider. Without a sprite it
  // keeps the size it came with.
  if (collider != nullptr && main != nullptr && main->sprite != nullptr) {
    const host::Bounds box = main->sprite->bounds();
    collider->SetSize({box.size().x, box.size().y});
    collider->SetOffset({box.center.x, box.center.y});
  }
}

void RoadAgentView::EnterState(const RoadAgentBehaviourSettings::State& state) {
  const RoadAgentAnimationDefinition* definition = state._roadAgentAnimationDefinition.get();
  if (definition == nullptr) return;
  _currentBehaviourState = definition;
  // At game time 100 with a duration drawn as 3, the state is due to change once the time passes
  // 103.
  _nextStateChangeTime = _timing->GameTime() + static_cast<double>(state._duration.PickRandom());
  if (host::GameObject* root = _parts.spriteRoot.get()) {
    // The random height is drawn once per Initialize and added again on each entry, so the walker
    // keeps its own height across states: an offset of y 1 and a random 3 give y 4.
    root->transform().SetLocalPosition(definition->Offset() + host::Vector3(0, _randomYOffset, 0));
    root->transform().SetLocalScale(definition->Scale());
  }
}

void RoadAgentView::OnFrame() {
  if (_removing || _currentBehaviourState == nullptr) return;
  walkers::RoadAgent* agent = RoadAgent();
  if (agent == nullptr) return;
  agent->Update(_currentBehaviourState->Speed());
  // The update may have removed the agent, which let go of it.
  agent = RoadAgent();
  if (agent == nullptr || _removing) return;
  UpdateView(*agent);
}

void RoadAgentView::UpdateView(walkers::RoadAgent& agent) {
  if (_currentBehaviourState == nullptr) return;
  // 1
  UpdatePosition(agent.Position(), foundation::GridSize{1, 1});
  // 2
  UpdateSprites(agent, agent.CurrentAnimationType());
  // 3
  const RoadAgentBehaviourSettings& behaviour = _roadAgentAssetSettings->BehaviourSettings();
  // A single state never ends. The sprites were chosen above, so a state entered here shows its
  // frames at the next update, while its offset and scale apply at once.
  if (behaviour.HasMultipleStates() && _timing->GameTime() > _nextStateChangeTime) {
    if (const auto* next = behaviour.GetNextState(_currentBehaviourState)) {
      EnterState(*next);
    } else {
      // A transition that leads to no state keeps the state in effect for another while.
      for (const auto& state : behaviour.States()) {
        // The state in effect is found again by its definition to draw a new duration. Without a
        // new end time the old one would stay in the past and every update would try the
        // transition again.
        if (state._roadAgentAnimationDefinition.get() != _currentBehaviourState) continue;
        _nextStateChangeTime = _timing->GameTime() + static_cast<double>(state._duration.PickRandom());
        break;
      }
    }
  }
  // 4
  if (GridObjectRendererGroup* group = _parts.rendererGroup.get()) {
    // Only the main renderer is hidden here; the children are left as they are.
    if (GridObjectRenderer* main = group->MainRenderer()) main->SetHidden(!agent.IsVisible());
  }
}

void RoadAgentView::UpdateSprites(walkers::RoadAgent& agent, walkers::AgentAnimationType type) {
  const RoadAgentAnimationDefinition* source = _currentBehaviourState;
  // The replacement supplies frames and flipping only. Speed, offset and scale still come from the
  // behaviour state.
  if (const RoadAgentAnimationDefinition* replacement = _roadAgentAssetSettings->BehaviourSettings().GetAnimationsFor(type))
    source = replacement;
  if (source == nullptr || source->DirectionalSprites()._directionalSprites.empty()) return;
  const foundation::DirectionalSprite& directional = source->DirectionalSprites().GetDirectionalSprite(agent.Angle());
  const foundation::AnimatedSpriteDefinition& definition = directional.GetAnimatedSpriteDefinition();
  // Each heading owns its definition, so the address tells both heading and animation apart.
  // Returning here keeps a running animation from starting over every frame, and flipping and
  // child frames need no check of their own because they belong to the same heading.
  if (&definition == _currentAnimationSpriteDefinition) return;
  _currentAnimationSpriteDefinition = &definition;
  GridObjectRendererGroup* group = _parts.rendererGroup.get();
  if (group == nullptr) return;
  if (GridObjectRenderer* main = group->MainRenderer()) {
    ShowFrames(*main, definition);
    host::Transform& transform = main->gameObject().transform();
    host::Vector3 scale = transform.localScale();
    // Sets the sign from the magnitude instead of negating, so that two flipped headings in a row
    // stay flipped: -1 becomes -1 again, and an unflipped heading brings back 1.
    scale.x = directional.IsFlipped() ? -std::abs(scale.x) : std::abs(scale.x);
    transform.SetLocalScale(scale);
  }
  const auto& children = group->ChildRenderers();
  const auto& childDefinitions = directional.ChildAnimatedSpriteDefinitions();
  if (childDefinitions.size() < children.size() &&
      ReportedShortChildLists().insert(_roadAgentAssetSettings->Key()).second) {
    host::EngineLog::Error(std::string(kPrefix) + "'" + _roadAgentAssetSettings->Key() + "' has " +
                           std::to_string(childDefinitions.size()) + " child frames for " +
                           std::to_string(children.size()) + " child renderers: the others keep theirs");
  }
  // Runs to the shorter of the two lists: with three renderers and one definition, only the first
  // child changes.
  for (size_t i = 0; i < children.size() && i < childDefinitions.size(); ++i) {
    if (GridObjectRenderer* child = children[i].get()) ShowFrames(*child, childDefinitions[i]);
  }
}

void RoadAgentView::ApplyClickable() {
  walkers::RoadAgent* agent = RoadAgent();
  if (host::BoxCollider2D* collider = _parts.collider.get(); collider != nullptr && agent != nullptr)
    collider->SetEnabled(agent->IsClickable());
}

void RoadAgentView::OnAnimationChanged(walkers::AgentAnimationType) {
  // Shows the new animation at once instead of at the next frame. The event's argument is unused
  // because UpdateView asks the agent for its current type.
  if (walkers::RoadAgent* agent = RoadAgent(); agent != nullptr && !_removing) UpdateView(*agent);
}

void RoadAgentView::OnEmote(walkers::AgentEmoteType type) {
  OverlayManager* overlays = _overlayManager.get();
  host::GameObject* root = _parts.spriteRoot.get();
  if (overlays == nullptr || root == nullptr) return;
  // The number is carried over unchanged, so each emote type needs the same value as its overlay
  // type.
  overlays->CreateOverlay<ParticleOverlay>(*root, static_cast<OverlayType>(type));
}

void RoadAgentView::OnPointerClick(host::PointerData&) {
  if (walkers::RoadAgent* agent = RoadAgent(); agent != nullptr && !_removing) agent->OnClicked();
}

void RoadAgentView::OnRemoved(walkers::RoadAgent& agent) {
  const foundation::AnimatedSpriteDefinitionAsset* removeAnimation = _roadAgentAssetSettings->RemoveAnimationDefinitionAsset();
  // Asked while the agent is still there; the routine gets only the answer.
  const bool playRemoveAnimation = removeAnimation != nullptr && agent.ShouldPlayRemoveAnimation();
  // Its owner may let go of it now: nothing of the view reads it from here on.
  ForgetAgent();
  // An inactive view runs no routines, so there would be no fade to wait for.
  if (!isActiveAndEnabled()) {
    host::Destroy(gameObject());
    return;
  }
  if (_removing) return;
  // Set before the routine starts, so that frames and clicks already find the view in removal.
  _removing = true;
  _removeRoutine = RemoveRoutine(playRemoveAnimation);
  StartRoutine(*_removeRoutine);
}

host::Routine RoadAgentView::RemoveRoutine(bool playRemoveAnimation) {
  GridObjectRendererGroup* group = _parts.rendererGroup.get();
  GridObjectRenderer* main = group != nullptr ? group->MainRenderer() : nullptr;
  if (playRemoveAnimation && main != nullptr) {
    const foundation::AnimatedSpriteDefinition& frames =
        _roadAgentAssetSettings->RemoveAnimationDefinitionAsset()->Definition();
    if (foundation::AnimatedSprite* animated = main->AnimatedSprite()) {
      animated->SetEnabled(true);
      animated->Play(frames);
    }
    co_yield host::Seconds{frames.GetAnimationDuration()};
  }
  // Taken after the wait above, so the fade begins when the frames have played. It runs on the
  // host clock, not on the game time that ends states.
  const double start = host::Host::Get().clocks().time;
  for (;;) {
    const double elapsed = host::Host::Get().clocks().time - start;
    if (elapsed >= RemoveAnimationTime) break;
    if (host::SpriteRendererComponent* renderer = SpriteRenderer())
      renderer->color.a = static_cast<float>(1.0 - elapsed / RemoveAnimationTime);
    co_yield host::NextFrame{};
  }
  _removeRoutine.reset();
  host::Destroy(gameObject());
}

void RoadAgentView::ForgetAgent() {
  // Safe to repeat: OnDestroy calls this again after a removal has already done so.
  _removedSubscription.Reset();
  _clickableSubscription.Reset();
  _animationSubscription.Reset();
  _emoteSubscription.Reset();
  _roadAgent = nullptr;
}

void RoadAgentView::OnEnable() {
  // Only a routine that is not running is started, so enabling an object whose removal is under
  // way does not start it twice.
  if (_removing && _removeRoutine && !IsRunningRoutine(*_removeRoutine)) StartRoutine(*_removeRoutine);
}

void RoadAgentView::OnDestroy() { ForgetAgent(); }

}  // namespace fernwake::views
