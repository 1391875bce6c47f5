#pragma once
// The walkers of one island on its view: RoadAgentManagerView makes a walker view under the grid
// view for every agent the island's road agent manager holds or spawns later, through
// RoadAgentViewTemplates, which looks the agent's kind up in the RoadAgentsAssetCollection. A kind
// without settings gets no view (logged with its key); its agent stays registered and, with no
// view to update it, stands still. Walkers are the only agents with a view.

#include <memory>
#include <optional>

#include "foundation/time/timing.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/scenes/template.h"
#include "island/base_island.h"
#include "island/ports/gameplay_mode_manager.h"
#include "views/island/isometric_grid_view.h"
#include "views/island/overlays/overlay_manager.h"
#include "views/walkers/road_agent_view.h"
#include "walkers/manager/road_agent_manager.h"

namespace fernwake::views {

class WalkerView;

class RoadAgentViewTemplates {
 public:
  explicit RoadAgentViewTemplates(const host::Template<WalkerView>* walkerViewTemplate)
      : _walkerViewTemplate(walkerViewTemplate) {}

  // The walker view of the agent under the parent, bound; none for a kind without settings or an
  // agent that is no walker (both logged).
  WalkerView* InstantiateTemplate(walkers::RoadAgent& roadAgent, host::GameObject& parent,
                                  const RoadAgentViewDependencies& dependencies) const;

  // The walker view built in code: a sprite root with its box collider, the main renderer (a
  // sprite renderer with an animated sprite) and one child renderer drawn under it (the shadow).
  static const host::Template<WalkerView>& WalkerViewTemplate();
  static const RoadAgentViewTemplates& Default();

 private:
  const host::Template<WalkerView>* _walkerViewTemplate;
};

class RoadAgentManagerView : public host::Behaviour {
 public:
  explicit RoadAgentManagerView(const RoadAgentViewTemplates* templates = &RoadAgentViewTemplates::Default())
      : _roadAgentViewTemplates(templates) {}

  // Everything outlives this view, or goes with the island view that holds it.
  void Initialize(walkers::RoadAgentManager& roadAgentManager, const foundation::Timing& timing,
                  IsometricGridView& isometricGridView, OverlayManager* overlayManager,
                  island::IGameplayModeManager* gameplayModeManager, island::BaseIsland& island);

  const RoadAgentViewDependencies* Dependencies() const { return _roadAgentViewDependencies ? &*_roadAgentViewDependencies : nullptr; }

 protected:
  void OnDestroy() override;

 private:
  void CreateView(walkers::RoadAgent& roadAgent);

  const RoadAgentViewTemplates* _roadAgentViewTemplates;
  walkers::RoadAgentManager* _roadAgentManager = nullptr;
  host::Ref<IsometricGridView> _isometricGridView;
  std::optional<RoadAgentViewDependencies> _roadAgentViewDependencies;
  host::EventSubscription<walkers::RoadAgent&> _spawnedSubscription;
};

}  // namespace fernwake::views
