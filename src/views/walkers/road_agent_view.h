#pragma once
// The view that draws and drives one road agent. Every frame it advances the agent with the speed
// of its animation state, puts itself at the agent's grid point as a 1 × 1 object (which sets the
// sorting order), picks the sprite for the agent's heading and animation, and changes state when
// the state's time is up. Taps on its collider go to the agent; emotes become particle overlays;
// the agent's removal plays the kind's removal frames and a 2 s fade, then destroys the view.
//
// The view lets go of its agent when the agent is removed (the removal routine reads only the
// view), when it is destroyed, and never touches it once the island is gone. Its routines are its
// own: disabling or destroying the view stops them.

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "foundation/time/timing.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/input/colliders2d.h"
#include "host/input/event_handlers.h"
#include "host/routines/routine.h"
#include "island/base_island.h"
#include "island/ports/gameplay_mode_manager.h"
#include "views/buildings/grid_object_renderer.h"
#include "views/island/isometric_grid_view.h"
#include "views/island/overlays/overlay_manager.h"
#include "views/walkers/road_agent_settings.h"
#include "walkers/agents/road_agent.h"

namespace fernwake::views {

// Built by the road agent manager view and handed to every agent view; outlives them.
struct RoadAgentViewDependencies {
  const foundation::Timing& Timing;
  views::OverlayManager* OverlayManager = nullptr;
  island::BaseIsland& Island;
  island::IGameplayModeManager* GameplayModeManager = nullptr;
};

// Set with the template.
struct RoadAgentViewParts {
  host::Ref<GridObjectRendererGroup> rendererGroup;
  host::Ref<host::GameObject> spriteRoot;
  host::Ref<host::BoxCollider2D> collider;
};

class RoadAgentView : public GridObjectBaseView, public host::IPointerClickHandler {
 public:
  static constexpr float RemoveAnimationTime = 2.0f;

  explicit RoadAgentView(RoadAgentViewParts parts = {});

  // The agent, its settings and the dependencies outlive the view (the agent until its removal).
  void Initialize(walkers::RoadAgent& roadAgent, RoadAgentAssetSettingsPtr settings,
                  const RoadAgentViewDependencies& dependencies);

  // No removal runs.
  bool CanUpdate() const { return !_removing; }
  bool IsRemoving() const { return _removing; }
  // None before Initialize, once the agent was removed, or once the island went.
  walkers::RoadAgent* RoadAgent() const;
  const RoadAgentAnimationDefinition* CurrentBehaviourState() const { return _currentBehaviourState; }
  double NextStateChangeTime() const { return _nextStateChangeTime; }
  float RandomYOffset() const { return _randomYOffset; }
  const foundation::AnimatedSpriteDefinition* CurrentAnimationSpriteDefinition() const {
    return _currentAnimationSpriteDefinition;
  }
  GridObjectRendererGroup* Renderers() const { return _parts.rendererGroup.get(); }
  host::GameObject* SpriteRoot() const { return _parts.spriteRoot.get(); }
  host::BoxCollider2D* Collider() const { return _parts.collider.get(); }

  void OnPointerClick(host::PointerData& data) override;

  // Forgets which kinds' short child lists were reported, for tests.
  static void ResetReportsForTesting();

 protected:
  void OnFrame() override;
  // A removal stopped by disabling the view goes on where it stopped.
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void EnterState(const RoadAgentBehaviourSettings::State& state);
  void UpdateView(walkers::RoadAgent& agent);
  void UpdateSprites(walkers::RoadAgent& agent, walkers::AgentAnimationType type);
  void ApplyClickable();
  void OnRemoved(walkers::RoadAgent& agent);
  void OnClickableChanged() { ApplyClickable(); }
  void OnAnimationChanged(walkers::AgentAnimationType type);
  void OnEmote(walkers::AgentEmoteType type);
  void ForgetAgent();
  host::Routine RemoveRoutine(bool playRemoveAnimation);

  RoadAgentViewParts _parts;
  walkers::RoadAgent* _roadAgent = nullptr;
  std::weak_ptr<const void> _islandLifetime;
  RoadAgentAssetSettingsPtr _roadAgentAssetSettings;
  const foundation::Timing* _timing = nullptr;
  host::Ref<OverlayManager> _overlayManager;
  const RoadAgentAnimationDefinition* _currentBehaviourState = nullptr;
  double _nextStateChangeTime = 0;
  float _randomYOffset = 0;
  bool _removing = false;
  std::optional<host::Routine> _removeRoutine;
  const foundation::AnimatedSpriteDefinition* _currentAnimationSpriteDefinition = nullptr;
  host::EventSubscription<walkers::RoadAgent&> _removedSubscription;
  host::EventSubscription<> _clickableSubscription;
  host::EventSubscription<walkers::AgentAnimationType> _animationSubscription;
  host::EventSubscription<walkers::AgentEmoteType> _emoteSubscription;
};

}  // namespace fernwake::views
