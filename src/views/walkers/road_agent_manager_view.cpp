/*
 * Creates walker views for the road agents of an island and places them under its grid view. The
 * manager view first covers the agents that already exist, then follows the spawn event, and both
 * routes go through CreateView. The templates class looks up the settings for the agent's kind,
 * instantiates a shared template built in code, and binds the new view to its walker.
 */
#include "views/walkers/road_agent_manager_view.h"

#include <typeinfo>
#include <vector>

#include "foundation/values/friendly_type_name.h"
#include "host/core/log.h"
#include "host/render/sprite_renderer.h"
#include "views/walkers/road_agents_asset_collection.h"
#include "views/walkers/walker_view.h"
#include "walkers/walker.h"

namespace fernwake::views {

namespace {

// The shadow is drawn under the walker.
constexpr int kShadowOrderOffset = -1;

// Makes a child object that carries a sprite renderer, an optional animated sprite and the
// GridObjectRenderer over them. The last is added at the end because its parts point to the other
// two.
GridObjectRenderer& AddRenderer(host::GameObject& parent, const char* name, int sortingOffset, bool animated) {
  host::GameObject& object = host::GameObject::Create(name, &parent);
  auto& renderer = object.Add<host::SpriteRendererComponent>();
  GridObjectRendererParts parts{&renderer, {}, {}, sortingOffset, true};
  if (animated) {
    foundation::AnimatedSpriteSettings settings;
    // The animation does not begin by itself when the object starts.
    settings.playOnStart = false;
    parts.animatedSprite = &object.Add<foundation::AnimatedSprite>(settings, host::Ref<host::SpriteRendererComponent>(&renderer));
  }
  return object.Add<GridObjectRenderer>(parts);
}

// Built from the inside out: renderers before their group, the group before the agent view, and
// that before the walker view, since each takes pointers to components that must already exist.
WalkerView& BuildWalkerView() {
  host::GameObject& root = host::GameObject::Create("WalkerView");
  host::GameObject& spriteRoot = host::GameObject::Create("SpriteRoot", &root);
  auto& collider = spriteRoot.Add<host::BoxCollider2D>();
  GridObjectRenderer& main = AddRenderer(spriteRoot, "Main", 0, true);
  GridObjectRenderer& shadow = AddRenderer(spriteRoot, "Shadow", kShadowOrderOffset, true);
  auto& group = root.Add<GridObjectRendererGroup>(host::Ref<GridObjectRenderer>(&main),
                                                  std::vector<host::Ref<GridObjectRenderer>>{&shadow});
  auto& agentView = root.Add<RoadAgentView>(RoadAgentViewParts{&group, &spriteRoot, &collider});
  // Icons follow the collider of the sprite root, over the figure.
  auto& icons = spriteRoot.Add<GridTileIconManager>();
  return root.Add<WalkerView>(WalkerViewParts{&agentView, &icons});
}

}  // namespace

const host::Template<WalkerView>& RoadAgentViewTemplates::WalkerViewTemplate() {
  // Constructed on the first call and then shared, so the address that Default stores stays valid.
  // Default asks for it while constructing its own static, so this one is finished earlier and
  // destroyed later.
  static const host::Template<WalkerView> walkerView("WalkerView", BuildWalkerView);
  return walkerView;
}

const RoadAgentViewTemplates& RoadAgentViewTemplates::Default() {
  static const RoadAgentViewTemplates templates(&WalkerViewTemplate());
  return templates;
}

WalkerView* RoadAgentViewTemplates::InstantiateTemplate(walkers::RoadAgent& roadAgent, host::GameObject& parent,
                                                        const RoadAgentViewDependencies& dependencies) const {
  RoadAgentAssetSettingsPtr settings = RoadAgentsAssetCollection::Find(roadAgent.WalkerProperties().BaseKey());
  // A kind without settings ends here, before anything is instantiated, so no half-built view is
  // left under the parent.
  if (settings == nullptr) return nullptr;
  auto* walker = dynamic_cast<walkers::Walker*>(&roadAgent);
  // A missing template takes the same path as an agent that is no walker and logs the same
  // message.
  if (walker == nullptr || _walkerViewTemplate == nullptr) {
    host::EngineLog::Error("[RoadAgentViewTemplates] Cannot determine the view template for the agent of class " +
                           foundation::GetFriendlyName(typeid(roadAgent)));
    return nullptr;
  }
  WalkerView& view = host::Instantiate(*_walkerViewTemplate, &parent);
  view.Initialize(*walker, std::move(settings), dependencies);
  return &view;
}

void RoadAgentManagerView::Initialize(walkers::RoadAgentManager& roadAgentManager, const foundation::Timing& timing,
                                      IsometricGridView& isometricGridView, OverlayManager* overlayManager,
                                      island::IGameplayModeManager* gameplayModeManager, island::BaseIsland& island) {
  // A repeated Initialize must stop listening to the former manager before the members change, or
  // its spawns would get views under the new grid.
  _spawnedSubscription.Reset();
  _roadAgentManager = &roadAgentManager;
  _isometricGridView = &isometricGridView;
  _roadAgentViewDependencies.emplace(RoadAgentViewDependencies{timing, overlayManager, island, gameplayModeManager});
  const std::vector<walkers::RoadAgent*> agents = roadAgentManager.RoadAgents();
  for (walkers::RoadAgent* agent : agents) {
    if (agent != nullptr) CreateView(*agent);
  }
  // Subscribing after the loop keeps the two sources apart: agents already listed get their view
  // from the loop, later ones from the event.
  _spawnedSubscription = host::EventSubscription<walkers::RoadAgent&>::WhileAlive(
      island.Lifetime(), roadAgentManager.RoadAgentSpawnedEvent, {this, &RoadAgentManagerView::CreateView});
}

void RoadAgentManagerView::CreateView(walkers::RoadAgent& roadAgent) {
  IsometricGridView* grid = _isometricGridView.get();
  // Before Initialize, or once the grid view has been destroyed, a spawned agent is passed over
  // without a view.
  if (grid == nullptr || !_roadAgentViewDependencies) return;
  // The returned view is not stored, as it belongs to the object tree under the grid.
  _roadAgentViewTemplates->InstantiateTemplate(roadAgent, grid->gameObject(), *_roadAgentViewDependencies);
}

void RoadAgentManagerView::OnDestroy() {
  // A null manager means Initialize never ran or the teardown is already done.
  if (_roadAgentManager == nullptr) return;
  _spawnedSubscription.Reset();
  _roadAgentManager = nullptr;
}

}  // namespace fernwake::views
